/*
 * Fills empty fields of an in-memory ADIF log from the callbook archive, then reports what
 * happened and writes the log back out. CompletaLog builds a CallbookPerLog, preloads every home
 * callsign of the log inside one read transaction, then walks the records. Records with an invalid
 * call, with a home callsign of DXCC 0, or with no callbook row are counted and skipped. The rest
 * go through completa, which writes an ASCII value and, when needed, the _INTL twin. The
 * CallbookPerLog cache is shared by precarica and the per-record look-ups, so each home callsign
 * reaches the database at most once.
 */
#include "qsobook/CompletaLog.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include "archive/Database.h"
#include "platform/FileUscita.h"
#include "platform/Nominativo.h"
#include "qsobook/Adif.h"
#include "qsobook/LogAdif.h"
#include "records/Etichette.h"

namespace vel {
namespace {

// ADIF 3.1, enumeration Primary_Administrative_Subdivision, DXCC 248 (Italy) and 225 (Sardinia),
// without the codes kept for import only (FO, PS, MD).
const QSet<QString> &provinceItalia()
{
    // Built on the first call and kept for the program's life; membership is case-sensitive, so
    // callers upper-case the code first, as StatoAdif does.
    static const QSet<QString> p = {
        QStringLiteral("GE"), QStringLiteral("IM"), QStringLiteral("SP"), QStringLiteral("SV"), QStringLiteral("AL"),
        QStringLiteral("AT"), QStringLiteral("BI"), QStringLiteral("CN"), QStringLiteral("NO"), QStringLiteral("TO"),
        QStringLiteral("VB"), QStringLiteral("VC"), QStringLiteral("AO"), QStringLiteral("BG"), QStringLiteral("BS"),
        QStringLiteral("CO"), QStringLiteral("CR"), QStringLiteral("LC"), QStringLiteral("LO"), QStringLiteral("MB"),
        QStringLiteral("MN"), QStringLiteral("MI"), QStringLiteral("PV"), QStringLiteral("SO"), QStringLiteral("VA"),
        QStringLiteral("BL"), QStringLiteral("PD"), QStringLiteral("RO"), QStringLiteral("TV"), QStringLiteral("VE"),
        QStringLiteral("VR"), QStringLiteral("VI"), QStringLiteral("BZ"), QStringLiteral("TN"), QStringLiteral("GO"),
        QStringLiteral("PN"), QStringLiteral("TS"), QStringLiteral("UD"), QStringLiteral("BO"), QStringLiteral("FE"),
        QStringLiteral("FC"), QStringLiteral("MO"), QStringLiteral("PR"), QStringLiteral("PC"), QStringLiteral("RA"),
        QStringLiteral("RE"), QStringLiteral("RN"), QStringLiteral("AR"), QStringLiteral("FI"), QStringLiteral("GR"),
        QStringLiteral("LI"), QStringLiteral("LU"), QStringLiteral("MS"), QStringLiteral("PT"), QStringLiteral("PI"),
        QStringLiteral("PO"), QStringLiteral("SI"), QStringLiteral("CH"), QStringLiteral("AQ"), QStringLiteral("PE"),
        QStringLiteral("TE"), QStringLiteral("AN"), QStringLiteral("AP"), QStringLiteral("FM"), QStringLiteral("MC"),
        QStringLiteral("PU"), QStringLiteral("MT"), QStringLiteral("PZ"), QStringLiteral("BA"), QStringLiteral("BT"),
        QStringLiteral("BR"), QStringLiteral("FG"), QStringLiteral("LE"), QStringLiteral("TA"), QStringLiteral("CZ"),
        QStringLiteral("CS"), QStringLiteral("KR"), QStringLiteral("RC"), QStringLiteral("VV"), QStringLiteral("AV"),
        QStringLiteral("BN"), QStringLiteral("CE"), QStringLiteral("NA"), QStringLiteral("SA"), QStringLiteral("IS"),
        QStringLiteral("CB"), QStringLiteral("FR"), QStringLiteral("LT"), QStringLiteral("RI"), QStringLiteral("RM"),
        QStringLiteral("VT"), QStringLiteral("PG"), QStringLiteral("TR"), QStringLiteral("AG"), QStringLiteral("CL"),
        QStringLiteral("CT"), QStringLiteral("EN"), QStringLiteral("ME"), QStringLiteral("PA"), QStringLiteral("RG"),
        QStringLiteral("SR"), QStringLiteral("TP"),
    };
    return p;
}

// Kept apart from the Italian set so a Sardinian code passes only with DXCC 225 and an Italian one
// only with 248.
const QSet<QString> &provinceSardegna()
{
    static const QSet<QString> p = {QStringLiteral("CA"), QStringLiteral("CI"), QStringLiteral("NU"), QStringLiteral("OG"),
                                    QStringLiteral("OR"), QStringLiteral("OT"), QStringLiteral("SS"), QStringLiteral("VS")};
    return p;
}

// With 2000, a log of 4500 records calls the progress callback before records 0, 2000 and 4000,
// then once more at the end.
constexpr int OgniQuanti = 2000;   // records between two progress calls

// Whitespace-only values count as absent, so they get filled; when CampoIntlDi gives an empty name
// the field has no twin and only the field itself is checked.
bool presente(const LogAdif &log, int r, const QByteArray &nome)
{
    if (!log.valore(r, nome).trimmed().isEmpty())
        return true;
    const QByteArray intl = CampoIntlDi(nome);
    return !intl.isEmpty() && !log.valore(r, intl).trimmed().isEmpty();
}

// Sets a field (and its _INTL twin) unless present; the fields written are counted.
int completa(LogAdif &log, int r, const QByteArray &nome, const QString &valore, bool sovrascrivi)
{
    // An empty callbook value never clears a field, even with sovrascrivi.
    if (valore.isEmpty() || (!sovrascrivi && presente(log, r, nome)))
        return 0;
    int scritti = 0;
    // ADDRESS alone is transliterated with the line flag set, since its value holds the CR LF
    // breaks joined in CompletaLog.
    const bool righe = nome == "ADDRESS";
    const QString ascii = TraslitteraAscii(valore, righe);
    // Writing only on change keeps the count exact: with sovrascrivi and an identical value
    // nothing is counted, so the record ends up as invariato.
    if (log.valore(r, nome) != ascii) {
        log.imposta(r, nome, ascii);
        ++scritti;
    }
    const QByteArray intl = CampoIntlDi(nome);
    if (!intl.isEmpty()) {
        bool esiste = false;
        const QString vecchio = log.valore(r, intl, &esiste);
        // The twin is written when transliteration changed the text (NICOLÒ became NICOLO) or the
        // record already has a twin, so an old _INTL value is replaced; a plain-ASCII value never
        // creates a new twin, and an equal twin is left alone.
        if ((ascii != valore || esiste) && vecchio != valore) {
            log.imposta(r, intl, valore);
            ++scritti;
        }
    }
    return scritti;
}

} // namespace

QString StatoAdif(const QString &provincia, int dxcc)
{
    // Trimmed and upper-cased first, so " fo " becomes FC and is accepted with DXCC 248; with DXCC
    // 225 the same input gives an empty string.
    QString p = provincia.trimmed().toUpper();
    if (p == QLatin1String("FO"))
        p = QStringLiteral("FC");
    else if (p == QLatin1String("PS"))
        p = QStringLiteral("PU");
    if (dxcc == 248 && provinceItalia().contains(p))
        return p;
    if (dxcc == 225 && provinceSardegna().contains(p))
        return p;
    return QString();
}

// ---- the callbook ---------------------------------------------------------------------------

struct CallbookPerLog::Dati {
    // Prepared once per CallbookPerLog and reused for every look-up; the column order here fixes
    // the indices 0 to 8 read in cerca.
    explicit Dati(Database &database)
        : db(database), st(db.prepara(QStringLiteral("SELECT NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, QRA, EMAIL "
                                       "FROM VELMORIN WHERE NOMINATIVO = ?")))
    {
    }
    Database &db;
    Statement st;
    // Keyed by the exact text passed to cerca; nullopt entries remember misses, so an absent
    // callsign is never queried twice.
    QHash<QString, std::optional<StazioneCallbook>> visti;
};

CallbookPerLog::CallbookPerLog(Database &db) : d(new Dati(db)) {}
// Dati is owned by this object and freed here.
CallbookPerLog::~CallbookPerLog() { delete d; }

const StazioneCallbook *CallbookPerLog::cerca(const QString &nominativo)
{
    auto it = d->visti.find(nominativo);
    if (it == d->visti.end()) {
        std::optional<StazioneCallbook> s;
        // callbook callsigns are short: a longer text cannot be one
        if (!nominativo.isEmpty() && nominativo.size() <= LunghezzaMassimaNominativo) {
            // Called before binding and again after reading one row, so every look-up starts from
            // and leaves the statement in the same state.
            d->st.azzera();
            d->st.lega(1, nominativo);
            // Only the first matching row is read; each column is simplified, trimming it and
            // collapsing inner runs of whitespace.
            if (d->st.passo()) {
                const auto t = [this](int i) { return d->st.colonna(i).toString().simplified(); };
                s = StazioneCallbook{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8)};
            }
            d->st.azzera();
        }
        // Misses are cached too, including empty and over-long texts that never reached the
        // database.
        it = d->visti.insert(nominativo, s);
    }
    // Null both for a callsign missing from the callbook and for a text never eligible for a
    // look-up.
    return it->has_value() ? &**it : nullptr;
}

