/*
 * Draws the two statistics widgets: BarraPercentuale fills a bordered strip in proportion to its
 * stored fraction, and GraficoBarre lays out and paints a bar chart. For the chart, disegno works
 * out all geometry from the present size and font: bar rectangles, value texts and labels. Each
 * text is kept only when its slightly grown box touches no text of its own kind already placed.
 * paintEvent then draws exactly that layout, so the layout can be checked without painting. Both
 * setters store their data and call update(), so nothing is drawn until the next paint.
 */
#include "stats/gui/Grafici.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/Formato.h"

namespace vel::gui {
namespace {

const QColor ColoreBarra(30, 90, 170);
const QColor ColoreBarraChiaro(110, 160, 225);

void riempiBarra(QPainter &p, const QRectF &r, Qt::Orientation verso)
{
    // The gradient runs across the bar's thickness, not its length: top to bottom for a horizontal
    // bar, left to right for a vertical one.
    QLinearGradient g(r.topLeft(), verso == Qt::Horizontal ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, ColoreBarraChiaro);
    g.setColorAt(1, ColoreBarra);
    p.fillRect(r, g);
    p.setPen(ColoreBarra.darker(140));
    // Shrinking by one pixel keeps the one-pixel outline inside r instead of spilling past its
    // right and bottom edges.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

QString testoValore(double v)
{
    // Whole values under 1e15 in size print as plain integers, a bound that keeps the cast to long
    // long in range. For example 42.0 gives "42", and 3.456 gives "3,46" with two decimals in the
    // Italian form.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return localeItaliano().toString(v, 'f', 2);
}

} // namespace

// ---- bar of a row ------------------------------------------------------------------------------

BarraPercentuale::BarraPercentuale(QWidget *genitore) : QWidget(genitore)
{
    // paintEvent trims 3 px at the top and 3 px at the bottom, so this height still leaves a
    // visible strip.
    setMinimumHeight(8);
}

void BarraPercentuale::impostaFrazione(double frazione)
{
    m_frazione = frazione;
    update();
}

int BarraPercentuale::larghezzaPiena() const
{
    // Written as !(x > 0) so that NaN, 0 and the -1 meaning "none" all give an empty bar.
    if (!(m_frazione > 0))
        return 0;
    // Fractions above 1 are capped, and the two border pixels are left out. In a 102 px widget,
    // 0.25 gives lround(0.25 * 100) = 25.
    return static_cast<int>(std::lround(std::min(m_frazione, 1.0) * (width() - 2)));
}

void BarraPercentuale::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect fondo = rect().adjusted(0, 3, -1, -3);
    p.fillRect(fondo, QColor(255, 255, 255, 150));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(fondo);
    const int piena = larghezzaPiena();
    if (piena > 0)
        riempiBarra(p, QRectF(fondo.left() + 1, fondo.top() + 1, piena, fondo.height() - 1), Qt::Horizontal);
}

// ---- chart -----------------------------------------------------------------------------------

GraficoBarre::GraficoBarre(QWidget *genitore) : QWidget(genitore)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void GraficoBarre::impostaDati(std::vector<BarraGrafico> barre, const QString &titolo)
{
    m_barre = std::move(barre);
    m_titolo = titolo;
    update();
}

QSize GraficoBarre::sizeHint() const { return {daTwips(4500), daTwips(4530)}; }

namespace {

// Two texts closer than this are taken to touch.
constexpr double Distacco = 3;

// Each vertex is pushed d further from the bounding box's centre along its own direction, and a
// vertex at the centre stays put. On a rectangle this moves the corners diagonally, which is only
// an approximation of a uniform margin.
QPolygonF allargato(const QPolygonF &p, double d)
{
    // a polygon grown by d around its centre (enough for the small boxes of texts)
    const QRectF r = p.boundingRect();
    const QPointF c = r.center();
    QPolygonF g;
    for (const QPointF &v : p) {
        const QPointF dv = v - c;
        const double l = std::hypot(dv.x(), dv.y());
        g << (l > 0 ? v + dv * (d / l) : v);
    }
    return g;
}

// Only the given list is searched, so values are tested against values and labels against labels.
bool sovrapposto(const QPolygonF &p, const QVector<GraficoBarre::Testo> &altri)
{
    const QPolygonF largo = allargato(p, Distacco);
    for (const GraficoBarre::Testo &t : altri)
        if (largo.intersects(t.riquadro))
            return true;
    return false;
}

} // namespace

GraficoBarre::Disegno GraficoBarre::disegno() const
{
    Disegno d;
    if (m_barre.empty())
        return d;
    const QFontMetricsF fm(font());
    const double margine = 6;
    // alto is the top of the drawing area; a title takes one line plus 4 px below the margin.
    double alto = margine + (m_titolo.isEmpty() ? 0 : fm.height() + 4);
    double massimo = 0, etichettaMax = 0;
    for (const BarraGrafico &b : m_barre) {
        // massimo starts at 0, so negative values never set the scale.
        massimo = std::max(massimo, b.valore);
        etichettaMax = std::max(etichettaMax, fm.horizontalAdvance(b.etichetta));
    }
    const int n = static_cast<int>(m_barre.size());
    double passo = (width() - 2 * margine) / n;
    // labels across when they fit, slanted otherwise
    d.inclinate = etichettaMax + 4 > passo;
    const double lunghezzaMax = std::min(etichettaMax, height() / 3.0);
    // At 45°, a label rises about 0.71 of its length, plus one line. Its length is capped at a
    // third of the height.
    const double spazioEtichette = d.inclinate ? lunghezzaMax * 0.71 + fm.height() : fm.height() + 4;
    // a slanted label reaches left of its bar: room for the first one
    double sinistra = margine;
    if (d.inclinate) {
        const double primo = std::min(fm.horizontalAdvance(m_barre.front().etichetta), lunghezzaMax);
        // The first slanted label ends at its slot's centre and reaches about 0.71 of its length
        // to the left. The left margin grows to fit it, clamped between the margin and a quarter
        // of the width, and the slot width is then recomputed.
        sinistra = std::clamp(primo * 0.71 - passo / 2 + margine, margine, width() / 4.0);
        passo = (width() - sinistra - margine) / n;
    }
    const double base = height() - margine - spazioEtichette;
    // One text line is left above the tallest bar for its value.
    const double altezzaUtile = base - alto - fm.height() - 2;
    for (int i = 0; i < n; ++i) {
        const BarraGrafico &b = m_barre[static_cast<size_t>(i)];
        const double x = sinistra + i * passo;
        const double larghezza = std::max(2.0, passo * 0.7);
        // With altezzaUtile 200 and massimo 50, a value of 25 gives h = 100. A value of zero or
        // below, or massimo 0, gives a bar of zero height whose bottom is still at base.
        const double h = massimo > 0 && b.valore > 0 ? altezzaUtile * b.valore / massimo : 0;
        const QRectF barra(x + (passo - larghezza) / 2, base - h, larghezza, h);
        d.barre << barra;
        // the value above its bar, when it touches no value already written
        const QString valore = testoValore(b.valore);
        const double lv = fm.horizontalAdvance(valore);
        QRectF rv(barra.center().x() - lv / 2, barra.top() - fm.height() - 1, lv, fm.height());
        // inside the chart at its ends
        rv.moveLeft(std::clamp(rv.left(), 0.0, std::max(0.0, width() - lv)));
        if (!sovrapposto(QPolygonF(rv), d.valori))
            d.valori << Testo{valore, QPolygonF(rv)};
        // the label under it, when it touches no label already written
        if (d.inclinate) {
            // ends under the bar's centre, rising from the left: no longer than the room on its
            // left (the first ones of a narrow chart)
            const double fine = x + passo / 2;
            // This caps the label so its lower-left end does not pass the chart's left edge,
            // allowing for the height of the turned box.
            const double spazio = std::min(lunghezzaMax, (fine - fm.ascent() * 0.36) / 0.71 - 1);
            const QString testo = fm.elidedText(b.etichetta, Qt::ElideRight, std::max(0.0, spazio));
            // a name without one of its letters left says nothing
            if (testo.isEmpty() || testo == QStringLiteral("…"))
                continue;
            const double lt = fm.horizontalAdvance(testo);
            QTransform t;
            t.translate(fine, base + 4);
            t.rotate(-45);
            // The box spans -lt to 0 along the text, so the text ends at the anchor. Its first two
            // corners are the top left and top right, which paintEvent relies on to recover the
            // angle.
            const QPolygonF riquadro = t.map(QPolygonF(QRectF(-lt, fm.ascent() / 2 - fm.ascent(), lt, fm.height())));
            // A skipped label just leaves a gap, which is how every second or third label remains.
            if (!sovrapposto(riquadro, d.etichette))
                d.etichette << Testo{testo, riquadro};
        } else {
            const double lt = fm.horizontalAdvance(b.etichetta);
            // A straight label is centred under its slot, 2 px below the base.
            const QRectF r(x + (passo - lt) / 2, base + 2, lt, fm.height());
            if (!sovrapposto(QPolygonF(r), d.etichette))
                d.etichette << Testo{b.etichetta, QPolygonF(r)};
        }
    }
    return d;
}

void GraficoBarre::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Antialiasing is off so bar edges and borders stay crisp.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    const int margine = 6;
    if (!m_titolo.isEmpty()) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(margine, margine, width() - 2 * margine, fm.height()), Qt::AlignCenter,
                   QFontMetrics(f).elidedText(m_titolo, Qt::ElideRight, width() - 2 * margine));
        p.setFont(font());
    }
    // The title is drawn first, so it shows even above the empty-chart message.
    if (m_barre.empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nessun valore da rappresentare"));
        return;
    }
    const Disegno d = disegno();
    // All bars share one base, including zero-height ones, so the first bar's bottom gives the
    // axis.
    const double base = d.barre.first().bottom();
    p.setPen(Qt::gray);
    p.drawLine(QPointF(d.barre.first().left(), base), QPointF(width() - margine, base));
    for (const QRectF &b : d.barre)
        if (b.height() > 0)
            riempiBarra(p, b, Qt::Vertical);
    p.setPen(Qt::black);
    for (const Testo &t : d.valori)
        p.drawText(t.riquadro.boundingRect(), Qt::AlignCenter, t.testo);
    for (const Testo &t : d.etichette) {
        if (!d.inclinate) {
            p.drawText(t.riquadro.boundingRect(), Qt::AlignHCenter | Qt::AlignTop, t.testo);
            continue;
        }
        // the turned box's first corner is the start of the text's box, its top left
        const QPointF a = t.riquadro.at(0), b = t.riquadro.at(1);
        p.save();
        p.translate(a);
        p.rotate(qRadiansToDegrees(std::atan2(b.y() - a.y(), b.x() - a.x())));
        p.drawText(QPointF(0, fm.ascent()), t.testo);
        p.restore();
    }
}

} // namespace vel::gui
