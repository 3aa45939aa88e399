#include "mainwindow/gui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <dlfcn.h>

#include "appearance/Sfondi.h"
#include "mainwindow/Animazione.h"
#include "mainwindow/gui/Collegamenti.h"
#include "appearance/gui/Immagini.h"
#include "platform/Formato.h"
#include "platform/Impostazioni.h"
#include "platform/Messaggi.h"
#include "platform/gui/AreaFinestre.h"
#include "platform/gui/PopupMenu.h"
#include "records/gui/AperturaRecord.h"
#include "service/ServizioInSottofondo.h"
#include "records/gui/frmDettaglio.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

frmMain *g_main = nullptr;

void fineNormale()
{
    // Leave the running event loop, and the one still to start if there is none yet.
    QCoreApplication::exit(0);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

std::function<void()> &fineProgramma()
{
    static std::function<void()> fine = fineNormale;
    return fine;
}

// Engine errors of this window's own work are reported and the window goes on.
void segnalaErrore(const DbError &e)
{
    MsgBox(QStringLiteral("Errore: ") + QString::number(e.codice()) + QLatin1Char(' ') + e.descrizione(),
           vbCritical);
}

// Caps-lock and num-lock lights of an X11 display, read through Xkb when the library is there.
bool luciTastiera(bool &caps, bool &num)
{
#if QT_CONFIG(xcb)
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return false;
    using Funzione = int (*)(Display *, unsigned int, unsigned int *);
    static Funzione leggi = [] {
        void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib)
            lib = dlopen("libX11.so.6", RTLD_LAZY);
        return lib ? reinterpret_cast<Funzione>(dlsym(lib, "XkbGetIndicatorState")) : nullptr;
    }();
    if (!leggi)
        return false;
    unsigned int stato = 0;
    constexpr unsigned int XkbUseCoreKbd = 0x0100;
    if (leggi(x11->display(), XkbUseCoreKbd, &stato) != 0)
        return false;
    caps = stato & 0x1;
    num = stato & 0x2;
    return true;
#else
    Q_UNUSED(caps);
    Q_UNUSED(num);
    return false;
#endif
}

struct Pulsante {
    const char *chiave;
    const char *suggerimento;
};

// The toolbar in order; a null key is a separator.
const Pulsante Pulsanti[] = {
    {"New", "Nuovo"}, {"Open", "Apri"}, {"Save", "Salva"}, {nullptr, nullptr},
    {"Print", "Stampa"}, {nullptr, nullptr},
    {"Cut", "Taglia"}, {"Copy", "Copia"}, {"Paste", "Incolla"}, {nullptr, nullptr},
    {"Bold", "Grassetto"}, {"Italic", "Corsivo"}, {"Underline", "Sottolineato"}, {nullptr, nullptr},
    {"Left", "Giustificato a sinistra"}, {"Center", "Centrato"}, {"Right", "Giustificato a destra"},
};

// The buttons that act on the current document window.
const char *const PulsantiDocumento[] = {"Save", "Print", "Bold", "Italic", "Underline", "Left", "Center", "Right"};

