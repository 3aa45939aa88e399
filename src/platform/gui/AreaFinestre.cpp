/*
 * Keeps MDI child windows inside the part of the area that shows on screen, and arranges them. The
 * free functions do the geometry. AreaVisibile clips the viewport to the screen's available
 * rectangle, and PortaNellArea clamps one window into it. inFila lays windows in rows or columns,
 * and DisponiIcone, AffiancaFinestre and SovrapponiFinestre build the arrangements on top of it.
 * Sorvegliante filters events on the viewport and on each child window: it collects windows to fix
 * and flags for the icons, then sistema applies them once per pass of the event loop and calls the
 * caller's callback.
 */
#include "platform/gui/AreaFinestre.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <utility>

namespace vel::gui {
namespace {

// This dynamic property is set by ImpostaFormaFissa and read by segnata. It may sit on the
// sub-window or on the widget it shows.
const char *const ProprietaFormaFissa = "velmorin_formaFissa";

bool segnata(const QWidget *w) { return w && w->property(ProprietaFormaFissa).toBool(); }

// The windows of the area that show, in the order they were opened.
QList<QMdiSubWindow *> finestre(const QMdiArea *area, bool ridotte)
{
    // ridotte picks the minimized windows (true) or the others (false). Hidden windows are left
    // out either way.
    QList<QMdiSubWindow *> elenco;
    for (QMdiSubWindow *s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && s->isMinimized() == ridotte)
            elenco << s;
    return elenco;
}

// Windows in rows (or columns) from a corner of the rectangle, each at its own size; returns the
// height of the rows (the width of the columns).
int inFila(const QList<QMdiSubWindow *> &elenco, const QRect &r, Qt::Orientation verso)
{
    // usato is the thickness of the rows already filled, lungo is how far along the current row
    // has got, and spessore is the thickest window in that row. Example: width 300, windows 200,
    // 150 and 100 wide and 50, 40 and 30 tall. The first goes at x 0. The second would end at 350,
    // so a new row starts 50 higher. The third follows it at x 150. The result is 50 + 40 = 90.
    int usato = 0, lungo = 0, spessore = 0;
    for (QMdiSubWindow *s : elenco) {
        const QSize d = s->size();
        if (verso == Qt::Horizontal) {   // rows along the bottom, left to right, going up
            // A row breaks only when it already holds a window, so a window wider than the whole
            // row still gets a row of its own.
            if (lungo > 0 && lungo + d.width() > r.width()) {
                usato += spessore;
                lungo = spessore = 0;
            }
            // r.bottom() + 1 is the first line below the rectangle, so the window's bottom edge
            // lands on the rectangle's bottom edge.
            s->move(r.left() + lungo, r.bottom() + 1 - usato - d.height());
            lungo += d.width();
            spessore = std::max(spessore, d.height());
        } else {                         // columns along the right edge, top to bottom, going left
            if (lungo > 0 && lungo + d.height() > r.height()) {
                usato += spessore;
                lungo = spessore = 0;
            }
            s->move(r.right() + 1 - usato - d.width(), r.top() + lungo);
            lungo += d.height();
            spessore = std::max(spessore, d.width());
        }
    }
    return usato + spessore;
}

// The area is its QObject parent, so the watcher is deleted together with the area.
class Sorvegliante : public QObject {
public:
    Sorvegliante(QMdiArea *area, std::function<void()> dopo)
        : QObject(area), m_area(area), m_vista(area->viewport()), m_dopo(std::move(dopo))
    {
        // Child windows are children of the viewport, so ChildAdded and ChildPolished there reveal
        // each new window. Windows that already exist are followed right away.
        m_vista->installEventFilter(this);
        for (QMdiSubWindow *s : area->subWindowList())
            segui(s);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *e) override
    {
        if (oggetto == m_vista) {
            // Both events can arrive for the same window. segui ignores a window it already
            // follows.
            if (e->type() == QEvent::ChildPolished || e->type() == QEvent::ChildAdded) {
                if (auto *s = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(e)->child()))
                    segui(s);
            } else if (e->type() == QEvent::Resize) {
                // A resized viewport changes the visible rectangle, so only the icons are placed
                // again. Open windows are not queued here.
                m_icone = true;
                pianifica();
            }
        } else if (auto *s = qobject_cast<QMdiSubWindow *>(oggetto)) {
            switch (e->type()) {
            case QEvent::Show:
            case QEvent::Resize:
                // Show and Resize queue the window to be brought inside. The list holds each
                // window at most once.
                if (!m_daSistemare.contains(s))
                    m_daSistemare << s;
                pianifica();
                break;
            case QEvent::WindowStateChange:
                m_icone = true;
                // This flag stays set until the next sistema. One minimization in a round puts the
                // icons in front, even if another window was restored in the same round.
                m_iconeDavanti = m_iconeDavanti || s->isMinimized();
                // a window back from its icon comes in front of the icons
                if (!s->isMinimized() && (static_cast<QWindowStateChangeEvent *>(e)->oldState() & Qt::WindowMinimized)
                    && !m_ripristinate.contains(s))
                    m_ripristinate << s;
                pianifica();
                break;
            default:
                break;
            }
        }
        // The filter never consumes an event; it only watches.
        return QObject::eventFilter(oggetto, e);
    }

private:
    // A window followed for the first time is also queued to be brought inside on the next round.
    void segui(QMdiSubWindow *s)
    {
        if (m_seguite.contains(s))
            return;
        m_seguite << s;
        s->installEventFilter(this);
        m_daSistemare << s;
        pianifica();
    }
    // Once the events of the moment are done (the area's own placing of a new window included).
    void pianifica()
    {
        // Many events in one pass of the loop lead to a single sistema.
        if (m_pianificato)
            return;
        m_pianificato = true;
        // A zero timer runs after the events already queued, so the area has placed a new window
        // before it is moved. With this as the context object, the call is dropped if the watcher
        // is gone.
        QTimer::singleShot(0, this, [this] { sistema(); });
    }
    void sistema()
    {
        m_pianificato = false;
        // Each list is taken out before it is walked. Moving or resizing a window raises new
        // Resize events that queue it for the next round instead of changing this list. That next
        // round finds nothing to change, because PortaNellArea acts only on a window that is
        // outside or too large.
        const auto daSistemare = std::exchange(m_daSistemare, {});
        for (const QPointer<QMdiSubWindow> &s : daSistemare)
            if (s)
                PortaNellArea(s);
        // Icons are laid out after the windows are brought inside and before restored windows are
        // raised. This way a restored window ends up above icons that were just put in front.
        if (std::exchange(m_icone, false))
            DisponiIcone(m_area, std::exchange(m_iconeDavanti, false));
        for (const QPointer<QMdiSubWindow> &s : std::exchange(m_ripristinate, {}))
            if (s && !s->isMinimized())
                s->raise();
        // A QPointer becomes null when its window is destroyed. Removing those entries keeps the
        // list from growing.
        m_seguite.removeAll(nullptr);
        if (m_dopo)
            m_dopo();
    }

