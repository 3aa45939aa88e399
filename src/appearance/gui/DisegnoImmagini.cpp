// The splash picture and the backgrounds of the pop-up menus.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

#include "appearance/gui/Immagini.h"

namespace vel::gui {

QPixmap disegnaSplash(qreal densita)
{
    // The image holds device pixels (260 × 220 logical units times densita); with the pixel ratio
    // set on the next line, all drawing below uses the 260 × 220 logical coordinates.
    QImage img(qRound(260 * densita), qRound(220 * densita), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(densita);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, 260, 220);
    QLinearGradient cielo(0, 0, 0, area.height());
    cielo.setColorAt(0, QColor(12, 24, 72));
    cielo.setColorAt(1, QColor(70, 110, 170));
    p.fillRect(area, cielo);
    // globe with meridians and parallels
    const QPointF c(150, 120);
    const double r = 80;
    // The gradient's centre sits 25 units up and left of the globe's centre, so the sphere looks
    // lit from the upper left.
    QRadialGradient mare(c - QPointF(25, 25), r * 1.3);
    mare.setColorAt(0, QColor(90, 160, 230));
    mare.setColorAt(1, QColor(10, 50, 120));
    p.setBrush(mare);
    p.setPen(QPen(QColor(200, 220, 255), 1.5));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 220, 255, 150), 1));
    for (int i = 1; i < 4; ++i) {
        const double w = r * std::cos(i * M_PI / 8);
        p.drawEllipse(c, r - w + r * 0.0, r);
        // Each pair of parallels lies r·i/4 above and below the centre, and its half-length is the
        // half-chord of the circle at that height: for i = 2 the offset is 40 and the half-length
        // √(6400 − 1600) ≈ 69.3.
        p.drawLine(QPointF(c.x() - std::sqrt(r * r - std::pow(r * i / 4, 2)), c.y() - r * i / 4),
                   QPointF(c.x() + std::sqrt(r * r - std::pow(r * i / 4, 2)), c.y() - r * i / 4));
        p.drawLine(QPointF(c.x() - std::sqrt(r * r - std::pow(r * i / 4, 2)), c.y() + r * i / 4),
                   QPointF(c.x() + std::sqrt(r * r - std::pow(r * i / 4, 2)), c.y() + r * i / 4));
    }
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    // mast with a yagi and radio waves
    p.setPen(QPen(QColor(230, 230, 230), 3));
    p.drawLine(QPointF(45, 210), QPointF(45, 60));
    p.setPen(QPen(QColor(230, 230, 230), 2));
    p.drawLine(QPointF(15, 60), QPointF(85, 60));
    // Five elements at x = 20, 35, 50, 65, 80; the odd ones are 4 units shorter (52..68 instead of
    // 50..70).
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 15;
        p.drawLine(QPointF(x, 50 + (i % 2) * 2), QPointF(x, 70 - (i % 2) * 2));
    }
    p.setPen(QPen(QColor(255, 210, 80), 2));
    for (int i = 1; i <= 3; ++i)
        p.drawArc(QRectF(85 - i * 12, 60 - i * 12, i * 24, i * 24), -60 * 16, 120 * 16);
    p.end();
    return QPixmap::fromImage(img);
}

QPixmap disegnaSfondo(int n, qreal densita)
{
    // Small seamless tiles, each with its own colour and texture.
    static const QColor base[] = {
        QColor(176, 196, 222), QColor(222, 206, 170), QColor(190, 214, 190), QColor(210, 190, 210),
        QColor(200, 200, 200), QColor(170, 200, 215), QColor(230, 215, 185), QColor(185, 175, 160),
        QColor(160, 185, 205), QColor(215, 195, 175), QColor(195, 215, 205), QColor(205, 205, 225),
    };
    // Maps n from 1 upward onto 0..11 and wraps other values too: n = 13 gives 0 and n = 0 gives
    // 11, because adding 12 undoes the negative remainder that C++ % yields.
    const int i = ((n - 1) % 12 + 12) % 12;
    const int lato = 96;
    const int pixel = qRound(lato * densita);
    QImage img(pixel, pixel, QImage::Format_RGB32);
    // Seeding from the index makes every call for the same tile produce the same noise.
    std::mt19937 gen(static_cast<unsigned>(1000 + i));
    std::uniform_int_distribution<int> rumore(-14, 14);
    for (int y = 0; y < pixel; ++y) {
        for (int x = 0; x < pixel; ++x) {
            // fx and fy each cover one full turn across the tile, and every wave uses whole
            // multiples of them, so the wave term matches at opposite edges.
            const double fx = 2 * M_PI * x / pixel;
            const double fy = 2 * M_PI * y / pixel;
            double onda = 0;
            switch (i % 4) {
            case 0: onda = 10 * std::sin(fx * 2 + 3 * std::sin(fy)); break;                       // marble
            case 1: onda = 8 * std::sin(fy * 6 + std::sin(fx * 2) * 2); break;                      // woven
            case 2: onda = 9 * std::sin(fx * 3) * std::cos(fy * 3); break;                          // quilted
            default: onda = 7 * std::sin((fx + fy) * 4) + 5 * std::cos((fx - fy) * 2); break;       // waves
            }
            // The per-pixel noise is divided by 1 + i % 3, so its range is ±14, ±7 or ±4 depending
            // on the tile; d then shifts all three channels equally before they are clamped.
            const int d = static_cast<int>(onda) + rumore(gen) / (1 + i % 3);
            const QColor &b = base[i];
            img.setPixel(x, y, qRgb(qBound(0, b.red() + d, 255), qBound(0, b.green() + d, 255), qBound(0, b.blue() + d, 255)));
        }
    }
    img.setDevicePixelRatio(densita);
    return QPixmap::fromImage(img);
}

} // namespace vel::gui
