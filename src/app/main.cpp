// VELMORIN: the callbook of Italian radio amateurs.
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

#include "platform/Formato.h"
#include "platform/gui/Applicazione.h"
#include "service/ServizioInSottofondo.h"

#include "platform/gui/MessaggiGui.h"
#include "mainwindow/gui/frmSplash.h"
#include "records/LayoutReport.h"
#include "startup/RigaComando.h"
#include "startup/gui/frm_Wait.h"

namespace {
void impostaNomi()
{
    QCoreApplication::setOrganizationName(QStringLiteral("VELMORIN"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMORIN"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(VELMORIN_VERSIONE_MAGGIORE)
                                                .arg(VELMORIN_VERSIONE_MINORE)
                                                .arg(VELMORIN_VERSIONE_REVISIONE));
}

int argomentiSbagliati(const QString &motivo)
{
    QTextStream(stderr) << "velmorin: " << motivo << "\nPer l'aiuto: velmorin --help\n";
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QStringList argomenti;
    for (int i = 1; i < argc; ++i)
        argomenti.append(QString::fromLocal8Bit(argv[i]));
    const vel::RigaComando riga = vel::LeggiRigaComando(argomenti);
    // help, version and wrong options are answered without a display
    if (riga.aiuto || riga.versione || !riga.errore.isEmpty()) {
        QCoreApplication nucleo(argc, argv);
        impostaNomi();
        if (!riga.errore.isEmpty())
            return argomentiSbagliati(riga.errore);
        QTextStream out(stdout);
        if (riga.aiuto)
            out << vel::TestoAiuto(QCoreApplication::applicationDirPath(), vel::FileLayoutReport);
        else
            out << vel::TestoVersione() << '\n';
        return 0;
    }

    vel::gui::Applicazione app(argc, argv);
    impostaNomi();
    // the window system has taken its own options (-platform, -style...): what is left is a mistake
    const vel::RigaComando resto = vel::LeggiRigaComando(app.arguments().mid(1));
    if (!resto.altri.isEmpty())
        return argomentiSbagliati(QStringLiteral("argomento sconosciuto: ") + resto.altri.first());
    // the desktop entry's name: the desktop shows its icon and name for the windows
    QGuiApplication::setDesktopFileName(QStringLiteral("it.orsalind.velmorin"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (files, printing, preview) speak Italian like the rest of the program.
    QTranslator traduzioniQt;
    if (traduzioniQt.load(vel::localeItaliano(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduzioniQt);
    vel::gui::installaMessaggiGui();
    vel::gui::installaAttesaGui();
    const int esito = vel::gui::Main(QCoreApplication::applicationDirPath(), riga.archivio);
    if (esito >= 0)
        return esito;
    // the look-up service for other programs, when the options ask for it
    if (const QString errore = vel::ApplicaServizioDiRicerca(); !errore.isEmpty())
        qWarning("Servizio di ricerca non avviato: %s", qPrintable(errore));
    return app.exec();
}
