/*
 * Drives two menu actions on an ADIF log file: filling its records from the callbook archive and
 * writing a completed copy, and printing address or QSL labels for its stations. Both start with
 * apriLog, which picks a file and reads it under the wait indicator, telling the user when reading
 * fails. Completion asks for an output path, refuses one that collides with the input log or the
 * archive database, runs CompletaLog under a cancellable progress dialog and writes only when it
 * was not cancelled. Labels are counted once with no filter, the labels dialog can recount them
 * for each option, and the final set is computed again with the chosen filter before printing.
 */
#include "qsobook/gui/LogAdifGui.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>

#include "archive/Database.h"
#include "platform/FileUscita.h"
#include "platform/Messaggi.h"
#include "qsobook/CompletaLog.h"
#include "qsobook/EtichetteLog.h"
#include "qsobook/LogAdif.h"
#include "records/gui/FinestraFiglia.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmEtichette.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Lower- and upper-case extensions are listed separately; the second entry shows every file.
const QString FiltroLog = QStringLiteral("Log ADIF (*.adi *.adif *.ADI *.ADIF);;Tutti i file (*)");
// Cap on how many callsigns the summaries name, passed to RigheRiepilogo and
// MessaggioEtichetteLog.
constexpr int NominativiElencati = 30;

QString scegliLog(const QString &titolo)
{
    // When the hook is set it answers in place of the dialog and gets the same filter.
    if (sceltaLogAdif)
        return sceltaLogAdif(titolo, FiltroLog);
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known or it is missing on disk.
    if (cartella.isEmpty() || !QDir(cartella).exists())
        cartella = QDir::homePath();
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titolo, cartella, FiltroLog);
}

// The log chosen and read (the wait window meanwhile); false when cancelled or unreadable (told).
bool apriLog(const QString &titolo, LogAdif &log, QString &percorso)
{
    percorso = scegliLog(titolo);
    if (percorso.isEmpty())
        return false;
    // The wait indicator is switched off before any message box, on success and on failure alike,
    // so it never stays over the error.
    MostraAttesa(true);
    QString errore;
    const bool letto = log.leggiFile(percorso, &errore);
    MostraAttesa(false);
    if (!letto) {
        MsgBox(QStringLiteral("Non posso leggere il log ") + QDir::toNativeSeparators(percorso) + QStringLiteral(":\r")
                   + errore,
               vbExclamation);
        return false;
    }
    return true;
}

QString avvisi(const LogAdif &log)
{
    // Reading warnings follow after a blank line, one per line with the same '\r' separator as the
    // other messages; with none the result is empty and adds nothing.
    return log.avvisi().isEmpty() ? QString() : QStringLiteral("\r\r") + log.avvisi().join(QLatin1Char('\r'));
}

// conteggio lets the labels dialog recount labels and skipped stations for the QSL flag and date
// range being chosen, before the user confirms; when the chiediEtichette hook is set it answers
// instead and conteggio is never called.
std::optional<SceltaEtichette> chiediPerLog(int numero, int saltati, const QString &nome,
                                            std::function<std::pair<int, int>(bool, const QDate &, const QDate &)> conteggio)
{
    if (chiediEtichette)
        return chiediEtichette(numero, saltati);
    frmEtichette d(numero, saltati, QApplication::activeWindow());
    d.setWindowTitle(QStringLiteral("Etichette da log ADIF - ") + nome);
    d.aggiungiOpzioniLog(std::move(conteggio));
    // A rejected dialog yields nullopt, which callers treat as cancel.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.scelta();
}

} // namespace