// Every document window with unsaved work is asked before the program ends, and every detail
// window writes the record typed into it; false when one of them keeps the program running.
// Once the archive is closed (after a compaction) the end can no longer be refused: the
// windows then only offer to save.
bool documentiChiusi(frmMain *m)
{
    if (!m)
        return true;
    const bool annullabile = dbArchivio().aperto();
    for (QMdiSubWindow *s : m->mdiArea()->subWindowList()) {
        if (auto *d = dynamic_cast<FinestraDocumento *>(s->widget()); d && !d->lasciaChiudere(annullabile))
            return false;
        if (auto *d = qobject_cast<frmDettaglio *>(s->widget()); d && annullabile && !d->lasciaChiudere())
            return false;
    }
    return true;
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

frmMain::frmMain()
{
    g_main = this;
    registraPrincipale(this);
    impostaApplicazioneInChiusura(false);
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    // child windows open inside what shows of the area, each minimized one with its own icon
    SorvegliaArea(m_mdi, [] {
        if (collegamenti().SfondoInFondo)
            collegamenti().SfondoInFondo();
    });
    setWindowTitle(TitoloApp);
    resize(daTwips(12000), daTwips(9000));
    // every window of the program carries its icon
    qApp->setWindowIcon(Immagini::istanza().iconaProgramma());

    creaMenuBar();
    creaBarraStrumenti();
    creaBarraStato();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10000);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);
    Timer2->start();

    m_orologio = new QTimer(this);
    m_orologio->setInterval(1000);
    connect(m_orologio, &QTimer::timeout, this, [this] {
        aggiornaOrologio();
        aggiornaTastiera();
    });
    m_orologio->start();
    aggiornaOrologio();
    luciTastiera(m_caps, m_num);
    aggiornaTastiera();

    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) {
        if (ora && !qobject_cast<QMenu *>(ora) && !qobject_cast<QMenuBar *>(ora))
            m_ultimoFocus = ora;
    });
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    // The child windows close after this window's own part is gone: no more button updates.
    disconnect(m_mdi, nullptr, this, nullptr);
    if (g_main == this) {
        g_main = nullptr;
        registraPrincipale(nullptr);
    }
}

void frmMain::creaMenuBar()
{
    QMenuBar *barra = menuBar();
    // The titles are bare actions that open our own pop-ups: keep the bar inside the window.
    barra->setNativeMenuBar(false);
    auto titolo = [&](const QString &testo, const char *nome, void (frmMain::*click)()) {
        QAction *a = barra->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        if (click)
            connect(a, &QAction::triggered, this, click);
        return a;
    };
    auto spazio = [&](int n, bool abilitato) {
        QAction *a = titolo(QStringLiteral("    "), nullptr, nullptr);
        a->setObjectName(QStringLiteral("Spazio%1").arg(n));
        a->setEnabled(abilitato);
    };
    mnufile = titolo(QStringLiteral("&File"), "mnufile", &frmMain::mnufile_Click);
    spazio(1, true);
    mnuedit = titolo(QStringLiteral("&Modifica"), "mnuedit", &frmMain::mnuedit_Click);
    spazio(2, false);
    ASearchFor = titolo(QStringLiteral("&Ricerca Per"), "ASearchFor", &frmMain::ASearchFor_Click);
    spazio(3, false);
    MenuGest = titolo(QStringLiteral("&Gestione dati"), "MenuGest", &frmMain::MenuGest_Click);
    spazio(4, false);
    MenuServizi = titolo(QStringLiteral("&Servizi"), "MenuServizi", &frmMain::MenuServizi_Click);
    spazio(5, false);
    mnuWindow = titolo(QStringLiteral("Fi&nestra"), "mnuWindow", &frmMain::mnuWindow_Click);
    spazio(6, true);
    mnuHelp = titolo(QStringLiteral("&?"), "mnuHelp", &frmMain::mnuHelp_Click);
}

