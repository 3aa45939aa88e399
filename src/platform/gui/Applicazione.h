#pragma once
#include <QApplication>

namespace vel::gui {

// The program's QApplication. An engine error that escapes an event handler ends only the
// action that raised it: the user sees "Errore: n description" and the program goes on.
class Applicazione : public QApplication {
public:
    Applicazione(int &argc, char **argv);
    bool notify(QObject *destinatario, QEvent *evento) override;
};

} // namespace vel::gui
