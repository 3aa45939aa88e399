// VELMORIN: the callbook of Italian radio amateurs.
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/Formato.h"
#include "platform/gui/Applicazione.h"
#include "service/ServizioInSottofondo.h"

#include "platform/gui/MessaggiGui.h"
#include "mainwindow/gui/frmSplash.h"
#include "startup/gui/frm_Wait.h"

int main(int argc, char **argv)
{
    vel::gui::Applicazione app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VELMORIN"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMORIN"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (files, printing, preview) speak Italian like the rest of the program.
    QTranslator traduzioniQt;
    if (traduzioniQt.load(vel::localeItaliano(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduzioniQt);
    vel::gui::installaMessaggiGui();
    vel::gui::installaAttesaGui();
    const int esito = vel::gui::Main(QCoreApplication::applicationDirPath());
    if (esito >= 0)
        return esito;
    // the look-up service for other programs, when the options ask for it
    if (const QString errore = vel::ApplicaServizioDiRicerca(); !errore.isEmpty())
        qWarning("Servizio di ricerca non avviato: %s", qPrintable(errore));
    return app.exec();
}
