#pragma once
// A logger's ADIF log completed from the callbook: for every QSO with a station of the callbook
// the fields that are missing or empty get the callbook's data.
//
// Which stations: the CALL in capitals, looked up by its home callsign ("IK3HQD/P" -> IK3HQD).
// A home callsign outside Italy, Sardinia and San Marino is "not Italian" and never looked up.
//
// Which fields, for a station found:
// - NAME (name and surname), ADDRESS (name / street / postcode town (province) / country, on
//   lines joined by CR LF), EMAIL: always;
// - DXCC and COUNTRY: the entity the CALL was worked in (its prefix: 248 ITALY, 225 SARDINIA,
//   278 SAN MARINO); none for a call worked abroad ("9A/IK3HQD");
// - QTH (town), GRIDSQUARE (locator) and STATE (province): only for the home callsign itself. A
//   portable or mobile station ("IK3HQD/P", "I/IK3HQD/M") was not at home: its home town and
//   locator would be wrong data for the awards that read them.
// STATE is the ADIF Primary Administrative Subdivision code of the record's DXCC (the record's
// own DXCC when it has one): see StatoAdif.
// String fields get ASCII (letters transliterated: "NICOLÒ" -> "NICOLO") and, when the text is
// not plain ASCII, the whole text in the _INTL twin (NAME_INTL, QTH_INTL, ADDRESS_INTL). A
// field counts as present when it or its _INTL twin holds text; present fields are kept unless
// `sovrascrivi`.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vel {

class Database;
class LogAdif;

// The ADIF STATE code of a callbook province for an entity: the province code itself when ADIF
// lists it for that DXCC (248 Italy: the 103 provinces of ADIF 3.1's table; 225 Sardinia: CA CI
// NU OG OR OT SS VS); the two renamed ones moved to their new code (FO -> FC, PS -> PU: ADIF
// keeps the old ones for import only). Empty otherwise: San Marino (ADIF has no subdivisions
// for it), SU (Sud Sardegna, not in ADIF's table), a Sardinian province for an Italian DXCC or
// the other way round, anything unknown.
QString StatoAdif(const QString &provincia, int dxcc);

// A callbook record as the log needs it.
struct StazioneCallbook {
    QString nominativo, cognome, nome, indirizzo, cap, citta, pr, qra, email;
};

// Looks callsigns up in the callbook, each once.
class CallbookPerLog {
public:
    explicit CallbookPerLog(Database &db);
    ~CallbookPerLog();
    // The record of a home callsign, or nullopt.
    const StazioneCallbook *cerca(const QString &nominativo);
    // Looks up the home callsigns of every CALL of the log at once, in callsign order (the
    // index and the table are then read in their own order, each page once).
    void precarica(const LogAdif &log);

private:
    struct Dati;
    Dati *d;
};

// The postal address lines of a station (name, street, postcode town (province), country), as
// the labels print them; empty without a printable address.
QStringList IndirizzoPostale(const StazioneCallbook &s, const QString &paese);

struct OpzioniCompletamento {
    bool sovrascrivi = false;
};

struct RiepilogoCompletamento {
    int letti = 0;             // records of the log
    int completati = 0;        // at least one field written
    int nonItaliani = 0;       // home callsign outside the callbook's area
    int nonInArchivio = 0;     // records of stations of the area missing from the callbook
    int invariati = 0;         // found, nothing to write
    int senzaNominativo = 0;   // no CALL, or not a callsign
    int campiScritti = 0;
    QStringList nonTrovati;    // home callsigns missing from the callbook, once each, as met
    bool annullato = false;
};

// Completes the log in memory. avanzamento(fatti, totale) is called now and then; returning
// false stops the work (annullato; the log may be partly changed and must not be written).
RiepilogoCompletamento CompletaLog(Database &db, LogAdif &log, const OpzioniCompletamento &opzioni,
                                   const std::function<bool(int, int)> &avanzamento = {});

// The closing summary, one line per count ("Record letti: 12"), then the callsigns not found
// (at most `elencati` of them, then how many more).
QStringList RigheRiepilogo(const RiepilogoCompletamento &r, int elencati = 1000000);

// Writes the completed log to `uscita` (a temporary file renamed when complete), after checking
// that it is neither the input nor the archive. false with the reason.
bool ScriviLogAdif(const LogAdif &log, const QString &uscita, const QStringList &protetti, QString *errore = nullptr);

} // namespace vel