void CallbookPerLog::precarica(const LogAdif &log)
{
    QSet<QString> basi;
    for (int i = 0; i < log.numeroRecord(); ++i) {
        const QString call = NormalizzaNominativo(log.valore(i, "CALL"));
        if (NominativoValido(call))
            basi.insert(NominativoBase(call));
    }
    QStringList ordinate(basi.begin(), basi.end());
    ordinate.sort();
    // one read transaction for all: the file is locked and checked once, not at every look-up
    const bool propria = !d->db.inTransazione();
    if (propria)
        d->db.esegui(QStringLiteral("BEGIN DEFERRED"), {}, Dialetto::SQLite);
    // On any exception a transaction opened here is rolled back and the exception rethrown, so the
    // database is not left inside it.
    try {
        // Only home callsigns with a nonzero DXCC are looked up, the same filter CompletaLog
        // applies before cerca, so every entry the main loop asks for is already cached.
        for (const QString &b : ordinate)
            if (EntitaDelNominativo(b).dxcc != 0)
                cerca(b);
    } catch (...) {
        if (propria && d->db.inTransazione())
            d->db.esegui(QStringLiteral("ROLLBACK"), {}, Dialetto::SQLite);
        throw;
    }
    // Rechecked so COMMIT is sent only while the transaction is still open.
    if (propria && d->db.inTransazione())
        d->db.esegui(QStringLiteral("COMMIT"), {}, Dialetto::SQLite);
}

