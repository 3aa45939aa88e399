/*
 * Turns the argument list into a RigaComando and builds the version and help texts.
 * LeggiRigaComando only records what it finds, and the caller decides what to do with aiuto,
 * versione and errore. TestoAiuto asks the same choosers the startup uses (ScegliArchivio,
 * ScegliCartellaAggiornamento, ScegliLayoutReport), so it prints the paths a run without
 * --archivio would take, and none of these calls creates or copies a file.
 */
#include "startup/RigaComando.h"

#include <QDir>

#include "platform/Impostazioni.h"
#include "startup/Modulo1.h"

namespace vel {

RigaComando LeggiRigaComando(const QStringList &argomenti)
{
    RigaComando r;
    const QString opzioneArchivio = QStringLiteral("--archivio");
    // An index loop because the separate form "--archivio PERCORSO" takes the next argument by
    // advancing i.
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString &a = argomenti.at(i);
        // Everything after "--" goes to altri unread, so "-- --help" does not set aiuto.
        if (a == QLatin1String("--")) {
            r.altri += argomenti.mid(i + 1);
            break;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r.aiuto = true;
        } else if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
            r.versione = true;
        } else if (a == opzioneArchivio || a.startsWith(opzioneArchivio + QLatin1Char('='))) {
            QString valore;
            if (a == opzioneArchivio) {
                // A trailing "--archivio" with nothing after it records the error, and the loop
                // then ends because i is already the last index.
                if (i + 1 >= argomenti.size()) {
                    r.errore = QStringLiteral("--archivio vuole il percorso di un archivio");
                    continue;
                }
                valore = argomenti.at(++i);
            } else {
                // Skips the option name and the '=': "--archivio=/tmp/a.db" gives "/tmp/a.db",
                // while "--archivio=" gives an empty value that the next check reports.
                valore = a.mid(opzioneArchivio.size() + 1);
            }
            // Repeating the same path is accepted, but two different paths give an error and
            // archivio keeps the first. A later error replaces an earlier one, so errore holds the
            // last problem found.
            if (valore.isEmpty())
                r.errore = QStringLiteral("--archivio vuole il percorso di un archivio");
            else if (!r.archivio.isEmpty() && r.archivio != valore)
                r.errore = QStringLiteral("--archivio indicato due volte");
            else
                r.archivio = valore;
        } else {
            r.altri.append(a);
        }
    }
    return r;
}

QString TestoVersione()
{
    // For example, versions 1, 2 and 3 give "velmorin 1.2.3".
    return QStringLiteral("velmorin %1.%2.%3")
        .arg(VELMORIN_VERSIONE_MAGGIORE)
        .arg(VELMORIN_VERSIONE_MINORE)
        .arg(VELMORIN_VERSIONE_REVISIONE);
}

QString TestoAiuto(const QString &cartellaProgramma, const QString &fileLayout)
{
    const QString dati = CartellaDatiUtente();
    // absolutePath plus cleanPath prints a relative program folder, or one containing "./", as a
    // plain absolute path.
    const QString programma = QDir::cleanPath(QDir(cartellaProgramma).absolutePath());
    const auto in = [](const QString &cartella, const QString &nome) {
        return QDir::toNativeSeparators(QDir(cartella).filePath(nome));
    };
    // An empty command-line value makes ArchivioIndicato read only the setting, which matches the
    // "senza --archivio" line of the text.
    const SceltaArchivio scelta = ScegliArchivio(ArchivioIndicato(QString()), dati, programma, NomeDatabase, NomeDatabaseTmp);
    QString dove;
    // Indicato, CartellaDati and AccantoAlProgramma all open scelta.percorso directly, so they
    // share one wording.
    switch (scelta.origine) {
    case OrigineArchivio::Indicato:
    case OrigineArchivio::CartellaDati:
    case OrigineArchivio::AccantoAlProgramma:
        dove = QStringLiteral("si aprirebbe %1").arg(QDir::toNativeSeparators(scelta.percorso));
        break;
    case OrigineArchivio::DaCopiare:
        dove = QStringLiteral("%1 verrebbe copiato in %2")
                   .arg(QDir::toNativeSeparators(scelta.copiaDa), QDir::toNativeSeparators(scelta.percorso));
        break;
    case OrigineArchivio::Nessuno:
        dove = QStringLiteral("nessun archivio, il programma proporrebbe di crearlo in %1")
                   .arg(QDir::toNativeSeparators(scelta.percorso));
        break;
    }
    const QString cartellaAgg = ScegliCartellaAggiornamento(dati, programma, CartellaAggiornamento);
    const QString layout = ScegliLayoutReport(dati, programma, fileLayout);
    QString t;
    t += QStringLiteral("uso: velmorin [--archivio PERCORSO]\n");
    t += QStringLiteral("     velmorin --help | --version\n\n");
    t += QStringLiteral("VELMORIN, il callbook dei radioamatori italiani.\n\n");
    t += QStringLiteral("  --archivio PERCORSO  apre l'archivio indicato (prevale sull'impostazione Archivio/Percorso);\n");
    t += QStringLiteral("                       un archivio che non esiste non viene creato\n");
    t += QStringLiteral("  -h, --help           mostra questo aiuto ed esce\n");
    t += QStringLiteral("  -v, --version        mostra la versione ed esce\n\n");
    t += QStringLiteral("L'archivio (%1) è cercato, nell'ordine:\n").arg(NomeDatabase);
    t += QStringLiteral("  1. --archivio PERCORSO, o l'impostazione Archivio/Percorso;\n");
    t += QStringLiteral("  2. la cartella dei dati dell'utente: %1;\n").arg(in(dati, NomeDatabase));
    t += QStringLiteral("  3. accanto al programma, se la cartella è scrivibile: %1\n").arg(in(programma, NomeDatabase));
    t += QStringLiteral("     (in una cartella di sola lettura viene copiato una volta nella cartella dei dati).\n");
    t += QStringLiteral("Senza nessun archivio il programma propone di creare l'archivio dimostrativo nella\n");
    t += QStringLiteral("cartella dei dati.\n");
    t += QStringLiteral("  Ora, senza --archivio: %1.\n\n").arg(dove);
    t += QStringLiteral("Aggiornamenti mensili: l'impostazione Aggiornamento/Percorso, altrimenti la cartella\n");
    t += QStringLiteral("%1 dei dati, altrimenti quella accanto al programma se scrivibile.\n").arg(CartellaAggiornamento);
    t += QStringLiteral("  Ora: %1\n").arg(QDir::toNativeSeparators(cartellaAgg));
    t += QStringLiteral("Layout di stampa: %1 nella cartella dei dati (una copia personale), altrimenti quello\n").arg(fileLayout);
    t += QStringLiteral("accanto al programma, altrimenti quello installato.\n");
    t += QStringLiteral("  Ora: %1\n").arg(QDir::toNativeSeparators(layout));
    // The settings are opened here only for their file name, so the text can name the settings
    // file in use.
    t += QStringLiteral("Impostazioni: %1\n").arg(QDir::toNativeSeparators(impostazioni::apri()->fileName()));
    return t;
}

} // namespace vel
