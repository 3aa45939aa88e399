#pragma once
// Creation and schema of the archive, and the data delivered with it.
#include <QString>

namespace vel {

class Database;

// Schema version this program writes; migrations bring older archives up to it.
int VersioneSchema();
// Brings an open archive to the current schema, each step in its own transaction.
// An archive without any schema (version 0) is filled from scratch.
void AggiornaSchema(Database &db);

// Creates a new archive file: schema, parameters, provinces, female names, statistics and
// n demo callbook records. Fails when the file already exists.
void CreaArchivio(const QString &percorso, const QString &chiave, int recordDemo);

// Deterministic, plainly fictitious callbook records (same seed, same rows).
void InserisciRecordDemo(Database &db, int quanti, unsigned seme = 20010501u);

} // namespace vel
