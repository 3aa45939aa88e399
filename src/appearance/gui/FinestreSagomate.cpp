/*
 * Cuts widgets to the outline of a picture and paints that picture on them. cDIBSectionRegion
 * holds one optional QRegion and a list of guarded pointers to the windows it masks, so Destroy
 * can unmask every window still alive. FinestraSagomata owns one such region, and Form_Load must
 * run after construction to build the shape and the face it paints. The logo and badge subclasses
 * ignore the mouse and follow their parent's resizes, and creaNelWorkspace builds and loads either
 * one inside the main window's MDI viewport.
 */
#include "appearance/gui/FinestreSagomate.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>

#include "appearance/gui/Immagini.h"
#include "platform/gui/FinestraPrincipale.h"

namespace vel::gui {

// ---- shape ----------------------------------------------------------------------------------------

void cDIBSectionRegion::Create(const cDIBSection &dib, quint32 coloreTrasparente)
{
    // Clearing first unmasks and unlists every window of the old shape, so a window must be
    // applied again after each Create.
    Destroy();
    // A zero-sized picture leaves m_forma empty, and windows applied later get their mask cleared
    // instead.
    if (dib.Width() <= 0 || dib.Height() <= 0)
        return;
    m_forma = RegioneTrasparente(dib, coloreTrasparente);
}

void cDIBSectionRegion::Applied(QWidget *finestra, bool stato)
{
    if (!finestra)
        return;
    if (stato) {
        // The list check keeps one entry per window however often it is applied.
        if (!Applied(finestra))
            m_finestre.append(finestra);
        if (m_forma)
            finestra->setMask(*m_forma);
        else
            finestra->clearMask();
        finestra->update();
        return;
    }
    finestra->clearMask();
    finestra->update();
    // Windows are kept through QPointer, so removal compares against a guarded copy; a window
    // deleted meanwhile is already null in the list and is skipped by Destroy.
    m_finestre.removeAll(QPointer<QWidget>(finestra));
}

bool cDIBSectionRegion::Applied(QWidget *finestra) const
{
    for (const QPointer<QWidget> &f : m_finestre)
        if (f == finestra)
            return true;
    return false;
}

void cDIBSectionRegion::Destroy()
{
    for (const QPointer<QWidget> &f : std::as_const(m_finestre))
        if (f)
            f->clearMask();
    m_finestre.clear();
    m_forma.reset();
}

// ---- shaped window ----------------------------------------------------------------------------------

FinestraSagomata::FinestraSagomata(const QPixmap &immagine, QWidget *genitore, Qt::WindowFlags tipo)
    : QWidget(genitore, tipo), m_picBackground(immagine)
{
    // Device-independent size divides the pixel size by the pixmap's ratio: a 200×100 pixmap at
    // ratio 2 gives a 100×50 widget.
    resize(immagine.deviceIndependentSize().toSize());
}

FinestraSagomata::~FinestraSagomata()
{
    // The shape leaves with the window, off every window it was given to.
    if (m_regione)
        m_regione->Destroy();
}

void CaricaSagoma(QWidget *finestra, const QPixmap &immagine, std::unique_ptr<cDIBSectionRegion> &regione)
{
    cDIBSection dib;
    dib.CreateFromPicture(immagine.toImage());
    if (!regione)
        regione = std::make_unique<cDIBSectionRegion>();
    regione->Create(dib, 0);
    regione->Applied(finestra, true);
}

void FinestraSagomata::Form_Load()
{
    CaricaSagoma(this, m_picBackground, m_regione);
    m_faccia = m_picBackground;
    update();
}

void FinestraSagomata::paintEvent(QPaintEvent *)
{
    // m_faccia stays null until Form_Load, so nothing is drawn before loading.
    if (m_faccia.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_faccia);
}

// ---- logo and badge ------------------------------------------------------------------------------------

frmLogo::frmLogo(QWidget *ws) : FinestraSagomata(Immagini::istanza().picLogo(), ws)
{
    setObjectName(QStringLiteral("frmLogo"));
    // A picture: clicks go to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Watching the parent lets eventFilter reposition the window on each parent resize.
    if (ws)
        ws->installEventFilter(this);
}

bool frmLogo::eventFilter(QObject *oggetto, QEvent *e)
{
    if (oggetto == parentWidget() && e->type() == QEvent::Resize)
        move((parentWidget()->width() - width()) / 2, y());
    return FinestraSagomata::eventFilter(oggetto, e);
}

frmI0QQQ::frmI0QQQ(QWidget *ws) : FinestraSagomata(Immagini::istanza().picI0QQQ(), ws)
{
    setObjectName(QStringLiteral("frmI0QQQ"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (ws)
        ws->installEventFilter(this);
}

bool frmI0QQQ::eventFilter(QObject *oggetto, QEvent *e)
{
    if (oggetto == parentWidget() && e->type() == QEvent::Resize)
        move(parentWidget()->width() - width(), parentWidget()->height() - height());
    return FinestraSagomata::eventFilter(oggetto, e);
}

namespace {
template <class Finestra>
QWidget *creaNelWorkspace(FinestraPrincipale *principale)
{
    // No main window or no MDI area gives nullptr and creates nothing.
    if (!principale || !principale->mdiArea())
        return nullptr;
    // Parenting on the viewport makes the viewport the parent whose resizes the subclasses filter.
    auto *f = new Finestra(principale->mdiArea()->viewport());
    f->Form_Load();
    return f;
}
} // namespace

QWidget *CreaLogo(FinestraPrincipale *principale) { return creaNelWorkspace<frmLogo>(principale); }
QWidget *CreaI0QQQ(FinestraPrincipale *principale) { return creaNelWorkspace<frmI0QQQ>(principale); }

} // namespace vel::gui
