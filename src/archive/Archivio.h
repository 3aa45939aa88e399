#pragma once
// Creation and schema of the archive, and the data delivered with it.
#include <QString>
#include <QVariant>
#include <functional>

namespace vel {

class Database;

// Schema version this program writes; migrations bring older archives up to it.
int VersioneSchema();
// Brings an open archive to the current schema, each step in its own transaction.
// An archive without any schema (version 0) is filled from scratch.
void AggiornaSchema(Database &db);
// The same, stopping at migration finoA (an older program's archive, for tests).
void AggiornaSchema(Database &db, int finoA);
// An archive just opened that an older version of the program wrote (a schema version below
// this one's) is brought up to date; a current one, or a file without our schema, is left as
// it is.
void AggiornaArchivioAperto(Database &db);

// A value as the archive stores it in that table's column: the callbook's texts in capitals,
// the e-mail address exactly as typed (its searches fold both sides, see archive/JetSql.h).
QVariant TestoArchiviato(const QString &tabella, const QString &colonna, const QVariant &valore);

// Gives every entry of the QSO book written without its instant (by an older program or another
// one) the UTC instant of its local date and time texts; entries whose texts are not a date and
// a time get an empty text.
void CompletaIstantiLibro(Database &db);

// Creates a new archive file: schema, parameters, provinces, female names, statistics, then
// whatever popola adds. Fails when the file already exists. The archive is built as
// percorso + ".part" (a leftover from an interrupted run is replaced) and gets its own name only
// when complete.
void CreaArchivio(const QString &percorso, const QString &chiave, const std::function<void(Database &)> &popola = {});

// Deletes a database file and the engine's journal files beside it (a journal left behind would
// be played back into the next file of that name). True when none of them is left.
bool EliminaFileArchivio(const QString &percorso);
// Deletes only the journal files of a database file (before another file takes its name).
bool EliminaGiornaliArchivio(const QString &percorso);

} // namespace vel
