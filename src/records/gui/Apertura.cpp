#include "records/gui/Apertura.h"

namespace vel::gui {
namespace {

// ---- placeholders of the windows still to come --------------------------------------------
void GrigliaInAttesa(const QueryParametrica &, const QString &) {}                             // frmDataGrid
void DettaglioInAttesa(std::shared_ptr<SorgenteDati>, const QString &, const QString &) {}     // frmDettaglio

} // namespace

AperturaFinestre aperturaPredefinita()
{
    AperturaFinestre a;
    a.ApriGriglia = GrigliaInAttesa;
    a.ApriDettaglio = DettaglioInAttesa;
    return a;
}

AperturaFinestre &aperturaFinestre()
{
    static AperturaFinestre tabella = aperturaPredefinita();
    return tabella;
}

} // namespace vel::gui
