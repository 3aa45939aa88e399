// The reader of the report layout (velmreport.rpt) on any text: it ends, and a layout it accepts
// keeps every value within the ranges it states.
#include <cstdint>
#include <cstdlib>

#include "records/LayoutReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QString testo = QString::fromUtf8(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(dimensione));
    const vel::EsitoLayout e = vel::LayoutDaTesto(testo);
    if (!e.valido) {
        if (e.errore.isEmpty())
            abort();
        return 0;
    }
    const vel::LayoutReport &l = e.layout;
    if (!e.errore.isEmpty() || l.colonne.isEmpty() || l.margini < 0 || l.margini > 50 || l.dimensione < 4
        || l.dimensione > 30 || l.righeMassime < 1 || l.righeMassime > 10 || l.dimensioneTitolo < 4
        || l.dimensioneTitolo > 40 || l.carattere.isEmpty())
        abort();
    for (const vel::ColonnaReport &c : l.colonne)
        if (c.campo.isEmpty() || c.peso < 0.1 || c.peso > 1000)
            abort();
    return 0;
}
