#pragma once
// Data delivered with every new archive: provinces, female first names, stored statistics,
// and the tables the demo records are drawn from.
#include <QString>
#include <vector>

namespace vel::dati {

struct Provincia { const char *sigla; const char *nome; };
const std::vector<Provincia> &province();

const std::vector<const char *> &nomiFemminili();
const std::vector<const char *> &nomiMaschili();
const std::vector<const char *> &cognomi();
const std::vector<const char *> &vie();

struct Comune {
    const char *nome;
    const char *cap;
    const char *pr;
    const char *prefissoCall; // call area prefix used for the town: "I0", "IS0", "IT9", "T7", ...
    const char *prefissoTel;
    double lat;
    double lon;               // east positive
};
const std::vector<Comune> &comuni();

struct Statistica { int numSeq; const char *descrizione; const char *sql; };
const std::vector<Statistica> &statistiche();

} // namespace vel::dati
