#pragma once
// The book's entries as an ADIF 3.1 file (.adi), the exchange format of logging and contest
// programs: a header (a line of text, ADIF_VER, PROGRAMID, <EOH>) and one record per entry,
// closed by <EOR>, with:
// - CALL, QSO_DATE and TIME_ON in UTC; BAND, MODE (and SUBMODE) and RST_SENT when the entry
//   keeps them;
// - NAME from the callbook when the home callsign has a record; QTH, GRIDSQUARE and STATE (the
//   ADIF subdivision code of the province, see StatoAdif) only for the home callsign itself (a
//   portable station was not at home);
// - DXCC and COUNTRY of the entity the callsign was worked in, for the callbook's area;
// - STATION_CALLSIGN and OPERATOR (the operator's callsign) and MY_GRIDSQUARE (his locator).
// String fields are ASCII, letters transliterated ("NICOLÒ" -> "NICOLO"), with the whole text
// beside them in the _INTL field when it is not plain ASCII and ADIF defines one (NAME_INTL,
// QTH_INTL, COUNTRY_INTL). Field lengths count the bytes of the UTF-8 text.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace vel {

class Database;

// One entry of the book.
struct VoceAdif {
    QString nominativo;
    QDateTime utc;         // the entry's instant, in UTC
    QString nome;          // first name and surname, empty without a callbook record
    QString qth;           // town
    QString locator;       // the callbook's locator as stored
    QString provincia;     // the callbook's province (PR)
    QString banda, modo, rst;   // as the book keeps them (see LibroQSO.h), empty when not given
};

// "<NAME:n>value" (n: bytes of the UTF-8 value); empty for an empty value.
QByteArray CampoAdif(const char *nome, const QString &valore);
// The locator as a GRIDSQUARE (2, 4, 6 or 8 characters of a valid Maidenhead locator, in
// capitals); empty when it is not one.
QString GridsquareAdif(const QString &locator);

// The whole file. creato: when it is written; operatore: the operator's callsign
// (STATION_CALLSIGN and OPERATOR of each record, left out when empty); locatorOperatore: his
// locator (MY_GRIDSQUARE, left out when it is no locator). QSO_DATE and TIME_ON are the
// entries' instants in UTC.
QByteArray TestoAdif(const QVector<VoceAdif> &voci, const QDateTime &creato, const QString &operatore = QString(),
                     const QString &locatorOperatore = QString());

// The operator's locator: the callbook's QRA of his home callsign, as a GRIDSQUARE (empty when
// he has no record or it is no locator).
QString LocatorOperatore(Database &db, const QString &operatore);

// The entries of NominInQSO whose instants lie from `da` to `a` (an invalid bound leaves that
// side open; a bound in local time is read as the stored texts are), in the order they were
// recorded, with the callbook data of their home callsigns. Each entry's instant is the one
// stored with it; an entry written without one (another program) has the instant of its local
// texts. Entries whose date or time cannot be read are left out. Nothing is written.
QVector<VoceAdif> VociAdif(Database &db, const QDateTime &da, const QDateTime &a = QDateTime());
// The entries whose QSO_DATE, the date of their instant in UTC, lies from `dal` to `al` (an
// invalid date leaves that side open): a QSO at half past midnight in Italy belongs to the
// day before, as its record says.
QVector<VoceAdif> VociAdifDelleDate(Database &db, const QDate &dal, const QDate &al);

// Writes the file (replacing one of that name). false with the reason in errore.
bool ScriviFileAdif(const QString &percorso, const QByteArray &testo, QString *errore = nullptr);

} // namespace vel
