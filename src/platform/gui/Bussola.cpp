/*
 * Paints a compass in a widget. It draws a shaded face with a ring, a faint eight-point rose,
 * ticks, cardinal letters, a needle turned to the bearing, and the degrees as text underneath. The
 * setters only store their values. Ridisegna asks for a repaint, and paintEvent reads direction
 * and mode afresh each time.
 */
#include "platform/gui/Bussola.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace vel::gui {
namespace {
// Maps any integer into 0..359: -90 becomes 270 and 450 becomes 90. The extra + 360 is needed
// because % keeps the sign of a negative operand.
int normalizza(int gradi) { return ((gradi % 360) + 360) % 360; }
} // namespace

Bussola::Bussola(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Bussola::Ridisegna() { update(); }

QString Bussola::Didascalia() const
{
    // Any mode other than 1 shows the degrees, not just mode 3.
    if (m_modo == ModoSenzaLocator)
        return QStringLiteral("---");
    return QString::number(normalizza(m_direzione)) + QStringLiteral("°");
}

QSize Bussola::sizeHint() const { return {150, 172}; }
QSize Bussola::minimumSizeHint() const { return {90, 110}; }

QColor Bussola::coloreAgo() { return QColor(205, 24, 24); }

void Bussola::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QFontMetrics fm(font());
    const int altezzaTesto = fm.height() + 4;
    // The dial is square. Its side is the smaller of the width and the height left above the text,
    // at least 20, less a 4-pixel margin. Example: at 150 x 172 with a text line of 16, min(150,
    // 156) = 150, so the side is 146 and the radius 73.
    const qreal lato = qMax(20, qMin(width(), height() - altezzaTesto)) - 4;
    const QPointF centro(width() / 2.0, 2 + lato / 2.0);
    const qreal r = lato / 2.0;

    // Face and ring.
    QRadialGradient sfondo(centro, r);
    sfondo.setColorAt(0.0, QColor(252, 250, 240));
    sfondo.setColorAt(1.0, QColor(222, 216, 196));
    p.setPen(QPen(QColor(70, 70, 70), qMax<qreal>(1.5, r * 0.05)));
    p.setBrush(sfondo);
    p.drawEllipse(centro, r - 1, r - 1);

    p.save();
    // Until restore, everything is drawn in coordinates centred on the dial, so each rotation
    // turns about the centre.
    p.translate(centro);

    // Rose: a faint eight-pointed star under everything else.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const qreal lunghezza = (i % 2 == 0) ? r * 0.62 : r * 0.40;
        const qreal larghezza = r * 0.09;
        QPainterPath punta;
        punta.moveTo(0, -lunghezza);
        punta.lineTo(larghezza, 0);
        punta.lineTo(-larghezza, 0);
        punta.closeSubpath();
        p.setBrush(i % 2 == 0 ? QColor(190, 182, 160) : QColor(210, 204, 186));
        p.drawPath(punta);
        // Eight turns of 45 degrees bring the painter back to north before the ticks start; the
        // ticks' 36 turns of 10 do the same.
        p.rotate(45);
    }

    // Ticks every 10 degrees, longer every 30 and at the cardinal points.
    for (int g = 0; g < 360; g += 10) {
        const bool lunga = g % 30 == 0;
        p.setPen(QPen(QColor(60, 60, 60), lunga ? 1.6 : 1.0));
        p.drawLine(QPointF(0, -r * 0.92), QPointF(0, -r * (lunga ? 0.80 : 0.86)));
        p.rotate(10);
    }

    // Cardinal letters, upright.
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(qMax<qreal>(6.0, r * 0.16));
    p.setFont(f);
    const char *lettere[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(90.0 * i);
        // The angle runs clockwise from the top. Sine gives x, and minus cosine gives y because y
        // grows downward. The painter is not rotated here, so the letters stay upright.
        const QPointF pos(std::sin(a) * r * 0.66, -std::cos(a) * r * 0.66);
        const QRectF box(pos.x() - r * 0.2, pos.y() - r * 0.2, r * 0.4, r * 0.4);
        p.setPen(i == 0 ? QColor(20, 20, 110) : QColor(40, 40, 40));
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(lettere[i]));
    }

    // Needle: the point towards the direction, the tail opposite.
    const bool attivo = m_modo != ModoSenzaLocator;
    // Both halves of the needle are drawn pointing up and turned with the painter, so 0 points to
    // N and 90 to E.
    p.rotate(normalizza(m_direzione));
    const qreal larghezza = r * 0.10;
    QPainterPath punta;
    punta.moveTo(0, -r * 0.84);
    punta.lineTo(larghezza, 0);
    punta.lineTo(-larghezza, 0);
    punta.closeSubpath();
    QPainterPath coda;
    coda.moveTo(0, r * 0.60);
    coda.lineTo(larghezza, 0);
    coda.lineTo(-larghezza, 0);
    coda.closeSubpath();
    p.setPen(QPen(QColor(50, 50, 50), 0.8));
    p.setBrush(attivo ? coloreAgo() : QColor(150, 150, 150));
    p.drawPath(punta);
    p.setBrush(attivo ? QColor(235, 235, 235) : QColor(200, 200, 200));
    p.drawPath(coda);
    // restore undoes the translation and rotation. The hub is then drawn on top, back in widget
    // coordinates.
    p.restore();

    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(centro, r * 0.05, r * 0.05);

    // Degrees under the dial.
    p.setPen(palette().color(QPalette::WindowText));
    QFont ft = font();
    ft.setBold(true);
    p.setFont(ft);
    // The text box starts 2 pixels below the bottom of the dial.
    p.drawText(QRectF(0, centro.y() + r + 2, width(), altezzaTesto), Qt::AlignHCenter | Qt::AlignTop, Didascalia());
}

} // namespace vel::gui
