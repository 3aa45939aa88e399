// velmorin-tool crea-archivio PATH [--demo N]
#include <QElapsedTimer>

#include "platform/Impostazioni.h"
#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "archive/Database.h"
#include "tool/Comandi.h"

namespace {

// Takes one positional path and an optional --demo N, 3000 records by default; any further
// positional argument is refused.
int creaArchivio(vel::tool::Contesto &c)
{
    QString percorso;
    qint64 demo = 3000;
    for (int i = 0; i < c.argomenti.size(); ++i) {
        const QString &a = c.argomenti.at(i);
        if (a == QLatin1String("--demo")) {
            bool ok = false;
            // A missing value after --demo gives -1 with ok false, so it reaches the same error as
            // a value that is not a number.
            demo = i + 1 < c.argomenti.size() ? c.argomenti.at(i + 1).toLongLong(&ok) : -1;
            if (!ok || demo < 0) {
                c.err << "crea-archivio: --demo vuole un numero di record (0 o più)" << Qt::endl;
                return 2;
            }
            // every record needs a callsign of its own: refuse at once what cannot be made
            if (demo > vel::MassimoRecordDemo()) {
                c.err << "crea-archivio: impossibile creare " << demo << " record dimostrativi: i nominativi "
                      << "fittizi distinti sono al massimo " << vel::MassimoRecordDemo() << Qt::endl;
                return 2;
            }
            // Skips the value that was just consumed.
            ++i;
        } else if (percorso.isEmpty()) {
            percorso = a;
        } else {
            c.err << "crea-archivio: argomento in più: " << a << Qt::endl;
            return 2;
        }
    }
    if (percorso.isEmpty()) {
        c.err << "uso: velmorin-tool crea-archivio PERCORSO [--demo N]" << Qt::endl;
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        vel::CreaArchivioDemo(percorso, vel::impostazioni::passwordArchivio(), static_cast<int>(demo));
        // Reports the count asked for and the elapsed time in milliseconds.
        c.out << "Archivio creato: " << percorso << " (" << demo << " record, " << t.elapsed() << " ms)" << Qt::endl;
    } catch (const vel::DbError &e) {
        c.err << "crea-archivio: " << e.descrizione() << Qt::endl;
        return 1;
    }
    return 0;
}

const vel::tool::RegistraComando registra("crea-archivio", "crea-archivio PERCORSO [--demo N]", creaArchivio);

} // namespace
