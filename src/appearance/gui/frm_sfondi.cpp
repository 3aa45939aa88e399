/*
 * Shows a single chooser of background thumbnails, held in g_scelta, so a second request brings
 * the open chooser forward instead of opening another. Form_Load builds one Miniatura for each
 * entry of ImageList1, numbered from 1 and placed by DisponiMiniature, then sizes the window. A
 * thumbnail's click signal reaches Picture1_Click, which moves the selection mark, repaints the
 * background and stores the choice. OK closes the chooser through ChiudiFinestra, which also
 * removes its workspace frame.
 */
#include "appearance/gui/frm_sfondi.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "appearance/Sfondi.h"
#include "appearance/gui/Immagini.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "startup/Modulo1.h"

namespace vel::gui {

namespace {
QPointer<frm_sfondi> g_scelta;
// Height in pixels of the OK button along the bottom edge; it is also passed to the layout so that
// the thumbnails leave room for it.
constexpr int AltezzaOK = 30;
} // namespace

// ---- thumbnail ----------------------------------------------------------------------------------

Miniatura::Miniatura(int indice, QWidget *genitore) : QLabel(genitore), m_indice(indice)
{
    setObjectName(QStringLiteral("Picture1_%1").arg(indice));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Sfondo %1").arg(indice));
}

void Miniatura::impostaScelta(bool scelta)
{
    // No repaint when the state is unchanged.
    if (m_scelta == scelta)
        return;
    m_scelta = scelta;
    update();
}

void Miniatura::mousePressEvent(QMouseEvent *e)
{
    // Only the left button selects; other buttons keep QLabel's handling.
    if (e->button() == Qt::LeftButton)
        emit cliccata(m_indice);
    else
        QLabel::mousePressEvent(e);
}

void Miniatura::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!m_scelta)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255), 3));
    // The selection frame is drawn over the picture: a 3 px white border inset by 2.5, then a 2 px
    // blue border at the very edge.
    p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    p.setPen(QPen(QColor(20, 60, 150), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// ---- the chooser ----------------------------------------------------------------------------------

frm_sfondi::frm_sfondi(QWidget *genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("frm_sfondi"));
    setWindowTitle(QStringLiteral("Scegli lo sfondo"));
    // The chooser is deleted when it closes; its destructor then clears g_scelta.
    setAttribute(Qt::WA_DeleteOnClose);
    cmdClose = new QPushButton(QStringLiteral("OK"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setFixedHeight(AltezzaOK);
    connect(cmdClose, &QPushButton::clicked, this, &frm_sfondi::cmdClose_Click);
    Form_Load();
}

frm_sfondi::~frm_sfondi()
{
    if (g_scelta == this)
        g_scelta = nullptr;
}

frm_sfondi *frm_sfondi::istanza()
{
    return g_scelta;
}

void frm_sfondi::Form_Load()
{
    ImageList &miniature = Immagini::istanza().ImageList1();
    const int n = miniature.count();
    const DisposizioneScelta d = DisponiMiniature(n, DimensioneMiniatura, AltezzaOK);
    // Thumbnails run from 1 to n while tiles run from 0 to n-1: thumbnail 3 shows tile 2 and is
    // marked when ParSfondo is 2.
    for (int i = 1; i <= n; ++i) {
        auto *m = new Miniatura(i, this);
        m->setPixmap(miniature.immagine(i));
        m->setGeometry(QRect(d.posizioni.at(i - 1), DimensioneMiniatura));
        m->impostaScelta(i - 1 == ParSfondo);
        connect(m, &Miniatura::cliccata, this, &frm_sfondi::Picture1_Click);
        m->show();
        m_miniature.append(m);
    }
    LarghezzaScelta = d.finestra.width();
    AltezzaScelta = d.finestra.height();
    Form_Resize();
}

void frm_sfondi::Form_Resize()
{
    // Fixed at the size the layout computed; the button then spans the whole width at the bottom.
    setFixedSize(LarghezzaScelta, AltezzaScelta);
    cmdClose->setGeometry(0, height() - cmdClose->height(), width(), cmdClose->height());
}

Miniatura *frm_sfondi::Picture1(int indice) const
{
    if (indice < 1 || indice > m_miniature.size())
        return nullptr;
    return m_miniature.at(indice - 1);
}

void frm_sfondi::Picture1_Click(int indice)
{
    // An index outside 1..N is ignored and changes nothing.
    if (indice < 1 || indice > m_miniature.size())
        return;
    ParSfondo = indice - 1;
    for (Miniatura *m : std::as_const(m_miniature))
        m->impostaScelta(m->indice() == indice);
    // Repaints through the shared background, which does nothing when the background is not shown.
    RidisegnaSfondo();
    // Stored at once: the chooser stays open to try others.
    SalvaSfondo(ParSfondo);
}

void frm_sfondi::cmdClose_Click()
{
    ChiudiFinestra(this);
}

void MostraSceltaSfondi()
{
    if (g_scelta) {
        PortaDavanti(g_scelta);
        return;
    }
    g_scelta = new frm_sfondi();
    // Opened as fixed, so the subwindow keeps the size that Form_Resize set.
    ApriInWorkspace(g_scelta, true);
}

} // namespace vel::gui
