// The pop-up menus of the main window: build, click protocol and the action of every item.
#include <QFile>
#include <QStatusBar>
#include <QToolBar>

#include "mainwindow/ModelloMenu.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/frmGuida.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "platform/gui/PopupMenu.h"
#include "startup/Modulo1.h"
#include "appearance/gui/Immagini.h"

// The help pages are resources of the window library: register them before the first use.
static void registraRisorse()
{
    // Q_INIT_RESOURCE registers the resource set named velmorin, so that ":/help/..." paths
    // resolve; fileGuida calls it before it tests for the help index.
    Q_INIT_RESOURCE(velmorin);
}

namespace vel::gui {
namespace {

// The help path is a function-local static, tested and set once, on the first call. It is the
// resource index when that resource exists and empty otherwise. It is returned by reference, so
// impostaFileGuida can overwrite the value that FileGuida reads.
QString &fileGuida()
{
    registraRisorse();
    static QString f = QFile::exists(QStringLiteral(":/help/index.html")) ? QStringLiteral(":/help/index.html")
                                                                            : QString();
    return f;
}

} // namespace

// Every model from ModelliMenu is built in turn inside the one popup object: it is emptied, filled
// with its items and stored under the model's key. clickMenu later restores each menu by that key.
// Nothing happens while menuPopup() is still null.
void CreaMenu()
{
    PopupMenu *menu = menuPopup();
    if (!menu)
        return;
    for (const ModelloMenu &m : ModelliMenu(FlagMovLogo)) {
        menu->svuota();
        for (const VoceModello &v : m.voci)
            menu->aggiungiVoce(v.didascalia, QString(), v.dati, v.genitore, v.icona, v.spuntata, true, v.chiave);
        menu->memorizza(m.chiave);
    }
}

// Each menu title passes its menu key and the anchor label under it; clickMenu opens the popup at
// that label's position.
void frmMain::mnufile_Click() { clickMenu(vel::MenuFile, lblFile); }
void frmMain::mnuedit_Click() { clickMenu(vel::MenuEdit, lblEdit); }
void frmMain::ASearchFor_Click() { clickMenu(vel::MainSearchFor, lblRicercaPer); }
void frmMain::MenuGest_Click() { clickMenu(vel::GestDati, lblGestDati); }
void frmMain::MenuServizi_Click() { clickMenu(vel::MenuServizi, lblServizi); }
void frmMain::mnuWindow_Click() { clickMenu(vel::Finestra, lblFinestra); }
void frmMain::mnuHelp_Click() { clickMenu(vel::MenuHelp, lblHelp); }

// The anchors are realigned to the menu titles before the stored menu is restored, so the popup
// opens under the title that was clicked. The image list comes from the model's imageList1 flag.
// Items are numbered from 1, and mostra returns 0 when nothing was chosen, so step 3 runs no
// action in that case.
void frmMain::clickMenu(const QString &chiave, QLabel *ancora)
{
    PopupMenu *menu = menuPopup();
    if (!menu)
        return;
    posizionaAncore();
    // 1: the stored menu with its icons and background
    menu->ripristina(chiave);
    const ModelloMenu modello = ModelloDi(chiave, FlagMovLogo);
    Immagini &negozio = Immagini::istanza();
    menu->impostaImageList(modello.imageList1 ? &negozio.ImageList1() : &negozio.ilsIcons16());
    menu->impostaSfondo(negozio.picBackground(modello.sfondo));
    // 2
    const int indice = menu->mostra(inTwips(ancora->x()), inTwips(ancora->y()));
    // 3
    if (indice == 0)
        return;
    // 4: the last choice stays marked
    const int n = menu->numeroVoci();
    // In the Edit menu only items 1..n-2 are cleared and toggled; the last two keep their check
    // marks. For example, with n = 5 items 1-3 are cleared, and choosing item 4 highlights it
    // without touching its check, which segnaleCambioBarra then reads.
    if (chiave == vel::MenuEdit) {
        for (int i = 1; i <= n - 2; ++i) {
            menu->impostaEvidenziata(i, false);
            menu->impostaSpuntata(i, false);
        }
        menu->impostaEvidenziata(indice, true);
        if (indice <= n - 2)
            menu->impostaSpuntata(indice, !menu->spuntata(indice));
    } else {
        // In every other menu all items are cleared before the chosen one is marked, so exactly
        // one item stays highlighted.
        for (int i = 1; i <= n; ++i) {
            menu->impostaEvidenziata(i, false);
            menu->impostaSpuntata(i, false);
        }
        const QString c = menu->didascalia(indice);
        // The loop has just cleared the chosen item, so the toggle always sets its check. The two
        // GestDati heading captions are the only items left unmarked.
        const bool testata = chiave == vel::GestDati && (c == TestataAggiorna || c == TestataCancella);
        if (!testata) {
            menu->impostaEvidenziata(indice, true);
            menu->impostaSpuntata(indice, !menu->spuntata(indice));
        }
    }
    // The marks are stored under the menu's key, so the next ripristina of this menu shows them.
    menu->memorizza(chiave);
    // 5
    agisci(chiave, indice);
}

// The item's check mirrors the bar's visibility. A checked item hides the bar and loses its check;
// an unchecked one shows the bar and gains it. The result is stored under the Edit menu's key.
void frmMain::segnaleCambioBarra(int indice, QWidget *barra)
{
    PopupMenu *menu = menuPopup();
    if (menu->spuntata(indice)) {
        barra->hide();
        menu->impostaSpuntata(indice, false);
    } else {
        barra->show();
        menu->impostaSpuntata(indice, true);
    }
    menu->memorizza(vel::MenuEdit);
}

// AzioneDi maps the key, the index and the caption to an action. The caption is read from the
// popup, which still holds this menu's items. Most cases hand the work to Collegamenti or to
// another frmMain method.
void frmMain::agisci(const QString &chiave, int indice)
{
    PopupMenu *menu = menuPopup();
    Collegamenti &c = collegamenti();
    const AzioneMenu a = AzioneDi(chiave, indice, menu->didascalia(indice));
    switch (a.tipo) {
    case TipoAzione::Nessuna:
        break;
    case TipoAzione::CercaPer:
        // AttivitaDettaglio is set first so it is already in place while CercaPer runs.
        AttivitaDettaglio = a.attivita;
        CercaPer(a.argomento);
        break;
    case TipoAzione::RicercaAvanzata:
        c.MostraRicercaAvanzata();
        break;
    case TipoAzione::Inserimento:
        inserimento();
        break;
    case TipoAzione::CambiaUtente:
        c.CambiaUtente();
        break;
    case TipoAzione::AggiornaDatabase:
        c.ApriAggiornaDB();
        break;
    case TipoAzione::CompattaDatabase:
        // The program ends only when the compaction reports true.
        if (c.CompattaDatabase())
            ChiudiApplicazione();
        break;
    case TipoAzione::NuovoDocumento:
        NuovoDocumento();
        break;
    case TipoAzione::ApriFile:
        ApriFile();
        break;
    case TipoAzione::SalvaConNome:
        SalvaConNome();
        break;
    case TipoAzione::ImpostaPagina:
        ImpostaPagina();
        break;
    case TipoAzione::Esci:
        ChiudiApplicazione();
        break;
    case TipoAzione::Taglia:
        TagliaSelezione();
        break;
    case TipoAzione::Copia:
        CopiaSelezione();
        break;
    case TipoAzione::Incolla:
        IncollaSelezione();
        break;
    case TipoAzione::BarraStrumenti:
        segnaleCambioBarra(indice, tbToolBar);
        break;
    case TipoAzione::BarraStato:
        segnaleCambioBarra(indice, sbStatusBar);
        break;
    case TipoAzione::Disponi:
        DisponiFinestre(a.argomento);
        break;
    case TipoAzione::Sommario:
        MostraSommarioGuida();
        break;
    case TipoAzione::CercaArgomento:
        CercaArgomentoGuida();
        break;
    case TipoAzione::Informazioni:
        c.MostraInformazioni();
        break;
    case TipoAzione::CambiaSfondo:
        CambiaSfondo(a.argomento);
        break;
    // An argument of 1 stops the logo. The item's caption becomes the opposite command and is
    // stored, then service 7 stops the timers and parks the logo, or restarts them.
    case TipoAzione::MovimentoLogo: {
        const bool ferma = a.argomento == 1;
        menu->sostituisciVoce(indice, ferma ? RiattivaMovimentoLogo : DisattivaMovimentoLogo, std::nullopt,
                              std::nullopt, std::nullopt, true, true);
        menu->memorizza(chiave);
        EseguiServizio(7, ferma);
        break;
    }
    case TipoAzione::EseguiServizio:
        EseguiServizio(a.argomento, false);
        break;
    case TipoAzione::Statistiche:
        c.MostraStatistiche();
        break;
    case TipoAzione::StatisticheCuriose:
        c.MostraStatisticheCuriose();
        break;
    case TipoAzione::Opzioni:
        c.MostraOpzioni();
        break;
    case TipoAzione::CompletaLogAdif:
        c.CompletaLogAdif();
        break;
    case TipoAzione::EtichetteLogAdif:
        c.EtichetteLogAdif();
        break;
    }
}

// The query selects the VELMORIN columns filtered on a constant EMAIL value. The recordset is kept
// in rsSelezione and moved to its last row when any row came back. On a DbError the code and
// description are shown and no insertion window opens.
void frmMain::inserimento()
{
    try {
        rsSelezione = dbArchivio().apriRecordset(QStringLiteral(
            "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, "
            "VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, "
            "VELMORIN.EMAIL From VELMORIN WHERE EMAIL = 'KASDFHKFDGHKHKH';"));
        AttivitaDettaglio = QStringLiteral("Inserisci");
        if (!rsSelezione->eof())
            rsSelezione->moveLast();
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("Errore: ") + QString::number(e.codice()) + QLatin1Char(' ') + e.descrizione(),
               vbCritical);
        return;
    }
    collegamenti().ApriDettaglioInserimento();
}

