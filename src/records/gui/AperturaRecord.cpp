/*
 * Fills the opener table with the record windows: grids, detail windows on a data control, a new
 * detail window with an optional completion callback, and report printing capped at the grid
 * limit.
 */
#include "records/gui/AperturaRecord.h"

#include "records/StagingReport.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"

namespace vel::gui {

AperturaFinestre aperturaPredefinita()
{
    AperturaFinestre a;
    a.ApriGriglia = [](const QueryParametrica &query, const QString &descrizione) {
        ApriGrigliaQuery(query, descrizione);
    };
    a.ApriDettaglio = [](std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, const QString &attivita) {
        ApriDettaglioSu(std::move(sorgente), didascalia, attivita);
    };
    a.ApriDettaglioNuovo = [](const Recordset &rs, const QString &didascalia, const QString &attivita,
                              const QString &nominativo, std::function<void(bool)> alTermine) -> QObject * {
        frmDettaglio *finestra = ApriDettaglioNuovo(rs, didascalia, attivita, nominativo);
        // The callback is connected only when both the window and the callback exist; it runs on
        // the window's finished signal, with the window as context, so the connection ends when
        // the window is deleted.
        if (finestra && alTermine)
            QObject::connect(finestra, &frmDettaglio::finished, finestra, std::move(alTermine));
        return finestra;
    };
    a.StampaReport = [](std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, int destinazione) {
        StampaReport(std::move(sorgente), didascalia, destinazione, LimiteReportGriglia);
    };
    return a;
}

} // namespace vel::gui