void frmMain::creaBarraStrumenti()
{
    tbToolBar = new QToolBar(QStringLiteral("tbToolBar"), this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    tbToolBar->setIconSize(QSize(16, 16));
    tbToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    tbToolBar->setMinimumHeight(daTwips(420));
    addToolBar(Qt::TopToolBarArea, tbToolBar);
    for (const Pulsante &p : Pulsanti) {
        if (!p.chiave) {
            tbToolBar->addSeparator();
            continue;
        }
        const QString chiave = QLatin1String(p.chiave);
        QAction *a = tbToolBar->addAction(iconaBarra(chiave), QString::fromUtf8(p.suggerimento));
        a->setObjectName(chiave);
        a->setData(chiave);
        a->setToolTip(QString::fromUtf8(p.suggerimento));
        connect(a, &QAction::triggered, this, [this, chiave] { tbToolBar_ButtonClick(chiave); });
    }
    // The document buttons come alive while a document window is the current child.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMain::aggiornaPulsantiDocumento);
    aggiornaPulsantiDocumento();

    // The anchors of the pop-up menus: text-less labels at fixed places inside the toolbar.
    auto ancora = [&](const char *nome, int sinistra, int larghezza, int altezza) {
        auto *l = new QLabel(tbToolBar);
        l->setObjectName(QLatin1String(nome));
        l->setGeometry(daTwips(sinistra), 0, daTwips(larghezza), daTwips(altezza));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->show();
        return l;
    };
    lblFile = ancora("lblFile", 120, 735, 315);
    lblEdit = ancora("lblEdit", 960, 675, 315);
    lblRicercaPer = ancora("lblRicercaPer", 2220, 975, 315);
    lblGestDati = ancora("lblGestDati", 3660, 915, 315);
    lblServizi = ancora("lblServizi", 5100, 555, 315);
    lblFinestra = ancora("lblFinestra", 6180, 552, 312);
    lblHelp = ancora("lblHelp", 7140, 495, 315);
}

void frmMain::creaBarraStato()
{
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(sbStatusBar);
    for (int i = 1; i <= 7; ++i) {
        auto *p = new PannelloStato(i, sbStatusBar);
        connect(p, &PannelloStato::cliccato, this, &frmMain::sbStatusBar_PanelClick);
        if (i == 1) {
            p->setMinimumWidth(daTwips(500));
            p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            p->setText(QStringLiteral("  "));
            sbStatusBar->addWidget(p, 1);
        } else {
            sbStatusBar->addPermanentWidget(p);
        }
    }
    pannello(2)->setText(QStringLiteral("Unknow"));
    pannello(2)->setToolTip(QStringLiteral("Utente utilizzatore"));
    pannello(2)->setMinimumWidth(daTwips(1300));
    pannello(3)->setMinimumWidth(daTwips(1300));
    pannello(4)->setMinimumWidth(daTwips(1100));
    pannello(5)->setText(QStringLiteral("CAPS"));
    pannello(6)->setText(QStringLiteral("NUM"));
    pannello(7)->setText(QStringLiteral("INS"));
    for (int i = 5; i <= 7; ++i)
        pannello(i)->setMinimumWidth(daTwips(700));
}

void frmMain::posizionaAncore()
{
    // Each anchor lies under its menu title. The design places them for the classic menu
    // font; here they follow the titles as the current font lays them out.
    const std::pair<QLabel *, QAction *> coppie[] = {
        {lblFile, mnufile}, {lblEdit, mnuedit}, {lblRicercaPer, ASearchFor}, {lblGestDati, MenuGest},
        {lblServizi, MenuServizi}, {lblFinestra, mnuWindow}, {lblHelp, mnuHelp}};
    for (const auto &[ancora, titolo] : coppie) {
        const QRect r = menuBar()->actionGeometry(titolo);
        if (r.isValid() && r.width() > 0)
            ancora->setGeometry(r.left(), 0, r.width(), ancora->height());
    }
}

PannelloStato *frmMain::pannello(int numero) const
{
    return sbStatusBar ? sbStatusBar->findChild<PannelloStato *>(QStringLiteral("Panel%1").arg(numero))
                       : nullptr;
}

QAction *frmMain::pulsante(const QString &chiave) const
{
    return tbToolBar ? tbToolBar->findChild<QAction *>(chiave) : nullptr;
}

FinestraDocumento *frmMain::documentoAttivo() const
{
    QMdiSubWindow *s = m_mdi->currentSubWindow();
    return s ? dynamic_cast<FinestraDocumento *>(s->widget()) : nullptr;
}

void frmMain::aggiornaPulsantiDocumento()
{
    const bool documento = documentoAttivo() != nullptr;
    for (const char *chiave : PulsantiDocumento)
        pulsante(QLatin1String(chiave))->setEnabled(documento);
}

int frmMain::larghezzaInterna() const
{
    return inTwips(m_mdi->viewport()->width());
}

int frmMain::altezzaInterna() const
{
    return inTwips(m_mdi->viewport()->height());
}

void frmMain::impostaLogo(QWidget *logo)
{
    m_logo = logo;
    m_topLogo = logo ? inTwips(logo->y()) : 0;
}

void frmMain::aggiornaOrologio()
{
    const QDateTime ora = QDateTime::currentDateTime();
    pannello(3)->setText(ora.toString(QStringLiteral("dd/MM/yyyy")));
    pannello(4)->setText(ora.toString(QStringLiteral("HH:mm:ss")));
}

void frmMain::aggiornaTastiera()
{
    luciTastiera(m_caps, m_num);   // keeps the key-tracked states when no lights can be read
    pannello(5)->setEnabled(m_caps);
    pannello(6)->setEnabled(m_num);
    pannello(7)->setEnabled(m_ins);
}

bool frmMain::eventFilter(QObject *oggetto, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (!k->isAutoRepeat() && oggetto->isWindowType()) {
            // Each key reaches its native window once, before any widget: count toggles there.
            bool cambiato = true;
            switch (k->key()) {
            case Qt::Key_CapsLock: m_caps = !m_caps; break;
            case Qt::Key_NumLock: m_num = !m_num; break;
            case Qt::Key_Insert: m_ins = !m_ins; break;
            default: cambiato = false; break;
            }
            if (cambiato)
                QTimer::singleShot(0, this, &frmMain::aggiornaTastiera);
        }
    }
    return QMainWindow::eventFilter(oggetto, e);
}

