// Appearance windows: the background window and its chooser, the shaped logo, badge and
// about window, the clocks and the calendar of the status bar, the options; and the drawn
// pictures they show. The child windows in the area: each opens wholly inside what shows of it,
// each minimized one has an icon of its own above the background, the windows of a fixed shape
// keep their size when the windows are arranged.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "appearance/DIBSection.h"
#include "appearance/Opzioni.h"
#include "appearance/FusiOrari.h"
#include "appearance/Sfondi.h"
#include "appearance/gui/FinestreSagomate.h"
#include "appearance/gui/Immagini.h"
#include "appearance/gui/Orologio.h"
#include "appearance/gui/PulsanteFaccia.h"
#include "appearance/gui/frmAbout.h"
#include "appearance/gui/frmOptions.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "appearance/gui/frm_sfondi.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/Formato.h"
#include "service/ServizioInSottofondo.h"
#include "startup/Modulo1.h"
#include "appearance/ImpostazioniServizio.h"
#include "platform/gui/AreaFinestre.h"
#include "platform/gui/MultiControl.h"
#include "records/gui/FinestraFiglia.h"
#include "startup/Modulo1.h"
#include "stats/gui/frmStatistiche.h"
#include "stats/gui/frmStatistichePart.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

// Reads the value stored for a parameter, so a test can check what the code under test wrote. The
// match ignores case and surrounding spaces, which is why callers pass upper-case names such as
// "SFONDO".
QString parametro(const QString &nome)
{
    return dbArchivio()
        .valore(QStringLiteral("SELECT ValoreParam FROM Parametri WHERE upper(trim(NomeParam)) = ?"), {nome},
                Dialetto::SQLite)
        .toString();
}

// Removes a parameter row, so a test can check that the code under test writes the row again
// instead of losing the value. The name is matched the same way as in parametro.
void eliminaParametro(const QString &nome)
{
    dbArchivio().esegui(QStringLiteral("DELETE FROM Parametri WHERE upper(trim(NomeParam)) = ?"), {nome},
                        Dialetto::SQLite);
}

// Position of a widget in its parent's stacking order (0 = bottom).
int livello(const QWidget *w)
{
    // Only widget siblings are counted, so timers and other plain QObjects among the children do
    // not shift the level. Qt keeps a parent's widget children in stacking order: raise() moves a
    // widget to the end and lower() to the front. The result is -1 when w is not among its
    // parent's children.
    int i = 0;
    for (const QObject *o : w->parentWidget()->children()) {
        if (o == w)
            return i;
        if (o->isWidgetType())
            ++i;
    }
    return -1;
}

// Relative luminance as used for contrast ratios. Each sRGB channel is made linear, then the three
// are weighted, so white gives 1.0 and black gives 0.0.
double luminanza(QRgb c)
{
    // Small values are linear and the rest follow the 2.4 power curve. For example, 255 gives x =
    // 1.0 and a linear value of 1.0.
    auto lineare = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineare(qRed(c)) + 0.7152 * lineare(qGreen(c)) + 0.0722 * lineare(qBlue(c));
}

// Sum of the absolute channel differences, from 0 for equal colours up to 765 for black against
// white. Alpha is ignored.
int differenza(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

QList<Orologio *> orologi(frmMain *m)
{
    // Clocks come back in the area's sub-window list order. Sub-windows whose widget is not an
    // Orologio are skipped.
    QList<Orologio *> l;
    for (QMdiSubWindow *s : m->mdiArea()->subWindowList())
        if (auto *o = qobject_cast<Orologio *>(s->widget()))
            l << o;
    return l;
}

// Runs `azione` on the pop-up menu once it is on screen.
void sulMenu(std::function<void(QMenu *)> azione)
{
    // The menu runs its own event loop, so the call that opens it does not return until the menu
    // closes. A zero-delay timer queued beforehand fires inside that loop, once the menu is the
    // active pop-up. sulMenu must therefore be called before the click or call that opens the
    // menu. A failing QVERIFY here only leaves the lambda, but the failure is still recorded
    // against the running test.
    QTimer::singleShot(0, qApp, [azione] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        azione(menu);
    });
}

// ---- child windows in the area ----------------------------------------------------------------

// Lets the deferred placing of the child windows run.
void lascia()
{
    // Several passes let events posted while earlier ones are handled also run, so geometry is
    // final before a test reads it.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

Orologio *orologio(int fuso)
{
    // ApriOrologio reads these two globals. The caption table starts at offset -12, so offset 1
    // takes caption 13, the "[GMT +01] Roma" entry of the menu.
    OffsetFuso = fuso;
    NomeFuso = DidascaliaFuso(fuso + 12);
    return ApriOrologio();
}

// Null when w is not directly inside a sub-window frame.
QMdiSubWindow *cornice(QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }

// A plain child window of that size, opened as the grids are.
QMdiSubWindow *semplice(const QString &testo, QSize dimensione = QSize(300, 200))
{
    // The label becomes the frame's widget, so cornice finds the frame that MostraNellArea made
    // for it.
    auto *l = new QLabel(testo);
    MostraNellArea(l, dimensione);
    return cornice(l);
}

} // namespace

