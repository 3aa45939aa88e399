#pragma once
// The functions the main window calls to reach the other windows of the program.
//
// Each entry starts at its real function where that window exists, and otherwise at a
// placeholder of Collegamenti.cpp that does nothing (or the least the main window needs).
// The windows still to come replace their placeholder; tests replace entries to watch the calls.
#include <QSize>
#include <functional>

class QWidget;

namespace vel::gui {

class frmMain;

struct Collegamenti {
    // ---- search and records --------------------------------------------------------------
    std::function<void(int)> CercaPer;                  // search by field or category list
    std::function<void()> MostraRicercaAvanzata;        // frmAdvSearch, not modal
    std::function<void()> ApriDettaglioInserimento;     // new frmDettaglio on rsSelezione, "Maschera di inserimento"
    // ---- current operator ----------------------------------------------------------------
    std::function<void()> RegistraUtente;
    std::function<void()> CambiaUtente;
    std::function<void()> VisualizzaOMperNOMINATIVO;
    // ---- services ------------------------------------------------------------------------
    std::function<void()> ApriBearingCalc;              // locator calculator
    std::function<void()> ApriOMInQSO;                  // QSO book
    std::function<void()> StampaEtichette;              // address labels of the active grid or QSO book
    std::function<void()> MostraStatistiche;            // frmStatistiche
    std::function<void()> MostraStatisticheCuriose;     // new frmStatistichePart + Inizializza
    std::function<void()> MostraOpzioni;                // frmOptions
    std::function<void()> MostraInformazioni;           // frmAbout, modal, owner the main window
    std::function<void()> NuovoDocumento;               // new frmeditor + Inizializza
    // ---- update and compaction --------------------------------------------------------------
    std::function<void()> ApriAggiornaDB;
    std::function<bool()> CompattaDatabase;             // true: the program must end
    std::function<void()> ScompattaAggiornamento;
    // ---- backgrounds and logo ----------------------------------------------------------------
    std::function<int()> NumeroSfondi;                  // background pictures of frmSfondoTiled
    std::function<void()> MostraSfondoTiled;            // the background window
    std::function<void()> RidisegnaSfondo;              // repaint picture ParSfondo
    std::function<void(QSize)> AdattaSfondo;            // background window takes the inner size (twips)
    std::function<void()> MostraSceltaSfondi;           // frm_sfondi, not modal
    std::function<QWidget *(frmMain *)> CreaLogo;       // frmLogo (null: none)
    std::function<QWidget *(frmMain *)> CreaI0QQQ;      // frmI0QQQ (null: none)
    // ---- status bar -----------------------------------------------------------------------
    std::function<void()> MostraCalendario;             // frmCalendario
    std::function<void()> MostraFusiOrari;              // time-zone menu and clock
    // ---- a logger's ADIF log -----------------------------------------------------------------
    std::function<void()> CompletaLogAdif;              // the log completed from the callbook
    std::function<void()> EtichetteLogAdif;             // address or QSL labels of the log's stations
    // ---- child windows ------------------------------------------------------------------------
    std::function<void()> SfondoInFondo;                // the background window under all the others
};

// The table in use.
Collegamenti &collegamenti();
// The table as the program starts (real functions and placeholders).
Collegamenti collegamentiPredefiniti();

} // namespace vel::gui
