/*
 * Keeps one background widget, held in g_sfondo, behind the MDI area's viewport. MostraSfondoTiled
 * creates it over the viewport, and its paint covers it with copies of tile ParSfondo. An event
 * filter on the viewport keeps the widget's size equal to the viewport's, and each resize places
 * the band and the four corner labels through PosizionaDecorazioni. The free functions give the
 * rest of the program access to that single instance, and each does nothing when there is none.
 * ApriInWorkspace opens windows as MDI children, then lowers the background so it stays beneath
 * them.
 */
#include "appearance/gui/frmSfondoTiled.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "appearance/Sfondi.h"
#include "appearance/gui/Immagini.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "platform/gui/AreaFinestre.h"
#include "startup/Modulo1.h"

namespace vel::gui {

namespace {
// Guarded pointer that becomes null by itself when the background widget is destroyed, so every
// entry point can test it before use.
QPointer<frmSfondoTiled> g_sfondo;

QWidget *workspace()
{
    FinestraPrincipale *m = principale();
    // Null when there is no main window or it has no MDI area; callers then do nothing or fall
    // back to top-level windows.
    return m && m->mdiArea() ? m->mdiArea()->viewport() : nullptr;
}
} // namespace

void Tile(QPainter &p, const QPixmap &immagine, const QRect &area, const QColor &tinta)
{
    // A null or zero-sized pixmap cannot be tiled, so the area gets the flat tint instead (by
    // default 212, 218, 226).
    if (immagine.isNull() || immagine.width() <= 0 || immagine.height() <= 0) {
        p.fillRect(area, tinta);
        return;
    }
    // One call paints every copy, from the area's top left corner; nothing else runs meanwhile.
    p.drawTiledPixmap(area, immagine);
}

// ---- band -------------------------------------------------------------------------------------

Fascia::Fascia(QWidget *genitore) : QWidget(genitore)
{
    // Clicks go through the band to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Fascia::impostaImmagine(const QPixmap &immagine)
{
    m_immagine = immagine;
    // The height follows the picture in device-independent pixels, so a 60 px pixmap at ratio 2
    // gives a 30 px band; a null picture leaves the height as it was and paints nothing.
    if (!immagine.isNull())
        setFixedHeight(qRound(immagine.deviceIndependentSize().height()));
    update();
}

void Fascia::paintEvent(QPaintEvent *)
{
    if (m_immagine.isNull())
        return;
    QPainter p(this);
    p.drawTiledPixmap(rect(), m_immagine);
}

// ---- the background window ----------------------------------------------------------------------

frmSfondoTiled::frmSfondoTiled(QWidget *ws) : QWidget(ws)
{
    setObjectName(QStringLiteral("frmSfondoTiled"));
    // The paint fills every pixel, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    Immagini &negozio = Immagini::istanza();
    auto *fascia = new Fascia(this);
    fascia->setObjectName(QStringLiteral("Image1"));
    fascia->impostaImmagine(negozio.decorazione(1));
    Image1 = fascia;
    QLabel **angoli[] = {&Image2, &Image3, &Image4, &Image5};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image%1").arg(i + 2));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QPixmap px = negozio.decorazione(i + 2);
        l->setPixmap(px);
        // Each corner label takes its picture's size, because Form_Resize reads these sizes to
        // place them.
        l->resize(px.deviceIndependentSize().toSize());
        *angoli[i] = l;
    }
    if (ws) {
        // The filter lets eventFilter follow every later resize of the viewport; the first
        // geometry is taken here.
        ws->installEventFilter(this);
        setGeometry(ws->rect());
    }
    Form_Resize();
}

frmSfondoTiled::~frmSfondoTiled()
{
    // Clears the shared pointer only while it still names this widget, so a newer instance stays
    // reachable.
    if (g_sfondo == this)
        g_sfondo = nullptr;
}

frmSfondoTiled *frmSfondoTiled::istanza()
{
    return g_sfondo;
}

void frmSfondoTiled::RidisegnaSfondo(int indice)
{
    // Only stores the index; the paint reads ParSfondo, so the tile drawn is always the stored
    // one.
    if (indice != ParSfondo)
        ParSfondo = indice;
    update();
}

void frmSfondoTiled::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The tile is looked up on every paint, so a changed ParSfondo shows at the next update.
    const QPixmap tile = Immagini::istanza().sfondoTiled(ParSfondo);
    // Records -1 when the tile is missing and the flat tint is drawn instead, for sfondoDipinto.
    m_dipinto = tile.isNull() ? -1 : ParSfondo;
    Tile(p, tile, rect());
}

