// VELMORIN: the callbook of Italian radio amateurs.
#include "platform/gui/Applicazione.h"

#include "platform/gui/MessaggiGui.h"
#include "startup/gui/frmSplash.h"
#include "startup/gui/frm_Wait.h"

int main(int argc, char **argv)
{
    vel::gui::Applicazione app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VELMORIN"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMORIN"));
    QApplication::setQuitOnLastWindowClosed(false);
    vel::gui::installaMessaggiGui();
    vel::gui::installaAttesaGui();
    const int esito = vel::gui::Main(QCoreApplication::applicationDirPath());
    if (esito >= 0)
        return esito;
    return app.exec();
}
