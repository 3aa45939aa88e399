#pragma once
// The three switches of the options dialog and the storing of a parameter.
#include <QString>

#include "service/ImpostazioniServizio.h"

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

// Starts, restarts or stops the program's look-up service as the settings now say, on the open
// archive. Empty when it went as asked; otherwise why the service could not start (it is off).
QString ApplicaServizioDiRicerca();
// Stores the service's settings and applies them when they changed (or the service is not in the
// state they ask for); empty, or why the service could not start.
QString SalvaServizioDiRicerca(const ImpostazioniServizio &nuove);
// One line for the options: where the service answers, or that it is off.
QString StatoServizioDiRicerca();

} // namespace vel
