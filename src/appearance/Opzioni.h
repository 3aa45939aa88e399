#pragma once
// The three switches of the options dialog and the storing of a parameter.
#include <QString>
#include <functional>

#include "appearance/ImpostazioniServizio.h"

namespace vel {

// Stores a parameter of Parametri: every row whose key matches (blanks around it and the
// letter case aside, as the start-up reads the keys) gets the value; when there is none a row
// is added. One transaction; the value is a bound parameter.
void SalvaParametro(const QString &nome, const QString &valore);

// The switches, by the index of their box: 0 the stored background comes back at start-up,
// 1 the logo starts still, 2 the statistics are recalculated at every opening.
inline constexpr int NumeroOpzioni = 3;
QString ChiaveOpzione(int indice);        // "FLAGSFONDO", "FLAGMOVLOGO", "FLAGRISTAT"; empty outside
QString DidascaliaOpzione(int indice);    // caption of the box
bool ValoreOpzione(int indice);           // the global of the switch
// Stores "1" or "0" under the switch's key, then sets its global.
void SalvaOpzione(int indice, bool valore);

} // namespace vel

namespace vel {

// ---- the look-up service for other programs (settings "Servizio/...") -----------------------

// What the options do with the service's settings. The service lives on a higher floor, which
// registers these at start; until then the settings are only stored and the service is "off".
struct AzioniServizio {
    // stores the settings and applies them: empty, or why the service could not start
    std::function<QString(const ImpostazioniServizio &)> salva;
    // one line for the options: where the service answers, or that it is off
    std::function<QString()> stato;
};
void registraAzioniServizio(AzioniServizio azioni);

QString SalvaServizioDiRicerca(const ImpostazioniServizio &nuove);
QString StatoServizioDiRicerca();

} // namespace vel
