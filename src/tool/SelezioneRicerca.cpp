/*
 * Turns the command-line selection arguments into a Ricerca, or leaves a user-facing reason in
 * motivo and returns nullopt. Fields are checked against RigheCampi and their maxChar; categories
 * are checked against PrimaCategoria..UltimaCategoria.
 */
#include "tool/SelezioneRicerca.h"

#include <QStringList>

namespace vel::tool {

QString TroppoLungo(const QString &campo, int maxChar)
{
    return QStringLiteral("%1 accetta al massimo %2 caratteri.").arg(campo).arg(maxChar);
}

std::optional<Ricerca> RicercaDaCampo(const QString &campo, const QString &valore, QString &motivo)
{
    const int indice = IndiceCampo(campo);
    if (indice < 0) {
        QStringList campi;
        for (const RigaCampo &r : RigheCampi())
            campi << r.colonna;
        // An unknown field's reason lists every valid column name, separated by spaces.
        motivo = QStringLiteral("Campo sconosciuto: %1 (campi: %2)").arg(campo, campi.join(QLatin1Char(' ')));
        return std::nullopt;
    }
    const RigaCampo &riga = RigheCampi().at(indice);
    if (valore.size() > riga.maxChar) {
        motivo = TroppoLungo(riga.colonna, riga.maxChar);
        return std::nullopt;
    }
    return RicercaPerCampo(indice, valore);
}

std::optional<Ricerca> RicercaDaCategoria(const QString &numero, QString &motivo)
{
    bool ok = false;
    const int n = numero.toInt(&ok);
    // Text that is not a number, including an empty string, fails here like an out-of-range one,
    // and the reason ends with the text as given.
    if (!ok || n < PrimaCategoria || n > UltimaCategoria) {
        motivo = QStringLiteral("N va da %1 a %2: ").arg(PrimaCategoria).arg(UltimaCategoria) + numero;
        return std::nullopt;
    }
    return RicercaPerCategoria(n);
}

} // namespace vel::tool