// ---- load -----------------------------------------------------------------------------------

void frmMain::MDIForm_Load()
{
    QPointer<frmMain> io(this);
    Collegamenti &c = collegamenti();

    // 1
    HelpContextID = 100;
    PosizioneTitolo = 0;
    Timer1->start();

    // 2, 3: the background picture (a random one unless the stored one is kept and valid)
    const int sfondi = c.NumeroSfondi ? c.NumeroSfondi() : 0;
    if (sfondi > 0)
        ParSfondo = SfondoIniziale(ParSfondo, FlagSfondo, sfondi);
    // 4: stored, the row added if the archive has none
    if (dbArchivio().aperto()) {
        try {
            SalvaSfondo(ParSfondo);
        } catch (const DbError &e) {
            segnalaErrore(e);
        }
    }
    // 5
    c.MostraSfondoTiled();

    // 6: the pop-up menu object and every menu
    PopupMenu &menu = creaMenuPopup();
    menu.impostaImageList(nullptr);
    menu.impostaProprietario(this);
    menu.impostaOpzioneVisualizzazione(true);
    CreaMenu();

    // 7: the logo, centred at the top
    if (QWidget *logo = c.CreaLogo(this)) {
        logo->move((m_mdi->viewport()->width() - logo->width()) / 2, 0);
        logo->show();
        logo->raise();
        impostaLogo(logo);
    }
    // 8: the badge, bottom right
    if (QWidget *badge = c.CreaI0QQQ(this)) {
        m_i0qqq = badge;
        badge->move(m_mdi->viewport()->width() - badge->width(), m_mdi->viewport()->height() - badge->height());
        badge->show();
    }

    // 9: the current operator (refusing ends the program)
    RegistraUtente();
    if (!io || ApplicazioneInChiusura())
        return;
    // 10
    EseguiServizio(7, FlagMovLogo);
    // 11
    ScompattaAggiornamento();
}

// ---- timers ---------------------------------------------------------------------------------

// Runs from the event loop (also from the repaints of a long job that lets only repaints and
// timers through): it never runs an event pass of its own, which would hand the user's held-back
// clicks, keys and close requests to the windows in the middle of that job.
void frmMain::Timer1_Timer()
{
    PosizioneTitolo = ProssimaPosizioneTitolo(PosizioneTitolo, static_cast<int>(TitoloApp.size()));
    setWindowTitle(TitoloApp.left(PosizioneTitolo));
    if (m_logo) {
        if (daTwips(m_topLogo) != m_logo->y())
            m_topLogo = inTwips(m_logo->y());   // moved by someone else
        // The window's height with its frame and title bar, as the slide is measured.
        const int campo = CampoLogo(inTwips(frameGeometry().height()), inTwips(m_logo->height()),
                                    inTwips(sbStatusBar->height()));
        m_topLogo = ProssimoTopLogo(m_topLogo, campo);
        m_logo->move(m_logo->x(), daTwips(m_topLogo));
    }
}