    QMdiArea *m_area;
    QWidget *m_vista;   // the area's viewport, where the child windows live
    // Called at the end of every sistema. It may be empty.
    std::function<void()> m_dopo;
    // The windows that already have this filter installed, so each window is followed only once.
    QList<QPointer<QMdiSubWindow>> m_seguite;
    QList<QPointer<QMdiSubWindow>> m_daSistemare;
    QList<QPointer<QMdiSubWindow>> m_ripristinate;   // back from their icons since the last round
    bool m_icone = false;
    bool m_iconeDavanti = false;   // a window was minimized: its icon shows in front
    bool m_pianificato = false;
};

} // namespace

// A null window is ignored.
void ImpostaFormaFissa(QWidget *finestra)
{
    if (finestra)
        finestra->setProperty(ProprietaFormaFissa, true);
}

bool FormaFissa(const QMdiSubWindow *sotto)
{
    if (!sotto)
        return false;
    // A window whose minimum size equals its maximum size cannot be resized, so it counts as fixed
    // even without the mark.
    return segnata(sotto) || segnata(sotto->widget()) || sotto->minimumSize() == sotto->maximumSize();
}

QRect AreaVisibile(const QMdiArea *area)
{
    const QWidget *vp = area->viewport();
    QRect r = vp->rect();
    // Without a screen, the whole viewport rectangle is used.
    if (const QScreen *schermo = vp->screen()) {
        const QRect s = schermo->availableGeometry();
        // The screen's available rectangle is mapped into viewport coordinates. If the viewport
        // lies wholly outside it, the viewport rectangle is kept rather than an empty one.
        const QRect sulloSchermo(vp->mapFromGlobal(s.topLeft()), s.size());
        if (r.intersects(sulloSchermo))
            r &= sulloSchermo;
    }
    return r;
}

