// The labels' sheets and the text of a label: no drawing here, so that a program that only
// composes labels (the ADIF log completed from the callbook) does not load the graphical libraries.
#include "records/Etichette.h"

namespace vel {

const QVector<FoglioEtichette> &FogliEtichette()
{
    // code, description, columns x rows, label width x height, first label's corner, pitch (mm)
    static const QVector<FoglioEtichette> fogli = {
        {QStringLiteral("3x8"), QStringLiteral("A4, 3 x 8 etichette da 70 x 37 mm"), 3, 8, 70, 37, 0, 0.5, 70, 37},
        {QStringLiteral("2x7"), QStringLiteral("A4, 2 x 7 etichette da 99,1 x 38,1 mm"), 2, 7, 99.1, 38.1, 4.65, 15.15,
         101.6, 38.1},
    };
    return fogli;
}

const FoglioEtichette *FoglioPerCodice(const QString &codice)
{
    const QString c = codice.simplified().remove(QLatin1Char(' ')).toLower().replace(QChar(0xD7), QLatin1Char('x'));
    for (const FoglioEtichette &f : FogliEtichette())
        if (f.codice == c)
            return &f;
    return nullptr;
}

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