// One main window is shared by all tests and rebuilt only by nuovaPrincipale. The test archive
// lives for the whole run, and the message log is recreated for each test.
class TestAspettoGui : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Records the messages the code under test shows, so a test can count them and read the last
    // one. It is created in init, so each test starts with none.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // The end-of-program handler that was active before the tests began, restored in
    // cleanupTestCase.
    std::function<void()> m_finePrecedente;
    // A QPointer so the test sees null if the main window has been deleted; init then builds a new
    // one.
    QPointer<frmMain> m_main;

    QMdiArea *area() const { return m_main->mdiArea(); }

    // Wholly inside what shows of the area.
    void dentro(const QMdiSubWindow *s) const
    {
        // The whole frame geometry must lie within AreaVisibile. On failure the message gives the
        // title, position and size of the window and the size of the area.
        const QRect a = AreaVisibile(area());
        QVERIFY2(a.contains(s->geometry()), qPrintable(QStringLiteral("%1: %2,%3 %4x%5 fuori da %6x%7")
                                                          .arg(s->windowTitle())
                                                          .arg(s->x())
                                                          .arg(s->y())
                                                          .arg(s->width())
                                                          .arg(s->height())
                                                          .arg(a.width())
                                                          .arg(a.height())));
    }

    void svuotaWorkspace()
    {
        // Closing only schedules deletion. The deferred deletions are flushed so that singletons
        // such as frm_sfondi::istanza() are already null when the next test starts.
        if (m_main)
            m_main->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A main window loaded with that stored background.
    void nuovaPrincipale(int sfondo)
    {
        // The old window and everything it scheduled for deletion go first, so no singleton of the
        // old window survives into the new one.
        delete m_main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main = new frmMain();
        m_main->resize(800, 600);
        m_main->show();
        // MDIForm_Load reads these globals. Setting them first lets a test load a given
        // background, including one out of range as in
        // ilCaricamentoSistemaUnoSfondoFuoriDallInsiemeEAggiungeLaRiga.
        FlagSfondo = true;
        ParSfondo = sfondo;
        m_main->MDIForm_Load();
    }

private slots:
    void initTestCase()
    {
        // The archive is built before any window, since forms read and write the Parametri table.
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        // A no-op end-of-program handler, so code that would end the program cannot end the test
        // run. The returned handler is kept for restoring.
        m_finePrecedente = impostaFineProgramma([] {});
        registraServizioNelleOpzioni();
    }

    void cleanupTestCase()
    {
        // The main window is deleted before the archive is reset, so no form still uses the
        // database. The links and the end handler go back to what they were.
        delete m_main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        collegamenti() = collegamentiPredefiniti();
        impostaFineProgramma(m_finePrecedente);
        m_archivio.reset();
    }

    void init()
    {
        // A fresh message log, and default links with user registration and update unpacking
        // turned into no-ops so no test starts them.
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        Collegamenti &c = collegamenti();
        c = collegamentiPredefiniti();
        c.RegistraUtente = [] {};
        c.ScompattaAggiornamento = [] {};
        // Only the first test, or one following a test that deleted the window, builds a main
        // window, with background 4.
        if (!m_main)
            nuovaPrincipale(4);
        // No update date, so the about window starts without its update line.
        DataAggiornamento = QDate();
    }

    void cleanup()
    {
        // Windows are closed and deleted first. The system clock is then reset to none, so a clock
        // fixed by one test does not leak into the next.
        svuotaWorkspace();
        OrologioAnalogico::impostaOrologioDiSistema({});
        m_messaggi.reset();
    }

    // ---- background window --------------------------------------------------------------------

    void loSfondoCopreIlWorkspaceEStaSotto()
    {
        // The background is a single instance, a child of the viewport that fills it exactly and
        // sits lowest. The logo must be above it.
        frmSfondoTiled *s = frmSfondoTiled::istanza();
        QVERIFY(s);
        QWidget *ws = m_main->mdiArea()->viewport();
        QCOMPARE(s->parentWidget(), ws);
        QCOMPARE(s->geometry(), ws->rect());
        QCOMPARE(livello(s), 0);
        QVERIFY(livello(m_main->frmLogo()) > 0);
        // a new window, and the background raised by mistake: the one call sends it back
        FusoScelto = true;
        OffsetFuso = 1;
        NomeFuso = DidascaliaFuso(13);
        ApriOrologio();
        s->raise();
        SfondoInFondo();
        QCOMPARE(livello(s), 0);
        // a window that changes size sends it back on its own
        s->raise();
        // Resizing a frame must be enough to push the raised background back to the bottom, with
        // no call to SfondoInFondo.
        orologi(m_main).first()->parentWidget()->resize(300, 260);
        QCOMPARE(livello(s), 0);
        // the main window grows: the background with it, the decorations at their places
        m_main->resize(900, 700);
        QCOMPARE(s->geometry(), ws->rect());
        // Image1 spans the width, and its top is one third of the height left over. For example, a
        // 500-pixel viewport and a 200-pixel image give y = 100.
        QCOMPARE(s->Image1->geometry(), QRect(0, (ws->height() - s->Image1->height()) / 3, ws->width(), s->Image1->height()));
        QCOMPARE(s->Image2->pos(), QPoint(0, 0));
        // QRect's right and bottom are the last pixel inside, so width()-1 and height()-1 mean
        // flush with the right and bottom edges.
        QCOMPARE(s->Image3->geometry().topRight(), QPoint(ws->width() - 1, 0));
        QCOMPARE(s->Image4->geometry().bottomRight(), QPoint(ws->width() - 1, ws->height() - 1));
        QCOMPARE(s->Image5->geometry().bottomLeft(), QPoint(0, ws->height() - 1));
        // The later tests expect the 800x600 size set by nuovaPrincipale.
        m_main->resize(800, 600);
    }

    void loSfondoSiDipingeDallAngoloInAltoASinistra()
    {
        frmSfondoTiled *s = frmSfondoTiled::istanza();
        ParSfondo = 3;
        // grab() makes the background paint now, so sfondoDipinto reports what was really drawn
        // and not only what was asked.
        RidisegnaSfondo();
        const QImage visto = s->grab().toImage();
        QCOMPARE(s->sfondoDipinto(), 3);
        const QImage tile = Immagini::istanza().sfondoTiled(3).toImage();
        // a point clear of the decorations, on the second row of copies
        const QPoint p(s->width() / 2, s->height() * 3 / 4);
        // With copies laid from (0,0), the pixel at p equals the tile pixel at p modulo the tile
        // size. For example, with a 128-pixel tile the point (400, 450) maps to (16, 66).
        QCOMPARE(visto.pixel(p), tile.pixel(p.x() % tile.width(), p.y() % tile.height()));
    }

    void unoSfondoFuoriDallInsiemeSiDipingeDiUnColore()
    {
        frmSfondoTiled *s = frmSfondoTiled::istanza();
        // 57 is outside the set of backgrounds. sfondoDipinto answers -1 and a flat fill in that
        // colour is drawn.
        ParSfondo = 57;
        RidisegnaSfondo();
        const QImage visto = s->grab().toImage();
        QCOMPARE(s->sfondoDipinto(), -1);
        QCOMPARE(QColor(visto.pixel(s->width() / 2, s->height() * 3 / 4)), QColor(212, 218, 226));
        // ParSfondo is global, so it is put back to the value the shared main window was loaded
        // with.
        ParSfondo = 4;
    }

    void tileConImmaginiMancantiOGrandi()
    {
        QImage area(50, 40, QImage::Format_RGB32);
        area.fill(Qt::black);
        {
            QPainter p(&area);
            // Both a null pixmap and a 0x0 one must fall back to filling the rectangle with the
            // colour. The far corner shows the fill reached the edge.
            Tile(p, QPixmap(), area.rect(), QColor(10, 20, 30));
            Tile(p, QPixmap(0, 0), area.rect(), QColor(10, 20, 30));
        }
        QCOMPARE(QColor(area.pixel(49, 39)), QColor(10, 20, 30));
        // larger than the area: drawn once, cut, from the top left corner
        QImage grande(80, 80, QImage::Format_RGB32);
        grande.fill(Qt::white);
        grande.setPixel(0, 0, qRgb(255, 0, 0));
        grande.setPixel(49, 39, qRgb(0, 255, 0));
        {
            QPainter p(&area);
            Tile(p, QPixmap::fromImage(grande), area.rect());
        }
        QCOMPARE(QColor(area.pixel(0, 0)), QColor(255, 0, 0));
        QCOMPARE(QColor(area.pixel(49, 39)), QColor(0, 255, 0));
    }

    void successivoDopoLUltimoRicomincia()
    {
        // 28 is the last background, so stepping forward wraps to 0. grab() then confirms that
        // background 0 is what was painted.
        ParSfondo = 28;
        m_main->CambiaSfondo(0);
        QCOMPARE(ParSfondo, 0);
        frmSfondoTiled::istanza()->grab();
        QCOMPARE(frmSfondoTiled::istanza()->sfondoDipinto(), 0);
        m_main->CambiaSfondo(1);
        // Only validity is checked for this call.
        QVERIFY(SfondoValido(ParSfondo));
    }

    void ilCaricamentoSistemaUnoSfondoFuoriDallInsiemeEAggiungeLaRiga()
    {
        // With the row gone and an out-of-range value loaded, the load must pick a valid
        // background and write the row again.
        eliminaParametro("SFONDO");
        nuovaPrincipale(57);
        QVERIFY(SfondoValido(ParSfondo));
        QVERIFY(frmSfondoTiled::istanza());
        QCOMPARE(parametro("SFONDO"), QString::number(ParSfondo));
    }

    // ---- chooser ----------------------------------------------------------------------------------

    void ilSelettoreMostraLeMiniatureInRigheDiDieci()
    {
        // Thumbnails count from 1: Picture1(n) shows background n-1. So ParSfondo 5 marks
        // Picture1(6), and indices 0 and 30 do not exist.
        ParSfondo = 5;
        MostraSceltaSfondi();
        frm_sfondi *f = frm_sfondi::istanza();
        QVERIFY(f);
        QVERIFY(qobject_cast<QMdiSubWindow *>(f->parentWidget()));
        QCOMPARE(f->windowTitle(), QString("Scegli lo sfondo"));
        // Ten thumbnails per row. The 10th is at column 9 of the first row and the 11th starts the
        // second row, so 29 thumbnails fill two rows and nine places of a third.
        const int w = DimensioneMiniatura.width(), h = DimensioneMiniatura.height();
        QVERIFY(f->Picture1(29) && !f->Picture1(30) && !f->Picture1(0));
        QCOMPARE(f->Picture1(1)->pos(), QPoint(0, 0));
        QCOMPARE(f->Picture1(10)->pos(), QPoint(9 * w, 0));
        QCOMPARE(f->Picture1(11)->pos(), QPoint(0, h));
        QVERIFY(f->Picture1(6)->scelta());
        QVERIFY(!f->Picture1(5)->scelta());
        // the incomplete last row fits, "OK" below it as wide as the window
        QVERIFY(f->rect().contains(f->Picture1(29)->geometry()));
        QVERIFY(f->cmdClose->y() > f->Picture1(29)->geometry().bottom());
        QCOMPARE(f->cmdClose->width(), f->width());
        QCOMPARE(f->cmdClose->geometry().bottom(), f->height() - 1);
        // the thumbnail shows its tile
        QCOMPARE(f->Picture1(3)->pixmap().toImage(), Immagini::istanza().ImageList1().immagine(3).toImage());
        // a second opening brings the same chooser forward
        MostraSceltaSfondi();
        // The chooser is a single instance. Opening it again adds no second sub-window.
        QCOMPARE(frm_sfondi::istanza(), f);
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    }

    void laTerzaMiniaturaMemorizzaDue()
    {
        eliminaParametro("SFONDO");   // the row may be missing: the choice is not lost
        MostraSceltaSfondi();
        frm_sfondi *f = frm_sfondi::istanza();
        // Clicking the third thumbnail stores background 2, writes the missing row again and moves
        // the mark to that thumbnail.
        QTest::mouseClick(f->Picture1(3), Qt::LeftButton);
        QCOMPARE(ParSfondo, 2);
        QCOMPARE(parametro("SFONDO"), QString("2"));
        QVERIFY(f->Picture1(3)->scelta());
        frmSfondoTiled::istanza()->grab();
        QCOMPARE(frmSfondoTiled::istanza()->sfondoDipinto(), 2);
        // still open for another try
        QTest::mouseClick(f->Picture1(29), Qt::LeftButton);
        QCOMPARE(parametro("SFONDO"), QString("28"));
        QCOMPARE(frm_sfondi::istanza(), f);
        QTest::mouseClick(f->cmdClose, Qt::LeftButton);
        // Closing deletes the chooser later, so the deletion is flushed before checking that the
        // instance and its frame are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frm_sfondi::istanza());
        QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    }

    // ---- shaped windows -------------------------------------------------------------------------

    void ilRegistroDelleFinestreSagomate()
    {
        // A 6x4 red picture with one black pixel at (2,1). With 0 as the colour passed to Create,
        // the shape leaves out that pixel.
        QImage img(6, 4, QImage::Format_RGB32);
        img.fill(qRgb(200, 30, 30));
        img.setPixel(2, 1, qRgb(0, 0, 0));
        cDIBSection dib;
        QVERIFY(dib.CreateFromPicture(img));
        cDIBSectionRegion r;
        r.Create(dib, 0);
        QWidget a, b;
        // Registering the same window twice lists it once. Applied with only the widget asks
        // whether the window is listed.
        r.Applied(&a, true);
        r.Applied(&a, true);
        QCOMPARE(r.numeroFinestre(), 1);
        QVERIFY(r.Applied(&a));
        QVERIFY(!a.mask().isEmpty());
        QVERIFY(!a.mask().contains(QPoint(2, 1)));
        r.Applied(&b, true);
        QCOMPARE(r.numeroFinestre(), 2);
        // false removes the window from the list and clears its mask. Removing a window that is
        // not listed changes nothing.
        r.Applied(&a, false);
        QCOMPARE(r.numeroFinestre(), 1);
        QVERIFY(!r.Applied(&a));
        QVERIFY(a.mask().isEmpty());
        r.Applied(&a, false);   // not listed: nothing changes
        QCOMPARE(r.numeroFinestre(), 1);
        // Destroy clears every listed window's mask, empties the list and drops the shape.
        r.Destroy();
        QCOMPARE(r.numeroFinestre(), 0);
        QVERIFY(b.mask().isEmpty());
        QVERIFY(!r.haForma());
        // an empty picture gives no shape: the window stays whole
        cDIBSection vuota;
        // A DIB never filled gives no shape. Applying it leaves the window without a mask, so the
        // window shows whole.
        r.Create(vuota, 0);
        r.Applied(&a, true);
        QVERIFY(!r.haForma());
        QVERIFY(a.mask().isEmpty());
    }

    void logoEStemmaSonoFinestreSagomateDelWorkspace()
    {
        QWidget *ws = m_main->mdiArea()->viewport();
        // Logo and badge are children of the viewport, not top-level windows. Each one's size is
        // its picture's logical size, and its mask is the region built from that picture with
        // colour 0.
        for (QWidget *f : {m_main->frmLogo(), m_main->frmI0QQQ()}) {
            QVERIFY(f);
            QCOMPARE(f->parentWidget(), ws);
            QVERIFY(!f->isWindow());
            auto *s = qobject_cast<FinestraSagomata *>(f);
            QVERIFY(s);
            QCOMPARE(f->size(), s->picBackground().deviceIndependentSize().toSize());
            cDIBSection dib;
            dib.CreateFromPicture(s->picBackground().toImage());
            QCOMPARE(f->mask(), RegioneTrasparente(dib, 0));
            // shaped: the corners of the picture are cut away, the middle stays
            QVERIFY(!f->mask().contains(QPoint(0, 0)));
            QVERIFY(f->mask().contains(QPoint(f->width() / 2, f->height() * 2 / 3)));
        }
        // the badge keeps to the bottom right corner, the logo to the middle
        m_main->resize(860, 640);
        QCOMPARE(m_main->frmI0QQQ()->geometry().bottomRight(), ws->rect().bottomRight());
        QCOMPARE(m_main->frmLogo()->x(), (ws->width() - m_main->frmLogo()->width()) / 2);
        m_main->resize(800, 600);
    }

    // ---- about --------------------------------------------------------------------------------

    void laFinestraInformazioni()
    {
        // The about window is a top-level frameless window owned by the main window. Its mask cuts
        // away at least the top-right corner.
        frmAbout f(m_main);
        QVERIFY(f.isWindow());
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f.parentWidget(), m_main.data());
        QCOMPARE(f.lblTitle->text(), NomeProdotto);
        // The version text is built from the three version macros.
        QCOMPARE(f.lblVersion->text(), QString("Versione %1.%2.%3")
                                           .arg(VELMORIN_VERSIONE_MAGGIORE)
                                           .arg(VELMORIN_VERSIONE_MINORE)
                                           .arg(VELMORIN_VERSIONE_REVISIONE));
        QCOMPARE(f.Label2->text(), QString("ARCHIVIO PROVVISORIO"));
        QVERIFY(!f.mask().isEmpty());
        QVERIFY(!f.mask().contains(QPoint(f.width() - 1, 0)));
        // no update recorded: no update line
        QVERIFY(f.lblAggioDB->isHidden());
        // the layout, top to bottom
        QCOMPARE(f.lblAvviso->y(), f.Label2->geometry().bottom() + 1);
        QCOMPARE(f.lblSocieta->y(), f.lblAvviso->geometry().bottom() + 1);
        QCOMPARE(f.picIcon->y(), f.lblSocieta->geometry().bottom() + 1);
        for (QWidget *w : std::initializer_list<QWidget *>{f.lblAvviso, f.lblSocieta, f.picIcon, f.lblDescription})
            QCOMPARE(w->x(), f.Label2->x());
        // Centring is computed in twips, with a 60-twip offset. For example, a 6000-twip window
        // and a 4000-twip label give x = 1000 + 60 = 1060 twips, converted back to pixels.
        QCOMPARE(f.Label2->x(), daTwips((inTwips(f.width()) - inTwips(f.Label2->width())) / 2 + 60));
        QCOMPARE(f.lblTitle->pos(), QPoint(f.picIcon->geometry().right() + 1 + daTwips(120), f.picIcon->y()));
        QCOMPARE(f.lblVersion->pos(), QPoint(f.lblTitle->x(), f.lblTitle->geometry().bottom() + 1));
        QCOMPARE(f.cmdOK->pos(), QPoint(f.lblTitle->geometry().right() + 1 + daTwips(120), f.lblTitle->y()));
        QCOMPARE(f.lblDescription->y(), f.picIcon->geometry().bottom() + 1 + daTwips(120));
        QVERIFY(!f.cmdOK->faccia().isNull());
        // every text inside the picture's outline
        for (QWidget *w : f.findChildren<QLabel *>())
            if (!w->isHidden())
                QVERIFY2(f.mask().contains(w->geometry()), qPrintable(w->objectName()));

        // With an update date set, Form_Resize shows the line, with the month as its upper-case
        // three-letter Italian name. The line is half the window wide and sits 120 twips below the
        // description.
        DataAggiornamento = QDate(2004, 1, 1);
        f.Form_Resize();
        QVERIFY(!f.lblAggioDB->isHidden());
        QCOMPARE(f.lblAggioDB->text(), QString("Archivio Aggiornato al : GEN - 2004"));
        QCOMPARE(f.lblAggioDB->width(), f.width() / 2);
        QCOMPARE(f.lblAggioDB->pos(), QPoint(f.Label2->x() + daTwips(120), f.lblDescription->geometry().bottom() + 1 + daTwips(120)));
        QVERIFY(f.mask().contains(f.lblAggioDB->geometry()));
    }

    void siTrascinaSoloColTastoSinistro()
    {
        frmAbout f(m_main);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The press point is near the bottom centre, away from the OK button, so the press reaches
        // the window itself.
        const QPoint prima = f.pos();
        const QPoint presa(f.width() / 2, f.height() - 40);
        QTest::mousePress(&f, Qt::RightButton, {}, presa);
        // The move is built by hand so the event carries the held button in buttons(), which the
        // drag code checks.
        QMouseEvent muovi(QEvent::MouseMove, QPointF(presa + QPoint(30, 20)), QPointF(f.mapToGlobal(presa + QPoint(30, 20))),
                          Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(&f, &muovi);
        QTest::mouseRelease(&f, Qt::RightButton, {}, presa + QPoint(30, 20));
        // A right-button drag must leave the window where it was.
        QCOMPARE(f.pos(), prima);
        QTest::mousePress(&f, Qt::LeftButton, {}, presa);
        QMouseEvent trascina(QEvent::MouseMove, QPointF(presa + QPoint(30, 20)),
                             QPointF(f.mapToGlobal(presa + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&f, &trascina);
        QTest::mouseRelease(&f, Qt::LeftButton, {}, presa + QPoint(30, 20));
        // A left-button drag moves the window by exactly the mouse offset, 30 right and 20 down.
        QCOMPARE(f.pos(), prima + QPoint(30, 20));
    }

    void okChiudeLaFinestraModale()
    {
        QPointer<frmAbout> vista;
        // MostraInformazioni shows the window modally and returns only when it closes. The timer
        // fires inside that modal loop, finds the window and presses OK.
        QTimer::singleShot(0, qApp, [&] {
            vista = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
            QVERIFY(vista);
            QVERIFY(vista->isModal());
            QTest::mouseClick(vista->cmdOK, Qt::LeftButton);
        });
        MostraInformazioni();
        // Null after the call, so the window was deleted and not only hidden.
        QVERIFY(!vista);   // gone with the call
    }

    // ---- clocks and calendar ------------------------------------------------------------------

    void laSceltaDiUnFusoApreUnOrologio_data()
    {
        // voce is the menu entry, titolo the caption it must give, and fuso the offset from UTC.
        // Entry index equals offset plus 12: entry 13 is +1 and entry 0 is -12.
        QTest::addColumn<int>("voce");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("fuso");
        QTest::newRow("Roma") << 13 << "[GMT +01] Roma" << 1;
        QTest::newRow("Eniwetok") << 0 << "[GMT -12] Eniwetok" << -12;
    }
    void laSceltaDiUnFusoApreUnOrologio()
    {
        QFETCH(int, voce);
        QFETCH(QString, titolo);
        QFETCH(int, fuso);
        // A fixed clock at 23:30 UTC. The shown time is that plus the offset, wrapping past
        // midnight: +1 gives 00:30 and -12 gives 11:30.
        OrologioAnalogico::impostaOrologioDiSistema([] { return QDateTime(QDate(2004, 1, 15), QTime(23, 30), Qt::UTC); });
        sulMenu([voce](QMenu *menu) {
            QCOMPARE(menu, Menulook::istanza().ZoneFuso());
            QCOMPARE(menu->actions().size(), NumeroFusi);
            menu->actions().at(voce)->trigger();
            menu->close();
        });
        // Status bar panel 4 opens the time-zone menu. The action is queued before the click
        // because the click blocks while the menu is open.
        QTest::mouseClick(m_main->pannello(4), Qt::LeftButton);
        const QList<Orologio *> aperti = orologi(m_main);
        QCOMPARE(aperti.size(), 1);
        Orologio *o = aperti.first();
        QCOMPARE(o->windowTitle(), titolo);
        QCOMPARE(o->parentWidget()->windowTitle(), titolo);
        QCOMPARE(o->Clock1->fusoOrario(), fuso);
        QCOMPARE(o->Clock1->zonaFusoOrario(), titolo);
        QVERIFY(o->Clock1->inMoto());
        QVERIFY(o->Clock1->digitale());
        // The clock must be running and digital, and must show the shifted time.
        QCOMPARE(o->Clock1->ora(), QTime(23, 30).addSecs(fuso * 3600));
        QCOMPARE(o->width(), o->height());
    }

    void senzaSceltaNessunOrologio()
    {
        // Closing the menu without choosing leaves FusoScelto false and opens no clock.
        sulMenu([](QMenu *menu) { menu->close(); });
        MostraFusiOrari();
        QVERIFY(!FusoScelto);
        QVERIFY(orologi(m_main).isEmpty());
    }

    void dueScelteDueOrologiIndipendenti()
    {
        // Entries 13 and 21 give offsets +1 and +9. A set is compared because the order of the
        // sub-windows is not what is tested.
        for (int voce : {13, 21}) {
            sulMenu([voce](QMenu *menu) {
                menu->actions().at(voce)->trigger();
                menu->close();
            });
            MostraFusiOrari();
        }
        const QList<Orologio *> aperti = orologi(m_main);
        QCOMPARE(aperti.size(), 2);
        QSet<int> fusi{aperti.at(0)->Clock1->fusoOrario(), aperti.at(1)->Clock1->fusoOrario()};
        QCOMPARE(fusi, (QSet<int>{1, 9}));
        QVERIFY(aperti.at(0)->windowTitle() != aperti.at(1)->windowTitle());
    }

    void lOrologioRestaQuadrato()
    {
        // Opened directly with offset +2, whose caption is entry 14.
        OffsetFuso = 2;
        NomeFuso = DidascaliaFuso(14);
        Orologio *o = ApriOrologio();
        auto *sotto = qobject_cast<QMdiSubWindow *>(o->parentWidget());
        QVERIFY(sotto);
        QCOMPARE(o->width(), o->height());
        // The frame opens 3500 twips wide.
        QCOMPARE(sotto->size(), QSize(daTwips(3500), sotto->size().height()));
        // Widening the frame by 90 pixels still leaves the clock square and Clock1 filling it.
        sotto->resize(sotto->width() + 90, sotto->height());
        QCOMPARE(o->width(), o->height());
        QCOMPARE(o->Clock1->geometry(), o->rect());
        // maximized, it keeps the workspace's shape
        sotto->showMaximized();
        QVERIFY(o->width() != o->height());
        QCOMPARE(o->Clock1->geometry(), o->rect());
    }

    void ilCalendario()
    {
        // The calendar is a single instance in a sub-window. It starts on Monday, uses the Italian
        // locale, selects today, and its frame is at least 4700x3200 twips.
        MostraCalendario();
        frmCalendario *c = frmCalendario::istanza();
        QVERIFY(c);
        auto *sotto = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        QVERIFY(sotto);
        QCOMPARE(c->Calendar1->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(c->Calendar1->locale().language(), QLocale::Italian);
        QCOMPARE(c->Calendar1->selectedDate(), QDate::currentDate());
        QVERIFY(c->Timer1->isActive());
        QCOMPARE(c->Timer1->interval(), 1000);
        QCOMPARE(c->Calendar1->geometry(), c->rect());
        QVERIFY(sotto->width() >= daTwips(4700) && sotto->height() >= daTwips(3200));
        // the title is the date and time, renewed by the timer
        c->setWindowTitle(QString());
        const QString prima = DataOraComeTesto(QDateTime::currentDateTime());
        c->Timer1_Timer();
        const QString dopo = DataOraComeTesto(QDateTime::currentDateTime());
        QVERIFY2(c->windowTitle() == prima || c->windowTitle() == dopo, qPrintable(c->windowTitle()));
        // one calendar only
        QTest::mouseClick(m_main->pannello(3), Qt::LeftButton);
        QCOMPARE(frmCalendario::istanza(), c);
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    }

    // ---- options ------------------------------------------------------------------------------

    void opzioniApplicaEAnnulla()
    {
        // The boxes are loaded from these globals at opening: chkOptions[0] from FlagSfondo and
        // chkOptions[2] from FlagRistat.
        FlagSfondo = true;
        FlagMovLogo = false;
        FlagRistat = false;
        MostraOpzioni();
        frmOptions *f = frmOptions::istanza();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Opzioni"));
        QCOMPARE(f->chkOptions[2]->text(), QString("Ricalcola sempre le statistiche"));
        QVERIFY(f->chkOptions[0]->isChecked());
        QVERIFY(!f->chkOptions[2]->isChecked());
        // Apply and Cancel stay disabled until a box changes.
        QVERIFY(!f->cmdApply->isEnabled());
        QVERIFY(!f->cmdCancel->isEnabled());
        for (PulsanteFaccia *b : {f->Command1, f->cmdOK, f->cmdCancel, f->cmdApply})
            QVERIFY(!b->faccia().isNull());

        QTest::mouseClick(f->chkOptions[2], Qt::LeftButton);
        QVERIFY(f->chkOptions[2]->isChecked());
        QVERIFY(f->cmdApply->isEnabled() && f->cmdCancel->isEnabled());
        // Apply writes "1", sets the global and leaves the dialog open.
        QTest::mouseClick(f->cmdApply, Qt::LeftButton);
        QCOMPARE(parametro("FLAGRISTAT"), QString("1"));
        QVERIFY(FlagRistat);
        QCOMPARE(frmOptions::istanza(), f);

        // "Annulla": the boxes as at opening, nothing stored, still open
        QTest::mouseClick(f->chkOptions[0], Qt::LeftButton);
        // Cancel goes back to the state at opening, not to the last applied one. So chkOptions[2]
        // is unchecked again even though "1" is stored, and nothing is written.
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
        QVERIFY(f->chkOptions[0]->isChecked());
        QVERIFY(!f->chkOptions[2]->isChecked());
        QCOMPARE(parametro("FLAGRISTAT"), QString("1"));
        QCOMPARE(parametro("FLAGSFONDO"), QString("1"));
        QCOMPARE(frmOptions::istanza(), f);
    }

    void opzioniOkMemorizzaAncheSenzaCambiERigheMancanti()
    {
        FlagSfondo = false;
        FlagMovLogo = true;
        FlagRistat = false;
        // FLAGSFONDO is given an unreadable value and the other two rows are removed. OK must
        // still write all three from the current globals, with no box changed.
        dbArchivio().esegui(QStringLiteral("UPDATE Parametri SET ValoreParam = 'x' WHERE NomeParam = 'FLAGSFONDO'"));
        eliminaParametro("FLAGMOVLOGO");
        eliminaParametro("FLAGRISTAT");
        MostraOpzioni();
        frmOptions *f = frmOptions::istanza();
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        QCOMPARE(parametro("FLAGSFONDO"), QString("0"));
        QCOMPARE(parametro("FLAGMOVLOGO"), QString("1"));
        QCOMPARE(parametro("FLAGRISTAT"), QString("0"));
        // OK closes the dialog with a deferred deletion, so the events are flushed before checking
        // the instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmOptions::istanza());
        // Global, so it is put back for the later tests.
        FlagMovLogo = false;
    }

    void opzioniScegliSfondoApreIlSelettore()
    {
        MostraOpzioni();
        // The dialog stays open, and the chooser is the second sub-window.
        QTest::mouseClick(frmOptions::istanza()->Command1, Qt::LeftButton);
        QVERIFY(frm_sfondi::istanza());
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
    }

    // ---- pictures -------------------------------------------------------------------------------

    void leTessereSonoContinueELeggibili_data()
    {
        // Each background is drawn at density 1 and 2.
        QTest::addColumn<int>("indice");
        QTest::addColumn<qreal>("densita");
        for (qreal d : {1.0, 2.0})
            for (int i = 0; i < NumeroSfondi; ++i)
                QTest::addRow("tile %d at %gx", i, d) << i << d;
    }
    void leTessereSonoContinueELeggibili()
    {
        QFETCH(int, indice);
        QFETCH(qreal, densita);
        // The logical size is always LatoSfondoTiled square. The device size is that times the
        // density, rounded.
        const QPixmap px = disegnaSfondoTiled(indice, densita);
        QCOMPARE(px.deviceIndependentSize().toSize(), QSize(LatoSfondoTiled, LatoSfondoTiled));
        const QImage img = px.toImage();
        QCOMPARE(img.size(), QSize(qRound(LatoSfondoTiled * densita), qRound(LatoSfondoTiled * densita)));
        // black text reads over every pixel (contrast of at least 4.5 to 1)
        double minima = 1.0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                minima = std::min(minima, luminanza(img.pixel(x, y)));
        QVERIFY2((minima + 0.05) / 0.05 >= 4.5, qPrintable(QString::number(minima)));
        // no seam: the step across each edge is no larger than the steps between neighbouring
        // rows or columns inside
        const int n = img.width();
        auto passoRighe = [&](int a, int b) {
            int d = 0;
            for (int x = 0; x < n; ++x)
                d += differenza(img.pixel(x, a), img.pixel(x, b));
            return d;
        };
        auto passoColonne = [&](int a, int b) {
            int d = 0;
            for (int y = 0; y < n; ++y)
                d += differenza(img.pixel(a, y), img.pixel(b, y));
            return d;
        };
        // The largest step between neighbouring rows and columns inside the tile.
        int righe = 0, colonne = 0;
        for (int i = 0; i + 1 < n; ++i) {
            righe = std::max(righe, passoRighe(i, i + 1));
            colonne = std::max(colonne, passoColonne(i, i + 1));
        }
        // When tiled, the last row meets the first, so that pair is the seam. It may exceed the
        // largest inner step by a quarter, plus 2 per pixel of the row. For example, n = 128
        // allows 256 more.
        QVERIFY2(passoRighe(n - 1, 0) <= righe * 1.25 + 2 * n,
                 qPrintable(QStringLiteral("rows: seam %1, inside %2").arg(passoRighe(n - 1, 0)).arg(righe)));
        QVERIFY2(passoColonne(n - 1, 0) <= colonne * 1.25 + 2 * n,
                 qPrintable(QStringLiteral("columns: seam %1, inside %2").arg(passoColonne(n - 1, 0)).arg(colonne)));
    }

    void leMiniatureEIlNegozio()
    {
        Immagini &negozio = Immagini::istanza();
        // ImageList1 holds one thumbnail per background at DimensioneMiniatura.
        QCOMPARE(negozio.ImageList1().count(), NumeroSfondi);
        QCOMPARE(negozio.ImageList1().immagine(1).deviceIndependentSize().toSize(), DimensioneMiniatura);
        // sfondoTiled is null for NumeroSfondi and for -1, so the valid indices are 0 to
        // NumeroSfondi-1.
        QVERIFY(negozio.sfondoTiled(NumeroSfondi).isNull());
        QVERIFY(negozio.sfondoTiled(-1).isNull());
        QCOMPARE(negozio.ilsIcons16().count(), 66);
        // Decorations 1 to 5 must all exist.
        for (int d = 1; d <= 5; ++d)
            QVERIFY(!negozio.decorazione(d).isNull());
        // icons drawn for a dense screen keep their logical size
        ImageList doppie;
        // At density 2 an icon has 32x32 device pixels but keeps a 16x16 logical size.
        riempiIcone16(doppie, 2.0);
        QCOMPARE(doppie.immagine(10).size(), QSize(32, 32));
        QCOMPARE(doppie.immagine(10).deviceIndependentSize().toSize(), QSize(16, 16));
    }

    void leFigureSagomateHannoFuoriSoloNero_data()
    {
        // figura 0 is the logo, 1 the badge and 2 the about window's picture.
        QTest::addColumn<int>("figura");
        QTest::addColumn<qreal>("densita");
        for (qreal d : {1.0, 2.0}) {
            QTest::addRow("logo %gx", d) << 0 << d;
            QTest::addRow("badge %gx", d) << 1 << d;
            QTest::addRow("about %gx", d) << 2 << d;
        }
    }
    void leFigureSagomateHannoFuoriSoloNero()
    {
        QFETCH(int, figura);
        QFETCH(qreal, densita);
        const QPixmap px = figura == 0 ? disegnaLogo(densita) : figura == 1 ? disegnaI0QQQ(densita)
                                                                           : disegnaSfondoInformazioni(densita);
        const QImage img = px.toImage();
        cDIBSection dib;
        QVERIFY(dib.CreateFromPicture(img));
        // The shape is built from colour 0. It must be neither empty nor the whole rectangle, or
        // the window would not be shaped at all.
        const QRegion forma = RegioneTrasparente(dib, 0);
        const QRect tutto(QPoint(0, 0), px.deviceIndependentSize().toSize());
        QVERIFY(!forma.isEmpty());
        QVERIFY(forma != QRegion(tutto));
        // every device pixel inside the outline has colour, every one outside is black: the
        // shape at logical pixels and the picture at the screen's density agree
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // A device pixel maps to the logical pixel that holds it, by truncating division.
                // At density 2, device (5,7) is logical (2,3).
                const bool dentro = forma.contains(QPoint(int(x / densita), int(y / densita)));
                // Alpha is masked off, so only the colour decides black.
                const bool nero = (img.pixel(x, y) & 0xFFFFFF) == 0;
                // Inside the outline must not be black, and outside must be black. Either mismatch
                // fails and names the pixel.
                if (dentro == nero)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
    }

    // ---- the look-up service in the options ------------------------------------------------------

    // "Servizio di ricerca per altri programmi": "Applica" starts the program's service on the
    // port shown with the user and password given; "Annulla" puts the controls back as they were
    // at opening; a port another program holds is said in a message and the service stays off;
    // the box cleared stops it.
    void opzioniServizioDiRicerca()
    {
        // a socket on the loopback: listening (to hold a port) or not (to find a free one)
        const auto socketLocale = [](bool ascolta, quint16 &porta) {
            // Binding to the loopback with port 0, left zero by the value-initialised address,
            // lets the kernel choose a free port. getsockname reads which port it chose.
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
            if (ascolta)
                ::listen(fd, 4);
            socklen_t n = sizeof a;
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
            porta = ntohs(a.sin_port);
            return fd;
        };
        // A plain HTTP/1.0 request that reads until the server closes or 5 seconds pass with no
        // data. It gives an empty result when nothing accepts the connection, as checked at the
        // end. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        const auto chiedi = [](quint16 porta, const QByteArray &bersaglio) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(porta);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            QByteArray letto;
            if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                const QByteArray r = "GET " + bersaglio + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
                ::send(fd, r.constData(), static_cast<size_t>(r.size()), MSG_NOSIGNAL);
                char buffer[4096];
                pollfd p{fd, POLLIN, 0};
                while (::poll(&p, 1, 5000) == 1) {
                    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                    if (n <= 0)
                        break;
                    letto.append(buffer, static_cast<qsizetype>(n));
                }
            }
            ::close(fd);
            return letto;
        };
        // A port found free and released at once, for the service to take.
        quint16 porta = 0;
        ::close(socketLocale(false, porta));

        MostraOpzioni();
        frmOptions *f = frmOptions::istanza();
        QCOMPARE(f->chkServizio->text(), QStringLiteral("Servizio di ricerca per altri programmi"));
        QVERIFY(!f->chkServizio->isChecked());
        // Defaults at opening: the service is off, on port 8073.
        QCOMPARE(f->spnPorta->value(), 8073);
        QCOMPARE(f->lblServizio->text(), QStringLiteral("Spento."));
        QVERIFY(!f->cmdApply->isEnabled());
        QTest::mouseClick(f->chkServizio, Qt::LeftButton);
        f->spnPorta->setValue(porta);
        QTest::keyClicks(f->txtUtente, QStringLiteral("mario"));
        QTest::keyClicks(f->txtPassword, QStringLiteral("segreta"));
        QVERIFY(f->cmdApply->isEnabled());
        QTest::mouseClick(f->cmdApply, Qt::LeftButton);
        QVERIFY2(f->lblServizio->text().contains(QStringLiteral("http://127.0.0.1:%1/").arg(porta)), qPrintable(f->lblServizio->text()));
        // The user name is accepted in upper case, and a wrong password gets the error element
        // instead of a session.
        QVERIFY(chiedi(porta, "/xml.php?u=MARIO&p=segreta").contains("<session_id>"));
        QVERIFY(chiedi(porta, "/xml.php?u=mario&p=altra").contains("<error>Wrong user name or password</error>"));
        // What was applied is also stored: active, with the port, user and password.
        ImpostazioniServizio salvate = LeggiImpostazioniServizio();
        QVERIFY(salvate.attivo);
        QCOMPARE(salvate.porta, porta);
        QCOMPARE(salvate.utente, QStringLiteral("mario"));
        QCOMPARE(salvate.password, QStringLiteral("segreta"));

        // "Annulla": the controls as at opening; what was applied stays
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
        // Cancel brings back the controls as at opening, including the default port and an empty
        // password. The running service and the stored settings stay as applied.
        QVERIFY(!f->chkServizio->isChecked());
        QCOMPARE(f->spnPorta->value(), 8073);
        QVERIFY(f->txtPassword->text().isEmpty());
        QVERIFY(LeggiImpostazioniServizio().attivo);
        QVERIFY(chiedi(porta, "/xml.php?u=mario&p=segreta").contains("<session_id>"));

        // a port another program holds
        quint16 presa = 0;
        // A listening socket holds this port, so the service cannot bind it. It is closed only
        // after Apply has tried.
        const int altro = socketLocale(true, presa);
        QTest::mouseClick(f->chkServizio, Qt::LeftButton);
        f->spnPorta->setValue(presa);
        QTest::mouseClick(f->cmdApply, Qt::LeftButton);
        ::close(altro);
        // Exactly one message, whose lines are split by \r, names the port that could not be used.
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QVERIFY2(m_messaggi->ultimoTesto().startsWith(QStringLiteral("Il servizio di ricerca non è partito.\rNon posso ascoltare su 127.0.0.1:%1").arg(presa)),
                 qPrintable(m_messaggi->ultimoTesto()));
        // the dialog says why, as it does when the start at opening failed with nobody told
        const QString perche = QStringLiteral("Spento: Non posso ascoltare su 127.0.0.1:%1").arg(presa);
        QVERIFY2(f->lblServizio->text().startsWith(perche), qPrintable(f->lblServizio->text()));
        // Opening the options again returns the same dialog, and the reason stays in its label.
        MostraOpzioni();
        QVERIFY2(f->lblServizio->text().startsWith(perche), qPrintable(f->lblServizio->text()));

        // back on its port, then off with "OK"
        f->spnPorta->setValue(porta);
        // The box is still checked from the failed try, so Apply starts the service on the free
        // port. A key not in the archive is answered with "non in archivio".
        QTest::mouseClick(f->cmdApply, Qt::LeftButton);
        QVERIFY(chiedi(porta, "/api/IK3XYZ").contains("non in archivio"));
        // Unchecking and pressing OK stops the service. Nothing answers on the port, and the
        // stored settings are inactive.
        QTest::mouseClick(f->chkServizio, Qt::LeftButton);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        QCOMPARE(StatoServizioDiRicerca(), QStringLiteral("Spento."));
        QVERIFY(chiedi(porta, "/").isEmpty());
        QVERIFY(!LeggiImpostazioniServizio().attivo);
    }

    // ---- child windows in the area ---------------------------------------------------------------

    // Windows opened one after the other, as the area places them, the statistics among them:
    // each wholly inside, a large one shrunk; the particular statistics still inside once grown.
    void siApronoDentroLArea()
    {
        const QRect a = AreaVisibile(area());
        // The area must be large enough for the windows below to fit.
        QVERIFY(a.width() > 600 && a.height() > 300);
        QList<QMdiSubWindow *> aperte;
        aperte << semplice(QStringLiteral("uno"), QSize(500, 300));
        aperte << cornice(orologio(1));
        MostraStatistiche();
        lascia();
        aperte << area()->activeSubWindow();
        // Far larger than the area, so the area must shrink it.
        aperte << semplice(QStringLiteral("troppo grande"), QSize(3000, 2000));
        // opened straight into the area, as some windows are
        auto *diretta = area()->addSubWindow(new QLabel(QStringLiteral("diretta")));
        diretta->resize(450, 350);
        // Placed partly outside on purpose, since a window added straight to the area skips
        // MostraNellArea's placing.
        diretta->move(a.width() - 100, a.height() - 80);
        diretta->show();
        aperte << diretta;
        MostraStatisticheCuriose();
        lascia();
        QMdiSubWindow *curiose = area()->activeSubWindow();
        QVERIFY(qobject_cast<frmStatistichePart *>(curiose->widget()));
        aperte << curiose;
        for (QMdiSubWindow *s : aperte) {
            QVERIFY(s);
            dentro(s);
        }
        // Index 3 is the oversized window. It must now be no larger than the area.
        QVERIFY(aperte.at(3)->width() <= a.width() && aperte.at(3)->height() <= a.height());
        // chosen a statistic, the window grows, and stays inside
        curiose->move(curiose->x(), a.bottom() - curiose->height());
        auto *f = qobject_cast<frmStatistichePart *>(curiose->widget());
        // Choosing a statistic shows the grid and makes the window grow.
        f->ctlMultiControl1->setSelectedIndex(0);
        lascia();
        QVERIFY(f->DBGrid1->isVisible());
        dentro(curiose);
    }

    // Three clocks minimized: three icons, apart, inside the area, above the background and in
    // front of a large window (the window found at the icon's centre is the icon); so again after
    // "Disponi icone". A clock restored comes in front of the icons it covers.
    void ogniRidottaHaLaSuaIcona()
    {
        QList<QMdiSubWindow *> ridotte;
        for (int fuso : {1, 2, 3})
            ridotte << cornice(orologio(fuso));
        // the first one's place is where the icons go
        ridotte.first()->move(0, AreaVisibile(area()).bottom() + 1 - ridotte.first()->height());
        // a large window down to the bottom of the area, where the icons go
        QMdiSubWindow *grande = semplice(QStringLiteral("grande"), QSize(700, 400));
        // Placed down at the bottom so it lies under the icons, testing that the icons stay in
        // front.
        grande->move(grande->x(), AreaVisibile(area()).bottom() + 1 - grande->height());
        for (QMdiSubWindow *s : ridotte) {
            s->showMinimized();
            lascia();
        }
        QWidget *vista = area()->viewport();
        const auto controlla = [&] {
            for (int i = 0; i < ridotte.size(); ++i) {
                QMdiSubWindow *s = ridotte.at(i);
                QVERIFY(s->isMinimized());
                dentro(s);
                for (int j = i + 1; j < ridotte.size(); ++j)
                    QVERIFY2(!s->geometry().intersects(ridotte.at(j)->geometry()), qPrintable(s->windowTitle()));
                // childAt at the icon's centre must give the icon or one of its children, so
                // nothing covers it there.
                QWidget *visto = vista->childAt(s->geometry().center());
                QVERIFY2(visto && (visto == s || s->isAncestorOf(visto)), qPrintable(s->windowTitle()));
                // Among the viewport's children, each icon comes after the background, so it is
                // above it.
                QVERIFY(vista->children().indexOf(s) > vista->children().indexOf(frmSfondoTiled::istanza()));
            }
        };
        controlla();
        // Mode 3 arranges the icons, after which every check must hold again.
        m_main->DisponiFinestre(3);
        lascia();
        controlla();
        // in rows from the bottom left, in the order they were opened
        QCOMPARE(ridotte.first()->geometry().bottomLeft(), AreaVisibile(area()).bottomLeft());
        QVERIFY(ridotte.at(1)->x() > ridotte.at(0)->x());

        // The first clock is restored. Wherever it overlaps a remaining icon, it must be on top at
        // the centre of the overlap.
        QMdiSubWindow *tornato = ridotte.takeFirst();
        tornato->showNormal();
        lascia();
        QVERIFY(!tornato->isMinimized());
        int coperte = 0;
        for (QMdiSubWindow *s : ridotte) {
            QVERIFY(s->isMinimized());
            const QRect comune = s->geometry() & tornato->geometry();
            if (comune.isEmpty())
                continue;
            ++coperte;
            QWidget *visto = vista->childAt(comune.center());
            QVERIFY2(visto && (visto == tornato || tornato->isAncestorOf(visto)), qPrintable(s->windowTitle()));
        }
        // At least one overlap is needed, or the loop above checked nothing.
        QVERIFY(coperte > 0);
    }

    // "Affianca" (both ways) and cascade: the calendar and the clocks keep their size, and in the
    // tiles the other windows do not cover them.
    void leFormeFisseTengonoLaMisura_data()
    {
        // 1 stacks the windows one above the other, 2 places them side by side, and 0 cascades
        // them.
        QTest::addColumn<int>("modo");
        QTest::newRow("una sopra l'altra") << 1;
        QTest::newRow("affiancate") << 2;
        QTest::newRow("a cascata") << 0;
    }
    void leFormeFisseTengonoLaMisura()
    {
        QFETCH(int, modo);
        // Opened through the links, as the program's own commands do.
        collegamenti().MostraCalendario();
        lascia();
        QMdiSubWindow *calendario = cornice(frmCalendario::istanza());
        QList<QMdiSubWindow *> fisse{calendario, cornice(orologio(1)), cornice(orologio(9))};
        QList<QMdiSubWindow *> libere{semplice(QStringLiteral("a")), semplice(QStringLiteral("b"))};
        lascia();
        QList<QSize> misure;
        for (QMdiSubWindow *s : fisse) {
            // The calendar and the clocks are fixed shapes, and the plain labels are not.
            QVERIFY(FormaFissa(s));
            misure << s->size();
        }
        for (QMdiSubWindow *s : libere)
            QVERIFY(!FormaFissa(s));
        m_main->DisponiFinestre(modo);
        lascia();
        for (int i = 0; i < fisse.size(); ++i) {
            // After arranging, each fixed window keeps its size, stays inside the area and, if it
            // is a clock, stays square.
            QCOMPARE(fisse.at(i)->size(), misure.at(i));
            dentro(fisse.at(i));
            auto *o = qobject_cast<Orologio *>(fisse.at(i)->widget());
            if (o)
                QCOMPARE(o->width(), o->height());
        }
        // The cascade checks only that the sizes are kept.
        if (modo == 0)
            return;
        const QRect a = AreaVisibile(area());
        // In the tiles, each free window spans the area's full width (mode 1) or full height (mode
        // 2), and overlaps no fixed window.
        for (QMdiSubWindow *s : libere) {
            dentro(s);
            // as wide (tall) as the area that is left
            if (modo == 1)
                QCOMPARE(s->width(), a.width());
            else
                QCOMPARE(s->height(), a.height());
            for (QMdiSubWindow *f : fisse)
                QVERIFY2(!s->geometry().intersects(f->geometry()), qPrintable(f->windowTitle()));
        }
    }
};

// QTEST_MAIN builds the QApplication these widgets need. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAspettoGui)
#include "test_aspetto_gui.moc"
