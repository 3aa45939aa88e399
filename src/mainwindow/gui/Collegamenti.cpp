/*
 * Fills the table of functions the main window calls to reach the other windows, and holds the one
 * table the program uses. collegamentiPredefiniti builds a fresh table on every call, each entry
 * pointing at a window's function or at one of the two local helpers. collegamenti returns a
 * single static copy built from it on first use, which callers may change in place, so any code
 * calling through collegamenti() sees a replaced entry.
 */
#include "mainwindow/gui/Collegamenti.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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
#include "platform/Messaggi.h"
#include "qsobook/gui/LogAdifGui.h"
#include "qsobook/gui/frmOMInQSO.h"
#include "records/Dettaglio.h"
#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"
#include "records/gui/frmEtichette.h"
#include "search/gui/Selezione.h"
#include "search/gui/frmAdvSearch.h"
#include "startup/Modulo1.h"
#include "stats/gui/frmStatistiche.h"
#include "stats/gui/frmStatistichePart.h"
#include "update/Scompatta.h"
#include "update/gui/frmAggiornaDB.h"

namespace vel::gui {
namespace {

// The data-management insertion: a new record in "Maschera di inserimento", on a set of its own
// opened from rsSelezione as it is now (the next search may replace it).
void ApriMascheraInserimento()
{
    // Copying the shared pointer keeps the set alive for this call even if rsSelezione is
    // reassigned meanwhile; with no open set nothing happens.
    const std::shared_ptr<Recordset> rs = rsSelezione;
    if (rs && rs->isOpen())
        ApriDettaglioNuovo(*rs, QStringLiteral("Maschera di inserimento"), AttivitaDettaglio);
}

// Address labels of the rows of the active child window: a results grid or the QSO book.
void EtichetteFinestraAttiva()
{
    QWidget *attiva = nullptr;
    // With no main window or no active child, attiva stays null and the question below is asked.
    if (frmMain *m = finestraPrincipale())
        if (QMdiSubWindow *sotto = m->mdiArea()->currentSubWindow())
            attiva = sotto->widget();
    if (auto *griglia = qobject_cast<frmDataGrid *>(attiva)) {
        StampaEtichette(griglia->sorgente(), griglia->didascalia());
    } else if (auto *libro = qobject_cast<frmOMInQSO *>(attiva)) {
        StampaEtichette(libro->sorgente(), libro->windowTitle());
    } else if (MsgBox(QStringLiteral("Le etichette si stampano dai nominativi di una griglia di risultati o del book "
                                     "dei QSO (apri prima una di queste finestre), oppure dalle stazioni di un log ADIF.")
                          + QLatin1Char('\r') + QStringLiteral("Stampare le etichette di un log ADIF?"),
                      vbYesNo | vbQuestion)
               == vbYes) {
        // Called through the table, so a replaced EtichetteLogAdif entry is the one run.
        collegamenti().EtichetteLogAdif();
    }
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
    // The lambda calls ApriOMInQSO with no arguments, matching the entry's void() signature.
    c.ApriOMInQSO = [] { ApriOMInQSO(); };
    c.StampaEtichette = EtichetteFinestraAttiva;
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
    // The cast picks the RidisegnaSfondo that takes no parameters, the form a void() entry can
    // hold.
    c.RidisegnaSfondo = static_cast<void (*)()>(RidisegnaSfondo);
    c.AdattaSfondo = AdattaSfondo;
    c.MostraSceltaSfondi = MostraSceltaSfondi;
    c.CreaLogo = CreaLogo;
    c.CreaI0QQQ = CreaI0QQQ;
    c.MostraCalendario = MostraCalendario;
    c.MostraFusiOrari = MostraFusiOrari;
    c.CompletaLogAdif = CompletaLogAdif;
    c.EtichetteLogAdif = EtichetteLogAdif;
    c.SfondoInFondo = SfondoInFondo;
    return c;
}

Collegamenti &collegamenti()
{
    // Built on the first call and kept for the program's life; changes made through the returned
    // reference last until replaced, and collegamentiPredefiniti gives a fresh copy to restore
    // from.
    static Collegamenti tabella = collegamentiPredefiniti();
    return tabella;
}

} // namespace vel::gui
