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

// The text a delivered statistic had before it was written in the form it has now: an archive
// still holding that text gets the new one (a text the user changed is left alone).
struct FormaPrecedente { int numSeq; const char *sql; };
const std::vector<FormaPrecedente> &formePrecedentiStatistiche();
// The statistics as archives of schema 2 were delivered with.
const std::vector<Statistica> &statisticheVersione2();

} // namespace vel::dati
