#include "mainwindow/gui/Collegamenti.h"

#include "appearance/gui/FinestreSagomate.h"
#include "appearance/gui/Orologio.h"
#include "appearance/gui/frmAbout.h"
#include "appearance/gui/frmOptions.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "appearance/gui/frm_sfondi.h"
#include "editor/gui/frmeditor.h"
#include "geo/gui/frmBearingCalc.h"
#include "mainwindow/gui/Operatore.h"
#include "mainwindow/gui/frmMain.h"
#include "records/Dettaglio.h"
#include "records/gui/frmDettaglio.h"
#include "search/gui/Selezione.h"
#include "search/gui/frmAdvSearch.h"
#include "startup/Modulo1.h"
#include "stats/gui/frmStatistiche.h"
#include "stats/gui/frmStatistichePart.h"
#include "update/Scompatta.h"
#include "update/gui/frmAggiornaDB.h"

namespace vel::gui {
namespace {

// ---- placeholders of the windows still to come -----------------------------------------------
// Each does nothing yet; the window that takes its place is named beside it.

void OMInQSOInAttesa() {}                     // frmOMInQSO

// The data-management insertion: a new record in "Maschera di inserimento", on a set of its own
// opened from rsSelezione as it is now (the next search may replace it).
void ApriMascheraInserimento()
{
    const std::shared_ptr<Recordset> rs = rsSelezione;
    if (rs && rs->isOpen())
        ApriDettaglioNuovo(*rs, QStringLiteral("Maschera di inserimento"), AttivitaDettaglio);
}

} // namespace

Collegamenti collegamentiPredefiniti()
{
    Collegamenti c;
    c.CercaPer = vel::gui::CercaPer;
    c.MostraRicercaAvanzata = MostraRicercaAvanzata;
    c.ApriDettaglioInserimento = ApriMascheraInserimento;
    c.RegistraUtente = vel::gui::RegistraUtente;
    c.CambiaUtente = vel::gui::CambiaUtente;
    c.VisualizzaOMperNOMINATIVO = vel::gui::VisualizzaOMperNOMINATIVO;
    c.ApriBearingCalc = ApriBearingCalc;
    c.ApriOMInQSO = OMInQSOInAttesa;
    c.MostraStatistiche = vel::gui::MostraStatistiche;
    c.MostraStatisticheCuriose = vel::gui::MostraStatisticheCuriose;
    c.MostraOpzioni = MostraOpzioni;
    c.MostraInformazioni = MostraInformazioni;
    c.NuovoDocumento = [] { ApriEditor(); };
    c.ApriAggiornaDB = ApriAggiornaDB;
    c.CompattaDatabase = vel::CompattaDatabase;
    c.ScompattaAggiornamento = vel::ScompattaAggiornamento;
    c.NumeroSfondi = NumeroSfondiTiled;
    c.MostraSfondoTiled = MostraSfondoTiled;
    c.RidisegnaSfondo = static_cast<void (*)()>(RidisegnaSfondo);
    c.AdattaSfondo = AdattaSfondo;
    c.MostraSceltaSfondi = MostraSceltaSfondi;
    c.CreaLogo = CreaLogo;
    c.CreaI0QQQ = CreaI0QQQ;
    c.MostraCalendario = MostraCalendario;
    c.MostraFusiOrari = MostraFusiOrari;
    return c;
}

Collegamenti &collegamenti()
{
    static Collegamenti tabella = collegamentiPredefiniti();
    return tabella;
}

} // namespace vel::gui
