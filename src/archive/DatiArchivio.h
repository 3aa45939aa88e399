#pragma once
// Data delivered with every new archive: provinces, female first names, stored statistics.
#include <QString>
#include <vector>

namespace vel::dati {

struct Provincia { const char *sigla; const char *nome; };
const std::vector<Provincia> &province();

const std::vector<const char *> &nomiFemminili();

struct Statistica { int numSeq; const char *descrizione; const char *sql; };
const std::vector<Statistica> &statistiche();

} // namespace vel::dati
