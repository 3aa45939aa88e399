#pragma once
// The current operator: registration at start and after "Cambia utente", status panel 2, and
// his own record in the detail window.
//
// A registration that needs the detail window goes on when that window is finished; until
// then "Cambia utente" is disabled, and nothing resumes once the program is ending.
namespace vel::gui {

void RegistraUtente();
void CambiaUtente();
void VisualizzaOMperNOMINATIVO();
// A registration waits for its detail window.
bool RegistrazioneInCorso();

} // namespace vel::gui
