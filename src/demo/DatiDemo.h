#pragma once
// The tables the fictitious demo records are drawn from.
#include <vector>

#include "archive/DatiArchivio.h"

namespace vel::dati {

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

} // namespace vel::dati