void PortaNellArea(QMdiSubWindow *sotto)
{
    QMdiArea *area = sotto ? sotto->mdiArea() : nullptr;
    if (!area || !sotto->isVisible() || sotto->isMinimized() || sotto->isMaximized())
        return;
    const QRect a = AreaVisibile(area);
    if (!FormaFissa(sotto)) {
        // The size is capped by the visible area but never goes below the minimum size hint or the
        // minimum size. So a window can still be larger than the area; the clamping below then
        // keeps its top-left corner visible.
        const QSize d = sotto->size().boundedTo(a.size()).expandedTo(sotto->minimumSizeHint()).expandedTo(sotto->minimumSize());
        if (d != sotto->size())
            sotto->resize(d);
    }
    // Example: the area spans x 0 to 799 and a 300-wide window is at x 700. min(700, 500) = 500
    // and max(0, 500) = 500. If the window is wider than the area, the second bound falls below
    // the left edge and x becomes the left edge.
    const int x = std::max(a.left(), std::min(sotto->x(), a.right() + 1 - sotto->width()));
    const int y = std::max(a.top(), std::min(sotto->y(), a.bottom() + 1 - sotto->height()));
    if (QPoint(x, y) != sotto->pos())
        sotto->move(x, y);
}

int DisponiIcone(QMdiArea *area, bool davanti)
{
    const QList<QMdiSubWindow *> icone = finestre(area, true);
    const int altezza = inFila(icone, AreaVisibile(area), Qt::Horizontal);
    if (davanti)
        for (QMdiSubWindow *s : icone)
            s->raise();
    return altezza;
}

void AffiancaFinestre(QMdiArea *area, Qt::Orientation verso)
{
    QRect r = AreaVisibile(area);
    // The rows of icons are taken off the bottom, so tiled windows do not cover them.
    r.setBottom(r.bottom() - DisponiIcone(area));
    QList<QMdiSubWindow *> fisse, libere;
    for (QMdiSubWindow *s : finestre(area, false)) {
        if (s->isMaximized())
            s->showNormal();
        (FormaFissa(s) ? fisse : libere) << s;
    }
    // the fixed ones first, in a band; the others share what is left when that is a quarter or more
    if (!fisse.isEmpty()) {
        // When windows are stacked one above the other, the fixed ones go in a row along the
        // bottom. When they are side by side, the fixed ones go in a column along the right edge.
        const bool inRiga = verso == Qt::Vertical;
        const int banda = inFila(fisse, r, inRiga ? Qt::Horizontal : Qt::Vertical);
        QRect resto = r;
        if (inRiga)
            resto.setBottom(r.bottom() - banda);
        else
            resto.setRight(r.right() - banda);
        // Example: 600 pixels tall with a 200-pixel band leaves 400, and 400 * 4 >= 600, so the
        // rest is used. With a 500-pixel band, 100 * 4 < 600, so the free windows take the whole
        // rectangle, under the band.
        if ((inRiga ? resto.height() : resto.width()) * 4 >= (inRiga ? r.height() : r.width()))
            r = resto;
    }
    const int n = static_cast<int>(libere.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *s = libere.at(i);
        if (verso == Qt::Vertical) {
            // Each edge is computed from i / n of the whole height rather than from a fixed step.
            // The pieces then meet without gaps and the last one ends exactly at the bottom.
            // Height 100 in 3 gives 0–33, 33–66 and 66–100.
            const int y0 = r.top() + r.height() * i / n, y1 = r.top() + r.height() * (i + 1) / n;
            s->setGeometry(r.left(), y0, r.width(), y1 - y0);
        } else {
            const int x0 = r.left() + r.width() * i / n, x1 = r.left() + r.width() * (i + 1) / n;
            s->setGeometry(x0, r.top(), x1 - x0, r.height());
        }
    }
    // inside, and never under the others should the band have been too large to keep apart
    for (QMdiSubWindow *s : fisse) {
        PortaNellArea(s);
        s->raise();
    }
}

void SovrapponiFinestre(QMdiArea *area)
{
    QRect r = AreaVisibile(area);
    r.setBottom(r.bottom() - DisponiIcone(area));
    int k = 0;
    for (QMdiSubWindow *s : finestre(area, false)) {
        if (s->isMaximized())
            s->showNormal();
        // Each step is one title bar height, and at least 16 pixels.
        const int passo = std::max(16, s->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, s));
        QPoint p(r.left() + k * passo, r.top() + k * passo);
        // back to the corner once the next step would leave too little of the window inside
        if (k > 0 && (p.y() + std::min(s->height(), r.height() / 2) > r.bottom() + 1
                      || p.x() + std::min(s->width(), r.width() / 2) > r.right() + 1)) {
            k = 0;
            p = r.topLeft();
        }
        QSize d = s->size();
        if (!FormaFissa(s))
            d = d.boundedTo(QSize(r.right() + 1 - p.x(), r.bottom() + 1 - p.y())).expandedTo(s->minimumSizeHint());
        s->setGeometry(QRect(p, d));
        PortaNellArea(s);
        s->raise();
        ++k;
    }
}

void SorvegliaArea(QMdiArea *area, std::function<void()> dopo)
{
    // The watcher's parent is the area, which deletes it, so nothing needs to keep the pointer.
    if (area)
        new Sorvegliante(area, std::move(dopo));
}

} // namespace vel::gui