void frmMain::Timer2_Timer()
{
    if (Timer1->isActive()) {
        Timer1->stop();
        setWindowTitle(TitoloApp);
        PosizioneTitolo = 0;
    } else {
        Timer1->start();
    }
}

// ---- services -------------------------------------------------------------------------------

void frmMain::EseguiServizio(qint32 indice, bool flag)
{
    switch (indice) {
    case 7:
        if (flag) {
            Timer2->stop();
            if (Timer1->isActive()) {
                Timer1->stop();
                setWindowTitle(TitoloApp);
                PosizioneTitolo = 0;
            }
            if (m_logo) {
                m_topLogo = TopLogoFermo(altezzaInterna(), inTwips(m_logo->height()));
                m_logo->move(m_logo->x(), daTwips(m_topLogo));
            }
        } else {
            // A timer already running keeps its count.
            if (!Timer1->isActive())
                Timer1->start();
            if (!Timer2->isActive())
                Timer2->start();
        }
        break;
    case 9:
        collegamenti().ApriBearingCalc();
        break;
    case 14:
        collegamenti().StampaEtichette();
        break;
    case 15:
        collegamenti().ApriOMInQSO();
        break;
    default:
        break;
    }
}

void frmMain::CambiaSfondo(int modo)
{
    Collegamenti &c = collegamenti();
    const int sfondi = c.NumeroSfondi ? c.NumeroSfondi() : 0;
    switch (modo) {
    case 0:
        if (sfondi > 0)
            ParSfondo = SfondoSuccessivo(ParSfondo, sfondi);
        break;
    case 1:
        if (sfondi > 0)
            ParSfondo = SfondoCasuale(sfondi);
        break;
    case 2:
        c.MostraSceltaSfondi();
        break;
    default:
        return;
    }
    c.RidisegnaSfondo();
}

void frmMain::CercaPer(int indice) { collegamenti().CercaPer(indice); }
void frmMain::RegistraUtente() { collegamenti().RegistraUtente(); }
void frmMain::VisualizzaOMperNOMINATIVO() { collegamenti().VisualizzaOMperNOMINATIVO(); }
void frmMain::ScompattaAggiornamento() { collegamenti().ScompattaAggiornamento(); }
void frmMain::NuovoDocumento() { collegamenti().NuovoDocumento(); }

// ---- status bar and toolbar -------------------------------------------------------------------

void frmMain::sbStatusBar_PanelClick(int numero)
{
    switch (numero) {
    case 2:
        if (pannello(2)->text() != QLatin1String("Unknow"))
            VisualizzaOMperNOMINATIVO();
        break;
    case 3:
        collegamenti().MostraCalendario();
        break;
    case 4:
        collegamenti().MostraFusiOrari();
        break;
    default:
        break;
    }
}

void frmMain::tbToolBar_ButtonClick(const QString &chiave)
{
    if (chiave == QLatin1String("New"))
        NuovoDocumento();
    else if (chiave == QLatin1String("Open"))
        ApriFile();
    else if (chiave == QLatin1String("Cut"))
        TagliaSelezione();
    else if (chiave == QLatin1String("Copy"))
        CopiaSelezione();
    else if (chiave == QLatin1String("Paste"))
        IncollaSelezione();
    else if (FinestraDocumento *d = documentoAttivo())
        for (const char *k : PulsantiDocumento)
            if (chiave == QLatin1String(k))
                d->comandoDocumento(chiave);
}

// ---- dialogs --------------------------------------------------------------------------------

void frmMain::ApriFile()
{
    QFileDialog::getOpenFileName(this, QStringLiteral("Apri"), QString(), QStringLiteral("Tutti i file (*.*)"));
}

