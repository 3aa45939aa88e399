/*
 * Builds the table of window openers from the real functions and keeps one shared instance,
 * created on first use, which callers read and tests may change.
 */
#include "records/gui/Apertura.h"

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
    a.StampaReport = [](std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, int destinazione) {
        // Prints through this entry always pass LimiteReportGriglia, so any data control printed
        // this way is capped at that many rows.
        StampaReport(std::move(sorgente), didascalia, destinazione, LimiteReportGriglia);
    };
    return a;
}

AperturaFinestre &aperturaFinestre()
{
    static AperturaFinestre tabella = aperturaPredefinita();
    return tabella;
}

} // namespace vel::gui
