#include "search/gui/XInput.h"

#include "startup/Modulo1.h"

namespace vel::gui {

// Until the dialog exists every question is cancelled.
QString ChiediInput(const Domanda &domanda)
{
    RispostaInput = rispostaInputDiProva ? rispostaInputDiProva(domanda) : AnnullaRichiesta;
    return RispostaInput;
}

} // namespace vel::gui
