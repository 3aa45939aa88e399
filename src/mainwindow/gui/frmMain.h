#pragma once
// The MDI main window: bare menu titles that open the shared pop-up menus, toolbar, status
// bar, title and logo animation, clipboard and window-arrangement commands, help.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QMdiArea;
class QTimer;
class QToolBar;
class QStatusBar;
class QAction;

namespace vel::gui {

class PopupMenu;

// A child window holding a document: the toolbar's document buttons act on it while it is
// the current child, and the program asks it before ending.
class FinestraDocumento {
public:
    virtual ~FinestraDocumento() = default;
    // "Save", "Print", "Bold", "Italic", "Underline", "Left", "Center", "Right".
    virtual void comandoDocumento(const QString &chiave) = 0;
    // Offers to save unsaved work before the program ends; false (only when annullabile)
    // keeps the program running.
    virtual bool lasciaChiudere(bool annullabile) = 0;
};

// A status-bar panel that reports clicks.
class PannelloStato : public QLabel {
    Q_OBJECT
public:
    explicit PannelloStato(int numero, QWidget *genitore = nullptr);
    int numero() const { return m_numero; }

signals:
    void cliccato(int numero);

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    int m_numero;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;
    QMdiArea *mdiArea() const { return m_mdi; }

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
    void DisponiFinestre(int modo);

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
    PannelloStato *pannello(int numero) const;
    // The toolbar button with that key ("New" ... "Right").
    QAction *pulsante(const QString &chiave) const;
    // The current child window when it holds a document (null otherwise).
    FinestraDocumento *documentoAttivo() const;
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
// True once ChiudiApplicazione ran: long procedures stop at their next step.
bool ApplicazioneInChiusura();
// What "end the program" does (tests put a recorder here); returns the previous action.
std::function<void()> impostaFineProgramma(std::function<void()> fine);

// The menus of the main window, built into the shared pop-up menu object.
void CreaMenu();

// Help: the contents page of the HTML help, or empty when the program has none.
QString FileGuida();
void impostaFileGuida(const QString &percorso);

} // namespace vel::gui
