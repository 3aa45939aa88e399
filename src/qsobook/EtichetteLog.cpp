/*
 * Builds address labels for the stations of an ADIF log found in the callbook, and the message
 * that closes a print. EtichetteDaLog preloads the callbook through CallbookPerLog, filters
 * records by QSO_DATE and home callsign, and makes one label per station or, with qsl, one per QSO
 * carrying the RigheQsl lines. The labels are then sorted by a key made of the home callsign, plus
 * date and time for QSL cards. The skip counters and the sorted lists of missing and address-less
 * callsigns feed MessaggioEtichetteLog.
 */
#include "qsobook/EtichetteLog.h"

#include <QSet>
#include <algorithm>

#include "platform/Nominativo.h"
#include "qsobook/CompletaLog.h"
#include "qsobook/LogAdif.h"

namespace vel {

QStringList RigheQsl(const LogAdif &log, int record)
{
    const QString call = NormalizzaNominativo(log.valore(record, "CALL"));
    QStringList parti;
    // A date not in yyyyMMdd form is left off the line rather than printed raw.
    const QDate data = QDate::fromString(log.valore(record, "QSO_DATE").trimmed(), QStringLiteral("yyyyMMdd"));
    if (data.isValid())
        parti << data.toString(QStringLiteral("dd/MM/yyyy"));
    const QString ora = log.valore(record, "TIME_ON").trimmed();
    // A TIME_ON of four or more digits such as 143052 prints as "14:30 UTC": seconds are dropped,
    // and text with any non-digit is left out.
    if (ora.size() >= 4 && std::all_of(ora.begin(), ora.end(), [](QChar c) { return c.isDigit(); }))
        parti << ora.left(2) + QLatin1Char(':') + ora.mid(2, 2) + QStringLiteral(" UTC");
    QString banda = log.valore(record, "BAND").trimmed().toUpper();
    // Without BAND the frequency is printed instead: FREQ 14.074 gives "14.074 MHz".
    if (banda.isEmpty()) {
        const QString freq = log.valore(record, "FREQ").trimmed();
        if (!freq.isEmpty())
            banda = freq + QStringLiteral(" MHz");
    }
    QString modo = log.valore(record, "MODE").trimmed().toUpper();
    const QString sottomodo = log.valore(record, "SUBMODE").trimmed().toUpper();
    // SUBMODE replaces MODE except under SSB: MFSK with FT4 prints FT4, while SSB with USB stays
    // SSB.
    if (!sottomodo.isEmpty() && modo != QLatin1String("SSB"))
        modo = sottomodo;
    const QString rst = log.valore(record, "RST_SENT").trimmed();
    QStringList secondo;
    if (!banda.isEmpty())
        secondo << banda;
    if (!modo.isEmpty())
        secondo << modo;
    if (!rst.isEmpty())
        secondo << QStringLiteral("RST ") + rst;
    QStringList righe;
    // The call as worked, suffix included, is printed; this first line is always present, even
    // without date or time.
    righe << QStringLiteral("To Radio ") + TraslitteraAscii(call) + (parti.isEmpty() ? QString() : QStringLiteral("  ") + parti.join(QLatin1Char(' ')));
    if (!secondo.isEmpty())
        righe << TraslitteraAscii(secondo.join(QStringLiteral("  ")));
    return righe;
}

EtichetteDelLog EtichetteDaLog(Database &db, const LogAdif &log, const OpzioniEtichetteLog &opzioni)
{
    EtichetteDelLog e;
    CallbookPerLog callbook(db);
    callbook.precarica(log);
    struct Voce {
        QString chiave;     // home callsign, then date and time for QSL labels
        Etichetta etichetta;
    };
    QVector<Voce> voci;
    QSet<QString> stazioni, mancanti, senza;
    for (int i = 0; i < log.numeroRecord(); ++i) {
        const QString dataTesto = log.valore(i, "QSO_DATE").trimmed();
        // Once either bound is set, a record without a valid date is excluded and counted in
        // fuoriPeriodo; with no bounds every record passes.
        if (opzioni.dal.isValid() || opzioni.al.isValid()) {
            const QDate data = QDate::fromString(dataTesto, QStringLiteral("yyyyMMdd"));
            if (!data.isValid() || (opzioni.dal.isValid() && data < opzioni.dal) || (opzioni.al.isValid() && data > opzioni.al)) {
                ++e.fuoriPeriodo;
                continue;
            }
        }
        ++e.qso;
        const QString call = NormalizzaNominativo(log.valore(i, "CALL"));
        const QString base = NominativoValido(call) ? NominativoBase(call) : QString();
        // A missing or invalid CALL is counted here as nonItaliani too.
        if (base.isEmpty() || EntitaDelNominativo(base).dxcc == 0) {
            ++e.nonItaliani;
            continue;
        }
        const StazioneCallbook *s = callbook.cerca(base);
        if (!s) {
            mancanti.insert(base);
            continue;
        }
        // Without qsl, later QSOs of a station already taken are skipped; the station is marked
        // before the address check, so an address-less station counts once in senzaIndirizzo,
        // while with qsl each of its QSOs counts.
        if (!opzioni.qsl && stazioni.contains(base))
            continue;
        stazioni.insert(base);
        const auto etichetta = EtichettaDi(s->nominativo, s->cognome, s->nome, s->indirizzo, s->cap, s->citta, s->pr);
        if (!etichetta) {
            ++e.senzaIndirizzo;
            senza.insert(base);
            continue;
        }
        Voce v{base, *etichetta};
        if (opzioni.qsl) {
            v.etichetta.righeAggiunte = RigheQsl(log, i);
            v.chiave += QLatin1Char(' ') + dataTesto + QLatin1Char(' ') + log.valore(i, "TIME_ON").trimmed();
        }
        voci.append(v);
    }
    // A stable sort keeps log order among equal keys, such as two QSOs logged with the same date
    // and time.
    std::stable_sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) { return a.chiave < b.chiave; });
    e.etichette.reserve(voci.size());
    for (const Voce &v : voci)
        e.etichette.append(v.etichetta);
    // The sets are turned into lists and sorted, since set iteration order is unspecified.
    e.nonTrovati = QStringList(mancanti.begin(), mancanti.end());
    e.nonTrovati.sort();
    e.senzaIndirizzoNominativi = QStringList(senza.begin(), senza.end());
    e.senzaIndirizzoNominativi.sort();
    return e;
}

