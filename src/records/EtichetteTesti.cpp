// The text of a label, apart from the drawing (nor the sheets, which carry page sizes): a program
// that only composes labels (the ADIF log completed from the callbook) loads no graphical library.
#include "records/Etichette.h"

namespace vel {

std::optional<Etichetta> EtichettaDi(const QString &nominativo, const QString &cognome, const QString &nome,
                                     const QString &indirizzo, const QString &cap, const QString &citta,
                                     const QString &pr)
{
    const QString via = indirizzo.simplified();
    const QString luogo = citta.simplified();
    const QString codice = cap.simplified();
    if (via.isEmpty() || luogo.isEmpty())
        return std::nullopt;
    Etichetta e;
    e.nominativo = nominativo.simplified();
    e.nome = QString(nome.simplified() + QLatin1Char(' ') + cognome.simplified()).simplified();
    e.indirizzo = via;
    e.localita = QString(codice + QLatin1Char(' ') + luogo).simplified();
    if (!pr.simplified().isEmpty())
        e.localita += QStringLiteral(" (") + pr.simplified() + QLatin1Char(')');
    return e;
}

} // namespace vel