void frmMain::SalvaConNome()
{
    QFileDialog::getSaveFileName(this, QStringLiteral("Salva con nome"), QString(),
                                 QStringLiteral("Tutti i file (*.*)"));
}

void frmMain::ImpostaPagina()
{
    QPrinter stampante;
    QPrintDialog dialogo(&stampante, this);
    dialogo.setWindowTitle(QStringLiteral("Stampa"));
    dialogo.exec();
}

// ---- window arrangement ---------------------------------------------------------------------

void frmMain::DisponiFinestre(int modo)
{
    switch (modo) {
    case 0:
        SovrapponiFinestre(m_mdi);
        break;
    case 1:   // one above the other, each as wide as the area
        AffiancaFinestre(m_mdi, Qt::Vertical);
        break;
    case 2:   // side by side, each as tall as the area
        AffiancaFinestre(m_mdi, Qt::Horizontal);
        break;
    case 3:   // minimized windows in rows from the bottom left
        DisponiIcone(m_mdi);
        break;
    default:
        return;
    }
    // the background stays under every child window, the icons included
    if (collegamenti().SfondoInFondo)
        collegamenti().SfondoInFondo();
}

// ---- size and state ---------------------------------------------------------------------------

void frmMain::MDIForm_Resize()
{
    if (isMinimized()) {
        EraRidotta = true;
        return;
    }
    // Panel 1 takes the width the others leave, never less than its minimum (the status bar's
    // stretch does the arithmetic).
    sbStatusBar->update();
    if (EraRidotta) {
        EraRidotta = false;
        return;
    }
    collegamenti().AdattaSfondo(QSize(larghezzaInterna(), altezzaInterna()));
}

void frmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    posizionaAncore();
    MDIForm_Resize();
}

void frmMain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    const auto prima = static_cast<QWindowStateChangeEvent *>(e)->oldState();
    // Minimizing, and the restore from minimized, come without a change of size.
    if (isMinimized() || (prima & Qt::WindowMinimized))
        MDIForm_Resize();
}

void frmMain::MDIForm_Unload()
{
    if (!ApplicazioneInChiusura())
        ChiudiApplicazione();
}

void frmMain::closeEvent(QCloseEvent *e)
{
    MDIForm_Unload();
    // A document window with unsaved work kept the program running.
    if (!ApplicazioneInChiusura()) {
        e->ignore();
        return;
    }
    e->accept();
}

// ---- the one main window ----------------------------------------------------------------------

frmMain *finestraPrincipale() { return g_main; }

void creaFinestraPrincipale()
{
    // the windows of one subsystem open another's through this table
    aperturaFinestre() = aperturaPredefinita();
    // the options store and apply the look-up service's settings through the service
    registraServizioNelleOpzioni();
    auto *m = new frmMain();
    // Shown first: the load opens child windows and waits on some of them.
    m->show();
    m->MDIForm_Load();
}

std::function<void()> impostaFineProgramma(std::function<void()> fine)
{
    std::function<void()> prima = std::move(fineProgramma());
    fineProgramma() = fine ? std::move(fine) : std::function<void()>(fineNormale);
    return prima;
}

void ChiudiApplicazione()
{
    if (!ApplicazioneInChiusura() && !documentiChiusi(g_main))
        return;
    impostaApplicazioneInChiusura(true);
    if (frmMain *m = g_main) {
        if (!m->isMinimized()) {
            auto s = impostazioni::apri();
            s->beginGroup(QStringLiteral("Settings"));
            const QRect r = m->frameGeometry();
            s->setValue(QStringLiteral("MainLeft"), QString::number(inTwips(r.x())));
            s->setValue(QStringLiteral("MainTop"), QString::number(inTwips(r.y())));
            s->setValue(QStringLiteral("MainWidth"), QString::number(inTwips(r.width())));
            s->setValue(QStringLiteral("MainHeight"), QString::number(inTwips(r.height())));
            s->endGroup();
            s->sync();
        }
        m->Timer1->stop();
        m->Timer2->stop();
        m->close();
    }
    fineProgramma()();
}

} // namespace vel::gui