QStringList IndirizzoPostale(const StazioneCallbook &s, const QString &paese)
{
    // Empty when EtichettaDi gives no label; the name line is dropped when empty, while the street
    // and locality lines are always added, even if empty.
    const auto e = EtichettaDi(s.nominativo, s.cognome, s.nome, s.indirizzo, s.cap, s.citta, s.pr);
    if (!e)
        return {};
    QStringList righe;
    if (!e->nome.isEmpty())
        righe << e->nome;
    righe << e->indirizzo << e->localita;
    if (!paese.isEmpty())
        righe << paese;
    return righe;
}

// ---- completing -------------------------------------------------------------------------------

RiepilogoCompletamento CompletaLog(Database &db, LogAdif &log, const OpzioniCompletamento &opzioni,
                                   const std::function<bool(int, int)> &avanzamento)
{
    RiepilogoCompletamento r;
    r.letti = log.numeroRecord();
    CallbookPerLog callbook(db);
    // Preloading fills the cache, so the cerca calls in the loop are served from memory.
    callbook.precarica(log);
    QSet<QString> giaElencati;
    const bool sovr = opzioni.sovrascrivi;
    for (int i = 0; i < log.numeroRecord(); ++i) {
        // Checked before each record whose index is a multiple of OgniQuanti, starting at 0: a
        // callback that returns false at once leaves the log untouched, a later one leaves earlier
        // records already changed.
        if (avanzamento && i % OgniQuanti == 0 && !avanzamento(i, r.letti)) {
            r.annullato = true;
            return r;
        }
        const QString call = NormalizzaNominativo(log.valore(i, "CALL"));
        if (!NominativoValido(call)) {
            ++r.senzaNominativo;
            continue;
        }
        // Look-ups use the home callsign, so IK3HQD/P and IK3HQD share one callbook row.
        const QString base = NominativoBase(call);
        if (EntitaDelNominativo(base).dxcc == 0) {
            ++r.nonItaliani;
            continue;
        }
        const StazioneCallbook *s = callbook.cerca(base);
        if (!s) {
            ++r.nonInArchivio;
            // giaElencati keeps nonTrovati free of duplicates and in first-seen order, while
            // nonInArchivio counts every record.
            if (!giaElencati.contains(base)) {
                giaElencati.insert(base);
                r.nonTrovati << base;
            }
            continue;
        }
        // The entity comes from the full call, so a call worked abroad such as 9A/IK3HQD gives
        // DXCC 0 here even though its home callsign passed the filter.
        const EntitaDxcc entita = EntitaDelNominativo(call);
        int scritti = 0;
        // First name then surname, simplified, so a missing first name leaves no leading space.
        scritti += completa(log, i, "NAME", QString(s->nome + QLatin1Char(' ') + s->cognome).simplified(), sovr);
        // The address's country line falls back to the home callsign's entity when the call as
        // worked has none.
        const QString paese = entita.dxcc ? entita.paese : EntitaDelNominativo(base).paese;
        scritti += completa(log, i, "ADDRESS", IndirizzoPostale(*s, paese).join(QStringLiteral("\r\n")), sovr);
        scritti += completa(log, i, "EMAIL", s->email, sovr);
        if (entita.dxcc != 0) {
            scritti += completa(log, i, "DXCC", QString::number(entita.dxcc), sovr);
            scritti += completa(log, i, "COUNTRY", entita.nome, sovr);
        }
        // QTH, GRIDSQUARE and STATE describe the home location, so they are set only when the call
        // has no prefix or suffix.
        if (call == base) {
            scritti += completa(log, i, "QTH", s->citta, sovr);
            scritti += completa(log, i, "GRIDSQUARE", GridsquareAdif(s->qra), sovr);
            bool numero = false;
            // Read after DXCC may have been written above, so the record's own DXCC, old or just
            // filled, picks the province table, and a non-numeric one falls back to the call's
            // entity: DXCC 225 with CA gives STATE CA, DXCC 248 with CA gives empty, which
            // completa skips.
            const int dxccRecord = log.valore(i, "DXCC").trimmed().toInt(&numero);
            scritti += completa(log, i, "STATE", StatoAdif(s->pr, numero ? dxccRecord : entita.dxcc), sovr);
        }
        r.campiScritti += scritti;
        // Each record that is not cancelled lands in exactly one bucket, so letti equals
        // completati + invariati + nonItaliani + nonInArchivio + senzaNominativo.
        if (scritti > 0)
            ++r.completati;
        else
            ++r.invariati;
    }
    if (avanzamento)
        avanzamento(r.letti, r.letti);
    return r;
}