// ---- help -----------------------------------------------------------------------------------

QString FileGuida() { return fileGuida(); }
// Replaces the path that FileGuida returns; an empty path makes both help commands show the "no
// help file" message.
void impostaFileGuida(const QString &percorso) { fileGuida() = percorso; }

namespace {

// Returns true only when a path is set and that file exists; QFile::exists also accepts ":/"
// resource paths. A missing path gets an information box titled like the window, and a missing
// file gets a plain message.
bool guidaDisponibile(QWidget *finestra)
{
    if (FileGuida().isEmpty()) {
        MsgBox(QStringLiteral("Impossibile visualizzare il sommario della Guida. A questo progetto non è "
                              "associato un file della Guida."),
               vbInformation, finestra->windowTitle());
        return false;
    }
    if (!QFile::exists(FileGuida())) {
        MsgBox(QStringLiteral("Impossibile aprire il file della Guida ") + FileGuida());
        return false;
    }
    return true;
}

} // namespace

// frmGuida::apri reuses the open help window for the same contents file and switches it to the
// contents tab.
void frmMain::MostraSommarioGuida()
{
    if (guidaDisponibile(this))
        frmGuida::apri(FileGuida(), frmGuida::Sommario);
}

// Same as the contents command, but the window opens on the search tab with the focus in the
// search field.
void frmMain::CercaArgomentoGuida()
{
    if (guidaDisponibile(this))
        frmGuida::apri(FileGuida(), frmGuida::Cerca);
}

} // namespace vel::gui
