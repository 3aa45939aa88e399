#pragma once
// Address labels for the stations of a logger's ADIF log found in the callbook: one per station
// (by home callsign: IK3HQD and IK3HQD/P are one station), in callsign order; or, for QSL cards,
// one per QSO with the contact data under the address ("To Radio IK3HQD/P", date and time UTC,
// band, mode, RST sent), in callsign order and then by time.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "records/Etichette.h"

namespace vel {

class Database;
class LogAdif;

struct OpzioniEtichetteLog {
    bool qsl = false;
    QDate dal, al;   // QSO_DATE (UTC) from, to, both included; invalid: open
};

struct EtichetteDelLog {
    QVector<Etichetta> etichette;
    int qso = 0;                // records of the log in the period
    int fuoriPeriodo = 0;       // records left out by the dates (or without a date, with a period)
    int nonItaliani = 0;        // records of stations outside the callbook's area (or no CALL)
    int senzaIndirizzo = 0;     // labels not made: the record has no printable address
    QStringList nonTrovati;     // home callsigns of the area missing from the callbook, sorted
    QStringList senzaIndirizzoNominativi;
};

// The contact-data lines of a QSL label from a log record.
QStringList RigheQsl(const LogAdif &log, int record);

EtichetteDelLog EtichetteDaLog(Database &db, const LogAdif &log, const OpzioniEtichetteLog &opzioni);

// The closing message of a print from a log: labels, skipped records, stations not found.
QString MessaggioEtichetteLog(const EtichetteDelLog &e, int elencati = 30);

} // namespace vel