QString MessaggioEtichetteLog(const EtichetteDelLog &e, int elencati)
{
    // With elencati 30 and 45 callsigns, the first 30 are shown, followed by " e altri 15".
    const auto elenco = [elencati](const QStringList &l) {
        QString t = l.mid(0, elencati).join(QStringLiteral(", "));
        if (l.size() > elencati)
            t += QStringLiteral(" e altri %1").arg(l.size() - elencati);
        return t;
    };
    QStringList righe;
    righe << QStringLiteral("Etichette: %1 (QSO del log considerati: %2).").arg(e.etichette.size()).arg(e.qso);
    if (e.fuoriPeriodo > 0)
        righe << QStringLiteral("QSO fuori dal periodo: %1.").arg(e.fuoriPeriodo);
    if (e.nonItaliani > 0)
        righe << QStringLiteral("QSO con stazioni non italiane: %1.").arg(e.nonItaliani);
    if (e.senzaIndirizzo > 0)
        righe << QStringLiteral("Senza indirizzo, saltati: %1 (%2).").arg(e.senzaIndirizzo).arg(elenco(e.senzaIndirizzoNominativi));
    if (!e.nonTrovati.isEmpty())
        righe << QStringLiteral("Non in archivio: %1 (%2).").arg(e.nonTrovati.size()).arg(elenco(e.nonTrovati));
    // Lines are joined by a bare CR.
    return righe.join(QLatin1Char('\r'));
}

} // namespace vel
