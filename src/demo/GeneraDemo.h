#pragma once
// Fictitious callbook records for a demo archive and for the tests and benchmarks.
#include <QString>

namespace vel {

class Database;

// A new archive (see CreaArchivio) holding n demo records.
void CreaArchivioDemo(const QString &percorso, const QString &chiave, int recordDemo);

// Deterministic, plainly fictitious callbook records (same seed, same rows).
void InserisciRecordDemo(Database &db, int quanti, unsigned seme = 20010501u);

} // namespace vel
