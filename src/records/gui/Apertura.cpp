#include "records/gui/Apertura.h"

#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"

namespace vel::gui {
namespace {

// ---- placeholder of the printing still to come ----------------------------------------------
void StampaInAttesa(std::shared_ptr<SorgenteDati>, const QString &, int) {}   // StampaReport

} // namespace

AperturaFinestre aperturaPredefinita()
{
    AperturaFinestre a;
    a.ApriGriglia = [](const QueryParametrica &query, const QString &descrizione) {
        ApriGrigliaQuery(query, descrizione);
    };
    a.ApriDettaglio = [](std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, const QString &attivita) {
        ApriDettaglioSu(std::move(sorgente), didascalia, attivita);
    };
    a.StampaReport = StampaInAttesa;
    return a;
}

AperturaFinestre &aperturaFinestre()
{
    static AperturaFinestre tabella = aperturaPredefinita();
    return tabella;
}

} // namespace vel::gui
