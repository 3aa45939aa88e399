#pragma once
// The book's entries as an ADIF 3.1 file (.adi), the exchange format of logging and contest
// programs: a header (a line of text, ADIF_VER, PROGRAMID, <EOH>) and one record per entry with
// CALL, QSO_DATE and TIME_ON in UTC, and NAME, QTH and GRIDSQUARE from the callbook when the
// callsign has a record, closed by <EOR>. Field lengths count the bytes of the UTF-8 text.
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
};

// "<NAME:n>value" (n: bytes of the UTF-8 value); empty for an empty value.
QByteArray CampoAdif(const char *nome, const QString &valore);
// The locator as a GRIDSQUARE (2, 4, 6 or 8 characters of a valid Maidenhead locator, in
// capitals); empty when it is not one.
QString GridsquareAdif(const QString &locator);

// The whole file. creato: when it is written; operatore: the station's callsign
// (STATION_CALLSIGN of each record, left out when empty). QSO_DATE and TIME_ON are the
// entries' instants in UTC.
QByteArray TestoAdif(const QVector<VoceAdif> &voci, const QDateTime &creato, const QString &operatore = QString());

// The entries of NominInQSO whose instants lie from `da` to `a` (an invalid bound leaves that
// side open; a bound in local time is read as the stored texts are), in the order they were
// recorded, with the callbook data of their home callsigns. Each entry's instant is the one
// stored with it; an entry written without one (another program) has the instant of its local
// texts. Entries whose date or time cannot be read are left out. Nothing is written.
QVector<VoceAdif> VociAdif(Database &db, const QDateTime &da, const QDateTime &a = QDateTime());

// Writes the file (replacing one of that name). false with the reason in errore.
bool ScriviFileAdif(const QString &percorso, const QByteArray &testo, QString *errore = nullptr);

} // namespace vel
