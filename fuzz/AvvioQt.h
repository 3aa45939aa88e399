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

// Fontconfig keeps the patterns of the fonts Qt asks it for (fallback families of the text laid
// out) for the whole process and never frees them; at exit LeakSanitizer would report them as a
// finding of an empty input. Nothing of ours is hidden: only allocations made inside fontconfig.
// (Defined here once per fuzzing program: each includes this header from its one source file.)
extern "C" __attribute__((used)) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