void CompletaLogAdif()
{
    LogAdif log;
    QString ingresso;
    if (!apriLog(QStringLiteral("Completa log ADIF"), log, ingresso))
        return;
    const QFileInfo info(ingresso);
    // The default output sits beside the input with "-completato.adi" after the complete base
    // name, e.g. gara.adi becomes gara-completato.adi.
    QString uscita = dialoghiStampa().sceltaFile(
        QStringLiteral("Salva il log completato"),
        info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-completato.adi")),
        QStringLiteral("Log ADIF (*.adi)"));
    if (uscita.isEmpty())
        return;
    // Only a name with no suffix gets ".adi"; one with another suffix keeps it.
    if (QFileInfo(uscita).suffix().isEmpty())
        uscita += QStringLiteral(".adi");
    // The input log and the archive's own database file are paths the output must not hit;
    // ControllaUscita returns a non-empty message explaining a refusal, and the same list goes to
    // ScriviLogAdif.
    const QStringList protetti = {ingresso, dbArchivio().percorso()};
    const QString vietato = ControllaUscita(uscita, protetti);
    if (!vietato.isEmpty()) {
        MsgBox(vietato, vbExclamation);
        return;
    }
    OpzioniCompletamento opzioni;
    // Answering No sets sovrascrivi, so fields already present are replaced too; Yes keeps them.
    opzioni.sovrascrivi =
        MsgBox(QStringLiteral("Completare solo i campi mancanti o vuoti?") + QStringLiteral("\r\r")
                   + QStringLiteral("Sì: i campi già presenti nel log restano come sono.") + QLatin1Char('\r')
                   + QStringLiteral("No: anche i campi presenti sono sostituiti con i dati del callbook."),
               vbYesNo | vbQuestion)
        == vbNo;

    // The range is the record count, so the progress callback's first argument maps straight onto
    // the bar; a zero minimum duration shows the bar at once.
    QProgressDialog avanzamento(QStringLiteral("Completamento di %1 ...").arg(info.fileName()), QStringLiteral("A&nnulla"),
                                0, log.numeroRecord(), QApplication::activeWindow());
    avanzamento.setObjectName(QStringLiteral("prgCompletaLog"));
    avanzamento.setWindowTitle(QStringLiteral("Completa log ADIF"));
    avanzamento.setWindowModality(Qt::WindowModal);
    avanzamento.setMinimumDuration(0);
    avanzamento.setValue(0);
    RiepilogoCompletamento r;
    try {
        // The callback moves the bar, processes events so the Cancel button can be clicked, and
        // returns false to ask CompletaLog to stop, which it reports through r.annullato.
        r = CompletaLog(dbArchivio(), log, opzioni, [&avanzamento](int fatti, int) {
            avanzamento.setValue(fatti);
            QCoreApplication::processEvents();
            return !avanzamento.wasCanceled();
        });
    } catch (const DbError &e) {
        // The modal bar is closed before the database error is shown so it does not stay over the
        // message.
        avanzamento.close();
        MostraErroreMotore(e);
        return;
    }
    avanzamento.close();
    // After a cancel nothing is written, even for records already completed in memory.
    if (r.annullato) {
        MsgBox(QStringLiteral("Completamento annullato: il log non è stato scritto."), vbInformation);
        return;
    }
    QString errore;
    if (!ScriviLogAdif(log, uscita, protetti, &errore)) {
        MsgBox(QStringLiteral("Non posso scrivere il file ") + QDir::toNativeSeparators(uscita) + QStringLiteral(":\r")
                   + errore,
               vbExclamation);
        return;
    }
    MsgBox(QStringLiteral("Log completato: ") + QDir::toNativeSeparators(uscita) + QStringLiteral("\r\r")
               + RigheRiepilogo(r, NominativiElencati).join(QLatin1Char('\r')) + avvisi(log),
           vbInformation, QStringLiteral("Completa log ADIF"));
}

void EtichetteLogAdif()
{
    LogAdif log;
    QString percorso;
    if (!apriLog(QStringLiteral("Etichette da log ADIF"), log, percorso))
        return;
    const QString nome = QFileInfo(percorso).fileName();
    Database &db = dbArchivio();
    EtichetteDelLog e;
    try {
        MostraAttesa(true);
        // The first pass uses an empty filter, so it counts every station that has an address.
        e = EtichetteDaLog(db, log, {});
        MostraAttesa(false);
    } catch (const DbError &errore) {
        // The wait indicator is also switched off on the error path.
        MostraAttesa(false);
        MostraErroreMotore(errore);
        return;
    }
    if (e.etichette.isEmpty()) {
        MsgBox(QStringLiteral("Nessuna stazione del log ha un indirizzo nel callbook: non ci sono etichette da "
                              "stampare.")
                   + QStringLiteral("\r\r") + MessaggioEtichetteLog(e, NominativiElencati),
               vbInformation);
        return;
    }
    // The recount lambda holds db and log by reference; it is only called while the dialog runs
    // inside chiediPerLog, while both are still alive.
    const auto scelta = chiediPerLog(static_cast<int>(e.etichette.size()), e.senzaIndirizzo, nome,
                                     [&db, &log](bool qsl, const QDate &dal, const QDate &al) {
                                         const EtichetteDelLog c = EtichetteDaLog(db, log, {qsl, dal, al});
                                         return std::make_pair(static_cast<int>(c.etichette.size()), c.senzaIndirizzo);
                                     });
    if (!scelta)
        return;
    try {
        // Recomputed with the chosen QSL flag and period so the printed set matches what the
        // dialog counted.
        e = EtichetteDaLog(db, log, {scelta->qsl, scelta->dal, scelta->al});
    } catch (const DbError &errore) {
        MostraErroreMotore(errore);
        return;
    }
    if (e.etichette.isEmpty()) {
        MsgBox(QStringLiteral("Nel periodo scelto non ci sono etichette da stampare.") + QStringLiteral("\r\r")
                   + MessaggioEtichetteLog(e, NominativiElencati),
               vbInformation);
        return;
    }
    // A false result ends here without the summary.
    if (!StampaEtichetteScelte(e.etichette, *scelta, nome))
        return;
    MsgBox(MessaggioEtichetteLog(e, NominativiElencati) + avvisi(log), vbInformation, QStringLiteral("Etichette"));
}

} // namespace vel::gui