void frmSfondoTiled::Form_Resize()
{
    const QSize angoli[4] = {Image2->size(), Image3->size(), Image4->size(), Image5->size()};
    const PosizioniDecorazioni pos = PosizionaDecorazioni(size(), Image1->height(), angoli);
    // Geometry and positions are set only when they differ, which avoids needless move events and
    // repaints.
    if (Image1->geometry() != pos.fascia)
        Image1->setGeometry(pos.fascia);
    QLabel *immagini[4] = {Image2, Image3, Image4, Image5};
    for (int i = 0; i < 4; ++i)
        if (immagini[i]->pos() != pos.angoli[i])
            immagini[i]->move(pos.angoli[i]);
}

void frmSfondoTiled::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Repositions the decorations on every size change, including those that the event filter
    // forces.
    Form_Resize();
}

bool frmSfondoTiled::eventFilter(QObject *oggetto, QEvent *e)
{
    // Whatever changes the workspace's size (the main window, a toolbar shown or hidden), the
    // background keeps covering it.
    if (oggetto == parentWidget() && e->type() == QEvent::Resize)
        resize(parentWidget()->size());
    // The event is never consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(oggetto, e);
}

// ---- entry points ---------------------------------------------------------------------------------

int NumeroSfondiTiled()
{
    return vel::NumeroSfondi;
}

void MostraSfondoTiled()
{
    QWidget *ws = workspace();
    if (!ws)
        return;
    // A widget whose parent is no longer the current viewport is deleted and rebuilt on the
    // viewport.
    if (!g_sfondo || g_sfondo->parentWidget() != ws) {
        delete g_sfondo.data();
        g_sfondo = new frmSfondoTiled(ws);
    }
    g_sfondo->setGeometry(ws->rect());
    g_sfondo->show();
    // Lowered after show, so it sits beneath any subwindow already open.
    SfondoInFondo();
}

void RidisegnaSfondo()
{
    if (g_sfondo)
        g_sfondo->RidisegnaSfondo(ParSfondo);
}

void AdattaSfondo(QSize twips)
{
    if (!g_sfondo)
        return;
    g_sfondo->resize(daTwips(twips.width()), daTwips(twips.height()));
}

void SfondoInFondo()
{
    if (g_sfondo)
        g_sfondo->lower();
}

QMdiSubWindow *ApriInWorkspace(QWidget *finestra, bool fissa, QSize dimensione)
{
    FinestraPrincipale *m = principale();
    // Without an MDI area the window opens top-level and the result is null, so callers must allow
    // for a null subwindow.
    if (!m || !m->mdiArea()) {
        if (dimensione.isValid())
            finestra->resize(dimensione);
        finestra->show();
        return nullptr;
    }
    Qt::WindowFlags tipo = Qt::SubWindow;
    if (fissa)
        tipo |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow *sotto = m->mdiArea()->addSubWindow(finestra, tipo);
    // Closing the subwindow deletes it together with the window it wraps.
    sotto->setAttribute(Qt::WA_DeleteOnClose);
    if (fissa) {
        // A fixed window has no rubber-band resize and is frozen at the size hint it has after
        // adjustSize.
        sotto->setOption(QMdiSubWindow::RubberBandResize, false);
        sotto->adjustSize();
        sotto->setFixedSize(sotto->sizeHint());
    } else if (dimensione.isValid()) {
        // The requested size never drops below the subwindow's minimum size hint.
        sotto->resize(dimensione.expandedTo(sotto->minimumSizeHint()));
    }
    sotto->show();
    // wholly inside what shows of the workspace
    PortaNellArea(sotto);
    SfondoInFondo();
    return sotto;
}

void PortaDavanti(QWidget *finestra)
{
    // A window inside the workspace is restored and activated through its subwindow; any other
    // window is treated as top-level.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget())) {
        sotto->showNormal();
        if (sotto->mdiArea())
            sotto->mdiArea()->setActiveSubWindow(sotto);
        return;
    }
    finestra->showNormal();
    finestra->raise();
    finestra->activateWindow();
}

void ChiudiFinestra(QWidget *finestra)
{
    // Closing the subwindow rather than the inner widget also removes the frame.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        sotto->close();
    else
        finestra->close();
}

} // namespace vel::gui
