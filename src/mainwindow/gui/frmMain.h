#pragma once
// The MDI main window: bare menu titles that open the shared pop-up menus, toolbar, status
// bar, title and logo animation, clipboard and window-arrangement commands, help.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/gui/FinestraPrincipale.h"

class QMdiArea;
class QTimer;
class QToolBar;
class QStatusBar;
class QAction;

namespace vel::gui {

class PopupMenu;

class frmMain : public QMainWindow, public FinestraPrincipale {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;
    QWidget *finestra() override { return this; }
    QMdiArea *mdiArea() const override { return m_mdi; }

    // ---- events ----------------------------------------------------------------------------
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_Unload();
    void Timer1_Timer();
    void Timer2_Timer();
    void sbStatusBar_PanelClick(int pannello);
    void tbToolBar_ButtonClick(const QString &chiave);
    // menu titles
    void mnufile_Click();
    void mnuedit_Click();
    void ASearchFor_Click();
    void MenuGest_Click();
    void MenuServizi_Click();
    void mnuWindow_Click();
    void mnuHelp_Click();

    // ---- procedures used by the menus and the other windows ---------------------------------
    void CercaPer(int indice);
    void RegistraUtente();
    void VisualizzaOMperNOMINATIVO();
    void ScompattaAggiornamento();
    // 7: logo movement stop (true) / run (false); 9: locator calculator; 14: address labels;
    // 15: QSO book.
    void EseguiServizio(qint32 indice, bool flag);
    // 0 next background, 1 random background, 2 the background chooser.
    void CambiaSfondo(int modo);
    void MostraSommarioGuida();
    void CercaArgomentoGuida();
    void CopiaSelezione();
    void TagliaSelezione();
    void IncollaSelezione();
    void ApriFile();
    void SalvaConNome();
    void ImpostaPagina();
    void NuovoDocumento();
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange the minimized windows' icons.
    void DisponiFinestre(int modo) override;

    // ---- controls and form values -------------------------------------------------------------
    QToolBar *tbToolBar = nullptr;
    QStatusBar *sbStatusBar = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    // menu anchors inside the toolbar
    QLabel *lblFile = nullptr, *lblEdit = nullptr, *lblRicercaPer = nullptr, *lblGestDati = nullptr,
           *lblServizi = nullptr, *lblFinestra = nullptr, *lblHelp = nullptr;
    // menu bar titles
    QAction *mnufile = nullptr, *mnuedit = nullptr, *ASearchFor = nullptr, *MenuGest = nullptr,
            *MenuServizi = nullptr, *mnuWindow = nullptr, *mnuHelp = nullptr;
    int PosizioneTitolo = 0;
    bool EraRidotta = false;
    int HelpContextID = 0;

    // Status panel 1..7 (null outside).
    PannelloStato *pannello(int numero) const override;
    // The toolbar button with that key ("New" ... "Right").
    QAction *pulsante(const QString &chiave) const;
    // The current child window when it holds a document (null otherwise).
    FinestraDocumento *documentoAttivo() const override;
    // The shaped logo windows placed by the load (may be null).
    QWidget *frmLogo() const { return m_logo; }
    QWidget *frmI0QQQ() const { return m_i0qqq; }
    void impostaLogo(QWidget *logo);
    // Inner area (the MDI client) in twips.
    int larghezzaInterna() const;
    int altezzaInterna() const;
    // Help context of the window.
    int helpContextId() const { return HelpContextID; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *e) override;

private:
    void creaMenuBar();
    void creaBarraStrumenti();
    void creaBarraStato();
    void posizionaAncore();
    void aggiornaOrologio();
    void aggiornaTastiera();
    // The click protocol of a menu title: restore, show at the anchor, mark, store, act.
    void clickMenu(const QString &chiave, QLabel *ancora);
    void agisci(const QString &menu, int indice);
    void inserimento();
    void segnaleCambioBarra(int indice, QWidget *barra);
    void aggiornaPulsantiDocumento();
    QWidget *controlloAttivo() const;

    QMdiArea *m_mdi = nullptr;
    QPointer<QWidget> m_logo;
    QPointer<QWidget> m_i0qqq;
    int m_topLogo = 0;                  // twips, kept to slide by fractions of a pixel
    QTimer *m_orologio = nullptr;       // date and time panels
    QPointer<QWidget> m_ultimoFocus;
    bool m_caps = false, m_num = false, m_ins = true;
};

// The one main window (null before the splash hands over and after it is gone).
frmMain *finestraPrincipale();
// Creates, shows and loads the main window (the splash's OK).
void creaFinestraPrincipale();
// Every exit goes through here: document windows with unsaved work are asked first (and may
// keep the program running), then the position is saved unless minimized, timers stop, it ends.
void ChiudiApplicazione();
// What "end the program" does (tests put a recorder here); returns the previous action.
std::function<void()> impostaFineProgramma(std::function<void()> fine);

// The menus of the main window, built into the shared pop-up menu object.
void CreaMenu();

// Help: the contents page of the HTML help, or empty when the program has none.
QString FileGuida();
void impostaFileGuida(const QString &percorso);

} // namespace vel::gui
