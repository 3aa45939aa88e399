// A logger's ADIF log and the callbook: the log completed with the callbook's data, and the
// address (or QSL) labels of its Italian stations.
#include <QDate>
#include <QFileInfo>

#include "archive/Database.h"
#include "platform/FileUscita.h"
#include "qsobook/CompletaLog.h"
#include "qsobook/EtichetteLog.h"
#include "qsobook/LogAdif.h"
#include "records/Etichette.h"
#include "tool/Comandi.h"
#include "tool/ComandiGrafici.h"

namespace vel::tool {
namespace {

const char *const UsoCompleta = "completa-adif ARCHIVIO IN.adi OUT.adi [--sovrascrivi]";

// Reads the log; false after telling why.
bool leggiLog(Contesto &ctx, const QString &percorso, LogAdif &log)
{
    QString errore;
    if (!log.leggiFile(percorso, &errore)) {
        ctx.err << errore << Qt::endl;
        return false;
    }
    for (const QString &a : log.avvisi())
        ctx.err << "Avviso: " << a << Qt::endl;
    return true;
}

int completaAdif(Contesto &ctx)
{
    const QStringList &a = ctx.argomenti;
    // The archive, the input log and the output file are positional and required; options follow
    // from index 3.
    if (a.size() < 3)
        return Uso(ctx, UsoCompleta);
    OpzioniCompletamento opzioni;
    // The only accepted option is --sovrascrivi. Any other word after the third argument stops
    // with the usage and that word.
    for (int i = 3; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--sovrascrivi"))
            opzioni.sovrascrivi = true;
        else
            return Uso(ctx, UsoCompleta, QStringLiteral("Argomento inatteso: ") + a.at(i));
    }
    const QString archivio = a.at(0), ingresso = a.at(1), uscita = a.at(2);
    // The output may be neither the input log nor the archive. The check runs before ConArchivio,
    // so a refused path never opens the archive.
    const QString vietato = ControllaUscita(uscita, {ingresso, archivio});
    if (!vietato.isEmpty())
        return Uso(ctx, UsoCompleta, vietato);
    return ConArchivio(ctx, archivio, [&](Database &db) {
        LogAdif log;
        if (!leggiLog(ctx, ingresso, log))
            return 1;
        // The log is completed in memory from the archive; r holds the counts that are printed
        // later.
        const RiepilogoCompletamento r = CompletaLog(db, log, opzioni);
        QString errore;
        // The input and archive paths are handed to the writer again along with the output.
        if (!ScriviLogAdif(log, uscita, {ingresso, archivio}, &errore)) {
            ctx.err << "Non posso scrivere " << uscita << ": " << errore << Qt::endl;
            return 1;
        }
        // The summary lines go out only when the file was written.
        for (const QString &riga : RigheRiepilogo(r))
            ctx.out << riga << Qt::endl;
        return 0;
    });
}

// The labels draw: they belong to the graphical program only.
#ifdef VELMORIN_TOOL_GRAFICO
int etichetteAdif(Contesto &ctx)
{
    const QStringList &a = ctx.argomenti;
    if (a.size() < 3)
        return Uso(ctx, UsoEtichetteLog);
    // Without --foglio, the first sheet of FogliEtichette is used.
    const FoglioEtichette *foglio = &FogliEtichette().first();
    // prima is the 1-based slot where the first label goes on the first sheet, so a partly used
    // sheet can be reused.
    int prima = 1;
    OpzioniEtichetteLog opzioni;
    for (int i = 3; i < a.size(); ++i) {
        const QString &opzione = a.at(i);
        // Value-taking options need one more argument. A trailing "--foglio" fails this test and
        // reaches the final else as an unexpected argument.
        const bool conValore = i + 1 < a.size();
        if (opzione == QLatin1String("--qsl")) {
            opzioni.qsl = true;
        } else if (opzione == QLatin1String("--foglio") && conValore) {
            // The ++i consumes the value, so the loop's own ++i moves on to the next option.
            foglio = FoglioPerCodice(a.at(++i));
            if (!foglio)
                return Uso(ctx, UsoEtichetteLog, QStringLiteral("Foglio sconosciuto: %1 (fogli: 3x8 2x7)").arg(a.at(i)));
        } else if (opzione == QLatin1String("--prima") && conValore) {
            bool ok = false;
            prima = a.at(++i).toInt(&ok);
            // "0", negative numbers and non-numbers are refused here; a number too large for the
            // sheet is refused after the loop, once the sheet is known.
            if (!ok || prima < 1)
                return Uso(ctx, UsoEtichetteLog, QStringLiteral("--prima vuole la posizione della prima etichetta, da 1: ") + a.at(i));
        } else if ((opzione == QLatin1String("--dal") || opzione == QLatin1String("--al")) && conValore) {
            const QDate data = QDate::fromString(a.at(++i), QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid())
                return Uso(ctx, UsoEtichetteLog, QStringLiteral("Data non valida (gg/mm/aaaa): ") + a.at(i));
            (opzione == QLatin1String("--dal") ? opzioni.dal : opzioni.al) = data;
        } else {
            return Uso(ctx, UsoEtichetteLog, QStringLiteral("Argomento inatteso: ") + opzione);
        }
    }
    if (opzioni.dal.isValid() && opzioni.al.isValid() && opzioni.al < opzioni.dal)
        return Uso(ctx, UsoEtichetteLog, QStringLiteral("--al viene prima di --dal"));
    // If the sheet holds 24 labels, --prima 24 starts in its last slot and --prima 25 is refused.
    if (prima > foglio->perFoglio())
        return Uso(ctx, UsoEtichetteLog,
                   QStringLiteral("Il foglio %1 ha %2 etichette: --prima %3").arg(foglio->codice).arg(foglio->perFoglio()).arg(prima));
    const QString archivio = a.at(0), ingresso = a.at(1), uscita = a.at(2);
    const QString vietato = ControllaUscita(uscita, {ingresso, archivio});
    if (!vietato.isEmpty())
        return Uso(ctx, UsoEtichetteLog, vietato);
    return ConArchivio(ctx, archivio, [&](Database &db) {
        LogAdif log;
        if (!leggiLog(ctx, ingresso, log))
            return 1;
        const EtichetteDelLog e = EtichetteDaLog(db, log, opzioni);
        if (e.etichette.isEmpty()) {
            ctx.err << "Nessuna etichetta da stampare." << Qt::endl;
            // Carriage returns become newlines so the explanation reads as separate lines on a
            // terminal.
            ctx.err << MessaggioEtichetteLog(e, 1000000).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
            return 1;
        }
        QString errore;
        // prima is passed so the PDF leaves the slots before it empty on the first sheet.
        if (!ScriviEtichettePdf(uscita, *foglio, e.etichette, prima, &errore)) {
            ctx.err << "Non posso scrivere " << uscita << ": " << errore << Qt::endl;
            return 1;
        }
        ctx.out << "Etichette: " << e.etichette.size() << Qt::endl;
        ctx.out << "Senza indirizzo: " << e.senzaIndirizzo << Qt::endl;
        // The sheet count takes the empty leading slots into account as well as the labels.
        ctx.out << "Fogli: " << FogliNecessari(*foglio, static_cast<int>(e.etichette.size()), prima) << Qt::endl;
        ctx.out << "Non in archivio: " << e.nonTrovati.size() << Qt::endl;
        // Callsigns not found in the archive are listed one per line after the counts.
        for (const QString &n : e.nonTrovati)
            ctx.out << n << Qt::endl;
        return 0;
    });
}

// The true flag marks the command as drawing: main then creates a QGuiApplication on the offscreen
// platform for it.
const RegistraComando registraEtichetteLog("etichette-adif", UsoEtichetteLog, etichetteAdif, true);
#endif

const RegistraComando registraCompleta("completa-adif", UsoCompleta, completaAdif);

} // namespace
} // namespace vel::tool
