#pragma once
// The callbook as a CALL3.TXT, the call file WSJT-X and JTDX read: their "Lookup" button fills the
// DX grid from it, and their JT65/JT4 decoders try its callsigns and grids as likely messages.
//
// The format, as those programs write and read it: plain ASCII text, one station a line,
// "CALLSIGN,GRID,EME,,," (the EME field, empty or "EME", then empty fields), the grid of 4 or 6
// characters (the subsquare in small letters, "JN45ol"), lines in ascending callsign order (the
// programs' own "Add" keeps that order; their look-up takes the first line that starts with the
// callsign), lines starting with "//" are comments, a line "ZZZZZZ" closes the list, lines end
// with LF and are at most 80 characters long.
#include <QByteArray>
#include <QString>

namespace vel {

class Database;

// The line of a station, without its line end: empty when the callsign is not a valid home
// callsign or the locator is not a valid Maidenhead square of 4 or 6 characters.
QByteArray RigaCall3(const QString &nominativo, const QString &locator);

struct EsitoCall3 {
    int scritte = 0;        // stations written
    int senzaLocator = 0;   // records left out: no valid locator (or no valid callsign)
};

// Writes every record of the callbook that has a valid locator, in callsign order, to `percorso`
// (a temporary file renamed when complete). false with the reason in `errore`.
bool EsportaCall3(Database &db, const QString &percorso, EsitoCall3 &esito, QString *errore = nullptr);

} // namespace vel
