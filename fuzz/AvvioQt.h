#pragma once
// The application object the text engine needs (fonts), made once per fuzzing process on the
// offscreen platform.
#include <QGuiApplication>
#include <cstdlib>

namespace vel::fuzz {

inline void avviaQt()
{
    static int argc = 1;
    static char nome[] = "fuzz";
    static char *argv[] = {nome, nullptr};
    static QGuiApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace vel::fuzz
