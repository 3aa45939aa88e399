/*
 * The main statistics window. MostraStatistiche creates it, places it in the main window's area
 * and calls Calcola. Calcola reads the stored main statistics, builds one row of widgets per
 * statistic and fills them through vel::CalcolaStatistiche, painting each row as it is done.
 * lblStatDesc, lblStatNum, lblStatPerc and barStat are parallel vectors indexed by row, and
 * UltimaRiga is their last index; mostraRiga and the scrolling step check against it. Dragging the
 * body moves the window, paintEvent tiles the background, resizeEvent places widgets in twips, and
 * OK deletes the rows and closes the window.
 */
#include "stats/gui/frmStatistiche.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "appearance/gui/Immagini.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "records/gui/FinestraFiglia.h"
#include "startup/Modulo1.h"
#include "stats/gui/Grafici.h"

namespace vel::gui {
namespace {

// This is the index passed to picBackground for this window's background.
constexpr int SfondoFinestra = 4;
constexpr int AltezzaRiga = 330;   // twips
// widths of the row's columns, twips
constexpr int LarghezzaDescrizione = 4200, LarghezzaNumero = 1100, LarghezzaPercentuale = 1000;

QLabel *nuovaEtichetta(QWidget *genitore, Qt::Alignment allineamento)
{
    auto *l = new QLabel(genitore);
    l->setAlignment(allineamento | Qt::AlignVCenter);
    // The row's labels let mouse presses through to the widget beneath them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

void MostraStatistiche()
{
    auto *f = new frmStatistiche();
    // The window is placed before Calcola runs, so it is on screen while the rows fill in.
    MostraNellArea(f, QSize(daTwips(9300), daTwips(7200)));
    f->Calcola();
}

frmStatistiche::frmStatistiche(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStatistiche"));
    setWindowTitle(QStringLiteral("Statistiche"));
    m_picture1 = Immagini::istanza().picBackground(SfondoFinestra);

    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setLineWidth(3);
    SSPanel1->setAutoFillBackground(true);
    SSPanel1->setFixedHeight(daTwips(540));
    QFont grassetto = SSPanel1->font();
    grassetto.setBold(true);
    SSPanel1->setFont(grassetto);
    QPalette pal = SSPanel1->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    SSPanel1->setPalette(pal);

    const QPixmap icona = Immagini::istanza().icona32();
    // Both icons use the same pixmap, sized to its device-independent size so a high-DPI pixmap is
    // not stretched.
    for (QLabel **l : {&Image1, &Image2}) {
        *l = new QLabel(this);
        (*l)->setPixmap(icona);
        (*l)->setFixedSize(icona.deviceIndependentSize().toSize());
        (*l)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));

    Righe = new QScrollArea(this);
    Righe->setObjectName(QStringLiteral("Righe"));
    Righe->setFrameShape(QFrame::NoFrame);
    Righe->setWidgetResizable(true);
    Righe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the container do not fill themselves, so the tiled background shows behind
    // the rows.
    Righe->viewport()->setAutoFillBackground(false);
    m_contenitore = new QWidget;
    m_contenitore->setAutoFillBackground(false);
    Righe->setWidget(m_contenitore);

    OK = NuovoPulsante(QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setParent(this);
    OK->setFixedHeight(daTwips(405));
    // OK stays hidden until Calcola has finished.
    OK->hide();
    connect(OK, &QPushButton::clicked, this, &frmStatistiche::OK_Click);
}

void frmStatistiche::resizeEvent(QResizeEvent *)
{
    // Layout is worked out in twips and converted back. With w = 9300 the panel is 8220 twips wide
    // and OK is 8220 / 7 = 1174 twips wide.
    const int w = inTwips(width()), h = inTwips(height());
    SSPanel1->setGeometry(daTwips(1020), daTwips(60), daTwips(w - 1080), SSPanel1->height());
    Image1->move(daTwips(120), daTwips(180));
    // This reads SSPanel1's new width, so it must follow the panel's setGeometry.
    Image2->move(daTwips(inTwips(SSPanel1->width()) - 300), daTwips(180));
    OK->setFixedWidth(daTwips((w - 1080) / 7));
    // OK is placed first because the rows' area ends 120 twips above its top.
    const int okTop = h - inTwips(OK->height()) - 60;
    OK->move(daTwips(w - inTwips(OK->width()) - 60), daTwips(okTop));
    const int righeTop = 60 + inTwips(SSPanel1->height()) + 300;
    Righe->setGeometry(daTwips(240), daTwips(righeTop), daTwips(w - 360), daTwips(okTop - 120 - righeTop));
}

void frmStatistiche::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Tile(p, m_picture1, rect());
    // the frame round the whole window
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void frmStatistiche::mousePressEvent(QMouseEvent *e)
{
    // Only the left button starts a drag.
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // the body moves the window as its title bar would (its frame in the main window's area)
    m_trascina = true;
    // Global positions are used because the window itself moves under the cursor.
    m_presa = e->globalPosition().toPoint();
}

void frmStatistiche::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_trascina)
        return QWidget::mouseMoveEvent(e);
    // The parent is moved when there is one, since it is the frame in the area; otherwise the
    // window itself moves.
    QWidget *cornice = parentWidget() ? parentWidget() : this;
    const QPoint ora = e->globalPosition().toPoint();
    cornice->move(cornice->pos() + ora - m_presa);
    // The grab point is reset, so each move adds only the latest step.
    m_presa = ora;
}

void frmStatistiche::mouseReleaseEvent(QMouseEvent *e)
{
    m_trascina = false;
    QWidget::mouseReleaseEvent(e);
}

void frmStatistiche::Calcola()
{
    // A second call returns at once, so the rows are never built twice.
    if (m_calcolata)
        return;
    m_calcolata = true;
    MostraAttesa(true);
    // Engine errors thrown while reading the statistics or counting records end up here. Failures
    // of single queries come back in esito.errori instead. OK is shown in both cases, so the
    // window can always be closed.
    try {
        const std::vector<QueryStatistica> statistiche = StatisticheMain(dbArchivio());
        CreaRighe(static_cast<int>(statistiche.size()));
        CalcolaStatistiche(statistiche);
    } catch (const ErroreMotore &e) {
        MostraAttesa(false);
        MostraErroreMotore(e);
    }
    MostraAttesa(false);
    OK->show();
}

void frmStatistiche::CreaRighe(int righe)
{
    // With no statistics UltimaRiga is -1, the loop does nothing, and the container's minimum size
    // is 0 × 0.
    UltimaRiga = righe - 1;
    const int alto = daTwips(AltezzaRiga);
    for (int i = 0; i <= UltimaRiga; ++i) {
        auto *desc = nuovaEtichetta(m_contenitore, Qt::AlignLeft);
        auto *num = nuovaEtichetta(m_contenitore, Qt::AlignRight);
        auto *perc = nuovaEtichetta(m_contenitore, Qt::AlignRight);
        auto *barra = new BarraPercentuale(m_contenitore);
        barra->setAttribute(Qt::WA_TransparentForMouseEvents);
        desc->setObjectName(QStringLiteral("lblStatDesc_%1").arg(i));
        num->setObjectName(QStringLiteral("lblStatNum_%1").arg(i));
        perc->setObjectName(QStringLiteral("lblStatPerc_%1").arg(i));
        barra->setObjectName(QStringLiteral("barStat_%1").arg(i));
        // stacked under row 0, one row's height apart
        int x = 0;
        // Row i sits at y = i × alto. Its description, number and percentage are 4200, 1100 and
        // 1000 twips wide, then come a 120 twip gap and a 2000 twip bar.
        desc->setGeometry(x, alto * i, daTwips(LarghezzaDescrizione), alto);
        x += desc->width();
        num->setGeometry(x, alto * i, daTwips(LarghezzaNumero), alto);
        x += num->width();
        perc->setGeometry(x, alto * i, daTwips(LarghezzaPercentuale), alto);
        x += perc->width() + daTwips(120);
        barra->setGeometry(x, alto * i, daTwips(2000), alto);
        lblStatDesc.push_back(desc);
        lblStatNum.push_back(num);
        lblStatPerc.push_back(perc);
        barStat.push_back(barra);
        for (QWidget *w : {static_cast<QWidget *>(desc), static_cast<QWidget *>(num), static_cast<QWidget *>(perc),
                           static_cast<QWidget *>(barra)})
            w->show();
    }
    // The container's minimum size lets the scroll area scroll once the rows outgrow it.
    m_contenitore->setMinimumSize(barStat.empty() ? 0 : barStat.back()->geometry().right() + 1, alto * (UltimaRiga + 1));
}

void frmStatistiche::mostraRiga(int indice, const VoceStatistica &voce)
{
    // Indices outside the built rows are ignored.
    if (indice < 0 || indice > UltimaRiga)
        return;
    const auto i = static_cast<size_t>(indice);
    lblStatDesc[i]->setText(voce.descrizione);
    lblStatNum[i]->setText(voce.numero);
    lblStatPerc[i]->setText(voce.percentuale);
    barStat[i]->impostaFrazione(voce.frazione);
}

void frmStatistiche::CalcolaStatistiche(const std::vector<QueryStatistica> &statistiche)
{
    // The total is counted afresh at every opening and feeds both the title and the percentages.
    TotaleNominativi = ContaNominativi(dbArchivio());
    SSPanel1->setText(TitoloStatistiche(TotaleNominativi));
    const EsitoStatistiche esito = vel::CalcolaStatistiche(
        dbArchivio(), statistiche, TotaleNominativi, FlagRistat, [this](int i, const VoceStatistica &voce) {
            mostraRiga(i, voce);
            if (i >= 0 && i <= UltimaRiga)
                Righe->ensureWidgetVisible(lblStatDesc[static_cast<size_t>(i)], 0, 0);
            // the rows done so far appear, over the wait window's absence
            MostraAttesa(false);
            // repaint() paints at once instead of queuing, so the row shows while the remaining
            // queries still run inside this same call.
            repaint();
            MostraAttesa(true);
        });
    // When all rows are done, the view returns to the first row.
    Righe->verticalScrollBar()->setValue(0);
    if (!esito.errori.isEmpty()) {
        MostraAttesa(false);
        // All failure messages go into one box, separated by '\r', with the wait window hidden
        // while it is open.
        MsgBox(esito.errori.join(QLatin1Char('\r')), int{vbOKOnly} | vbCritical);
        MostraAttesa(true);
    }
}

void frmStatistiche::OK_Click()
{
    // The row widgets are deleted and the vectors cleared before closing, so no stale pointers are
    // left in them.
    for (auto *elenco : {&lblStatDesc, &lblStatNum, &lblStatPerc})
        for (QLabel *l : *elenco)
            delete l;
    for (BarraPercentuale *b : barStat)
        delete b;
    lblStatDesc.clear();
    lblStatNum.clear();
    lblStatPerc.clear();
    barStat.clear();
    ChiudiNellArea(this);
}

} // namespace vel::gui