QStringList RigheRiepilogo(const RiepilogoCompletamento &r, int elencati)
{
    QStringList righe;
    righe << QStringLiteral("Record letti: %1").arg(r.letti) << QStringLiteral("Completati: %1").arg(r.completati)
          << QStringLiteral("Non italiani: %1").arg(r.nonItaliani) << QStringLiteral("Non in archivio: %1").arg(r.nonInArchivio)
          << QStringLiteral("Invariati: %1").arg(r.invariati);
    // The five main counts are always listed, this one only when nonzero.
    if (r.senzaNominativo > 0)
        righe << QStringLiteral("Senza nominativo valido: %1").arg(r.senzaNominativo);
    if (!r.nonTrovati.isEmpty()) {
        righe << QStringLiteral("Nominativi non in archivio:");
        // With 1500 callsigns and elencati 1000, the first 1000 are listed, then "... e altri
        // 500".
        const int n = std::min<int>(elencati, static_cast<int>(r.nonTrovati.size()));
        for (int i = 0; i < n; ++i)
            righe << r.nonTrovati.at(i);
        if (n < r.nonTrovati.size())
            righe << QStringLiteral("... e altri %1").arg(r.nonTrovati.size() - n);
    }
    return righe;
}

bool ScriviLogAdif(const LogAdif &log, const QString &uscita, const QStringList &protetti, QString *errore)
{
    // ControllaUscita returns the reason as text, empty when the path may be written; errore is
    // optional and set only on failure.
    const QString vietato = ControllaUscita(uscita, protetti);
    if (!vietato.isEmpty()) {
        if (errore)
            *errore = vietato;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any file already at uscita as it was.
    QSaveFile f(uscita);
    const QByteArray testo = log.testo();
    if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.commit()) {
        if (errore)
            *errore = f.errorString();
        return false;
    }
    return true;
}

} // namespace vel
