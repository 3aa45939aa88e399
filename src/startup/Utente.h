#pragma once
// The current operator: his callsign in the table Utente and his own callbook record.
#include <QString>
#include <memory>

#include "archive/QueryParametrica.h"

namespace vel {

class Database;
class Recordset;

// The operator's own record: the twelve columns of the callbook for that callsign.
QueryParametrica QueryUtente(const QString &nominativo);

// The registered callsign (first row of Utente), empty when there is none.
QString LeggiUtente(Database &db);
// Stores the callsign as the operator's (the table holds one row).
void RegistraNominativoUtente(Database &db, const QString &nominativo);
// Forgets the operator ("Cambia utente").
void CancellaUtente(Database &db);
// Opens the operator's record (no row when the callsign is not in the callbook).
std::shared_ptr<Recordset> ApriRecordUtente(Database &db, const QString &nominativo);

// The callsign typed at the question, trimmed; empty when the question was refused.
QString NominativoRisposto(const QString &risposta);

// Shown before the program ends when no callsign is given.
QString MessaggioRegistrazioneObbligatoria();

// Status panel 2 without an operator.
inline const QString PannelloSenzaUtente = QStringLiteral("Unknow");

} // namespace vel
