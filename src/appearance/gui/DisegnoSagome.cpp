// Pictures of the shaped windows (logo, badge, about window) and the program's icon.
//
// A shaped window keeps the pixels of its picture that are not pure black. Its outline is
// therefore drawn without smoothing on the grid of logical pixels, everything outside it is
// pure black, and what lies inside is drawn at the screen's density over a first coat of the
// body's colour, so that no smoothed edge ever fades to black inside the outline.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <functional>

#include "appearance/DIBSection.h"
#include "appearance/gui/Immagini.h"

namespace vel::gui {
namespace {

QFont carattere(const QString &famiglia, qreal pixel, int peso = QFont::Normal)
{
    QFont f(famiglia);
    // The size is rounded, so 9.5 becomes 10, and it is held at 1 or more because setPixelSize
    // needs a positive value.
    f.setPixelSize(qMax(1, qRound(pixel)));
    f.setWeight(static_cast<QFont::Weight>(peso));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Logical pixels whose centre lies inside the outline.
QRegion regioneSagoma(QSize dim, const QPainterPath &sagoma)
{
    // There is one mask pixel per logical pixel, filled without antialiasing so that each pixel is
    // either white or black, with no grey in between; the region built from it is therefore in
    // logical coordinates.
    QImage maschera(dim, QImage::Format_RGB32);
    maschera.fill(Qt::black);
    {
        QPainter p(&maschera);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(sagoma, Qt::white);
    }
    cDIBSection dib;
    dib.CreateFromPicture(maschera);
    return RegioneTrasparente(dib, 0);
}

QPixmap disegnaSagomata(QSize dim, qreal densita, const QPainterPath &sagoma, const QColor &mano,
                        const std::function<void(QPainter &)> &corpo)
{
    // The painter below works in logical coordinates through the image's pixel ratio, so this
    // logical region lines up with the device pixels at any density.
    const QRegion dentro = regioneSagoma(dim, sagoma);
    QImage img(qRound(dim.width() * densita), qRound(dim.height() * densita), QImage::Format_RGB32);
    img.setDevicePixelRatio(densita);
    // Black goes down first: everything outside the clip stays pure black, which is what marks it
    // as cut away.
    img.fill(Qt::black);
    QPainter p(&img);
    // Clipping to the aliased region keeps the smoothed edges of the body from spilling past the
    // outline onto the black.
    p.setClipRegion(dentro);
    // With this first coat in the body's colour, antialiased edges drawn by corpo blend into that
    // colour rather than into black.
    p.fillRect(QRect(QPoint(0, 0), dim), mano);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // corpo draws in logical coordinates and may leave pen, brush and other state changed; the
    // painter is ended right after.
    corpo(p);
    p.end();
    // Nothing inside may come out pure black (it would be cut away).
    for (const QRect &r : dentro) {
        const QRect dev(qFloor(r.x() * densita), qFloor(r.y() * densita), qCeil(r.width() * densita),
                        qCeil(r.height() * densita));
        // The bounds checks stop rectangles that were rounded up at the right or bottom edge from
        // reaching past the last row or column.
        for (int y = dev.top(); y <= dev.bottom() && y < img.height(); ++y) {
            auto *riga = reinterpret_cast<QRgb *>(img.scanLine(y));
            // Only the colour bits are compared, since the alpha byte of RGB32 is 0xFF; a pure
            // black pixel is nudged to (1, 1, 1), which looks the same but survives the cut.
            for (int x = dev.left(); x <= dev.right() && x < img.width(); ++x)
                if ((riga[x] & 0xFFFFFF) == 0)
                    riga[x] = qRgb(1, 1, 1);
        }
    }
    return QPixmap::fromImage(img);
}

// A text centred on a point, with a soft shadow.
void testoCentrato(QPainter &p, const QPointF &centro, const QString &testo, const QFont &f, const QColor &colore,
                   const QColor &ombra = QColor(0, 0, 0, 90), qreal spaziatura = 0)
{
    // Letter spacing is set on the copy before it is measured, so the bounding box includes it.
    QFont ff = f;
    if (spaziatura != 0)
        ff.setLetterSpacing(QFont::AbsoluteSpacing, spaziatura);
    p.setFont(ff);
    const QFontMetricsF m(ff);
    const QRectF r = m.tightBoundingRect(testo);
    // tightBoundingRect is relative to the text origin on the baseline, so its left and top
    // offsets are subtracted to centre the ink itself: with left 1, width 40, top −18, height 18
    // and centre (140, 52), the origin is (119, 61).
    const QPointF base(centro.x() - r.width() / 2 - r.left(), centro.y() - r.height() / 2 - r.top());
    // A fully transparent shadow colour skips the shadow. Otherwise the shadow is drawn first, 1
    // right and 1.2 down, so the text covers it.
    if (ombra.alpha() > 0) {
        p.setPen(ombra);
        p.drawText(base + QPointF(1, 1.2), testo);
    }
    p.setPen(colore);
    p.drawText(base, testo);
}

// A small Yagi on a mast, with waves, in a square of side `lato` at o.
void antenna(QPainter &p, const QPointF &o, qreal lato, const QColor &metallo, const QColor &onde)
{
    // The drawing below uses a 32-unit design square, and s scales it to lato: lato = 46 gives s ≈
    // 1.44.
    const qreal s = lato / 32.0;
    // save and restore undo the translation, scale, pen and brush, so the caller's painter comes
    // back as it was.
    p.save();
    p.translate(o);
    p.scale(s, s);
    QPen asta(metallo, 2.0);
    asta.setCapStyle(Qt::RoundCap);
    p.setPen(asta);
    p.drawLine(QPointF(12, 30), QPointF(12, 9));
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    QPen elemento(metallo, 1.6);
    elemento.setCapStyle(Qt::RoundCap);
    p.setPen(elemento);
    // Four elements at x = 4.5, 9.5, 14.5 and 19.5, with heights 7, 6, 5 and 4, are centred on the
    // beam at y = 9.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 4.5 + i * 5;
        const qreal h = 7 - i * 1.0;
        p.drawLine(QPointF(x, 9 - h / 2), QPointF(x, 9 + h / 2));
    }
    QPen onda(onde, 1.6);
    onda.setCapStyle(Qt::RoundCap);
    p.setPen(onda);
    p.setBrush(Qt::NoBrush);
    // The arcs are centred on the beam's right end at (21, 9), with radii 3.2, 6.4 and 9.6, and
    // span −50° to +50°; angles are in sixteenths of a degree.
    for (int i = 1; i <= 3; ++i)
        p.drawArc(QRectF(21 - i * 3.2, 9 - i * 3.2, i * 6.4, i * 6.4), -50 * 16, 100 * 16);
    p.restore();
}

// A globe with meridians and parallels.
void globo(QPainter &p, const QPointF &c, qreal r, const QColor &mare, const QColor &linee)
{
    // The highlight's centre is 0.35 r up and left of the globe's centre, so the shading runs from
    // the upper left across the disc.
    QRadialGradient sfumato(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
    sfumato.setColorAt(0, mare.lighter(150));
    sfumato.setColorAt(1, mare.darker(130));
    // The rim's width grows with the radius but never drops below 1: r = 12 gives 1 and r = 120
    // gives about 8.6.
    p.setPen(QPen(linee, qMax(1.0, r / 14)));
    p.setBrush(sfumato);
    p.drawEllipse(c, r, r);
    // The painter is not saved here, so callers get it back with no brush and the thin line pen
    // still set.
    p.setBrush(Qt::NoBrush);
    QColor fini = linee;
    fini.setAlpha(linee.alpha() * 2 / 3);
    p.setPen(QPen(fini, qMax(0.8, r / 22)));
    // The meridians are ellipses with horizontal radii r·cos 30° ≈ 0.87 r and r·cos 60° = 0.5 r;
    // the central meridian is the straight line drawn next.
    for (int i = 1; i <= 2; ++i)
        p.drawEllipse(c, r * std::cos(i * M_PI / 6), r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    // Parallels lie at the equator and at r/2 above and below it; their half-length √(r² − (r/2)²)
    // ≈ 0.87 r reaches the rim exactly.
    for (int i = -1; i <= 1; ++i) {
        const qreal y = c.y() + i * r * 0.5;
        const qreal mezza = std::sqrt(r * r - std::pow(i * r * 0.5, 2));
        p.drawLine(QPointF(c.x() - mezza, y), QPointF(c.x() + mezza, y));
    }
}

} // namespace

// ---- the moving logo ----------------------------------------------------------------------------

QPixmap disegnaLogo(qreal densita)
{
    const QSize dim(252, 100);
    QPainterPath sagoma;
    // The corner radius 31 is half the pill's height of 62, so its ends are full semicircles.
    const QRectF pillola(8, 34, 236, 62);
    sagoma.addRoundedRect(pillola, 31, 31);
    // mast and beam of the antenna standing on the pill
    QPainterPath antennaSagoma;
    // The mast runs from y 10 to 36 and overlaps the pill's top at 34, so the two pieces join into
    // one outline.
    antennaSagoma.addRect(QRectF(48, 10, 4, 26));
    antennaSagoma.addRect(QRectF(22, 10, 56, 3));
    for (int i = 0; i < 5; ++i) {
        const int h = 17 - 2 * i;   // reflector first, the directors shorter and shorter
        // h runs 17, 15, 13, 11, 9, and the integer division centres every element at y = 11.5,
        // the middle of the beam: h = 17 gives a top of 3 and a span of 3..20; the elements stand
        // at x = 24, 36, …, 72.
        antennaSagoma.addRect(QRectF(24 + i * 12, 11 - (h - 1) / 2, 2, h));
    }
    // united merges the pill and the antenna into one path, so the region taken from it covers
    // both.
    sagoma = sagoma.united(antennaSagoma);
    sagoma.setFillRule(Qt::WindingFill);

    return disegnaSagomata(dim, densita, sagoma, QColor(30, 48, 96), [&](QPainter &p) {
        // the antenna, in dark steel with a lit edge
        p.setPen(Qt::NoPen);
        QLinearGradient acciaio(0, 0, 90, 0);
        acciaio.setColorAt(0, QColor(96, 108, 136));
        acciaio.setColorAt(1, QColor(52, 62, 88));
        p.setBrush(acciaio);
        // The steel fills the whole band above y = 36, but the clip keeps it to the antenna's
        // shape. The pill is painted after it so that it covers their overlap at 34..36.
        p.drawRect(QRectF(0, 0, dim.width(), 36));

        // the pill: deep blue with a golden rim
        QLinearGradient blu(0, pillola.top(), 0, pillola.bottom());
        blu.setColorAt(0, QColor(52, 82, 150));
        blu.setColorAt(0.55, QColor(28, 46, 100));
        blu.setColorAt(1, QColor(20, 32, 74));
        p.setPen(Qt::NoPen);
        p.setBrush(blu);
        p.drawRoundedRect(pillola, 31, 31);
        p.setPen(QPen(QColor(222, 186, 92), 2.4));
        p.setBrush(Qt::NoBrush);
        // Inset by 2.2 with radius 29 (about 31 − 2.2), the golden rim follows the pill's curve
        // just inside its edge.
        p.drawRoundedRect(pillola.adjusted(2.2, 2.2, -2.2, -2.2), 29, 29);
        p.setPen(QPen(QColor(255, 240, 200, 70), 1));
        p.drawRoundedRect(pillola.adjusted(5.5, 5.5, -5.5, -5.5), 26, 26);
        // a glint on the upper half
        QLinearGradient riflesso(0, pillola.top(), 0, pillola.center().y());
        riflesso.setColorAt(0, QColor(255, 255, 255, 60));
        riflesso.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(riflesso);
        p.drawRoundedRect(QRectF(pillola.left() + 8, pillola.top() + 4, pillola.width() - 16, pillola.height() / 2 - 4), 20,
                          20);

        // waves leaving the antenna, inside the pill
        p.setBrush(Qt::NoBrush);
        // Three arcs around (34, 66) with radii 9, 15 and 21, their alpha fading from 200 to 100.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(QColor(222, 186, 92, 200 - i * 50), 1.8));
            const qreal r = 9 + i * 6;
            p.drawArc(QRectF(34 - r, 66 - r, 2 * r, 2 * r), -60 * 16, 120 * 16);
        }
        // The transparent shadow colour turns the shadow off for the small upper line.
        testoCentrato(p, QPointF(140, 52), QStringLiteral("ORSALIND"), carattere(QStringLiteral("DejaVu Sans"), 9.5, QFont::Bold),
                      QColor(222, 186, 92), QColor(0, 0, 0, 0), 3.2);
        testoCentrato(p, QPointF(140, 74), QStringLiteral("VELMORIN"),
                      carattere(QStringLiteral("DejaVu Serif"), 25, QFont::Bold), QColor(250, 246, 232),
                      QColor(0, 0, 20, 150));
    });
}

// ---- the badge ------------------------------------------------------------------------------------

QPixmap disegnaI0QQQ(qreal densita)
{
    const QSize dim(116, 116);
    const QPointF c(58, 58);
    // a rosette: a disc with twenty rounded scallops around it
    QPainterPath sagoma;
    // A disc of radius 50 is joined by twenty circles of radius 7.5 set 18° apart on its rim. The
    // outline reaches 57.5 from the centre, just inside the 58-unit half-width.
    sagoma.addEllipse(c, 50, 50);
    for (int i = 0; i < 20; ++i) {
        const qreal a = i * M_PI / 10;
        sagoma.addEllipse(c + QPointF(std::cos(a), std::sin(a)) * 50, 7.5, 7.5);
    }
    sagoma.setFillRule(Qt::WindingFill);
    // simplified merges the overlapping circles into one outline, which then serves both as the
    // cut shape and as the path filled with gold below.
    sagoma = sagoma.simplified();

    return disegnaSagomata(dim, densita, sagoma, QColor(196, 150, 64), [&](QPainter &p) {
        QRadialGradient oro(c - QPointF(18, 18), 80);
        oro.setColorAt(0, QColor(252, 226, 150));
        oro.setColorAt(1, QColor(176, 128, 48));
        p.setPen(Qt::NoPen);
        p.setBrush(oro);
        p.drawPath(sagoma);
        p.setPen(QPen(QColor(120, 84, 30), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 46, 46);
        // the inner disc
        QRadialGradient rosso(c - QPointF(12, 14), 60);
        rosso.setColorAt(0, QColor(176, 52, 60));
        rosso.setColorAt(1, QColor(104, 22, 34));
        p.setPen(QPen(QColor(250, 232, 190), 1.6));
        p.setBrush(rosso);
        p.drawEllipse(c, 40, 40);
        p.setPen(QPen(QColor(250, 232, 190, 120), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 35.5, 35.5);
        // stars above and below
        auto stellina = [&](const QPointF &o, qreal r) {
            QPainterPath s;
            for (int i = 0; i < 10; ++i) {
                // Ten vertices 36° apart, starting at the top and alternating between the full
                // radius and 0.45 of it, make a five-pointed star.
                const qreal a = -M_PI / 2 + i * M_PI / 5;
                const qreal rr = i % 2 ? r * 0.45 : r;
                const QPointF q = o + QPointF(std::cos(a), std::sin(a)) * rr;
                i ? s.lineTo(q) : s.moveTo(q);
            }
            s.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(244, 208, 112));
            p.drawPath(s);
        };
        stellina(QPointF(58, 33), 5);
        testoCentrato(p, QPointF(58, 57), QStringLiteral("I0QQQ"), carattere(QStringLiteral("DejaVu Sans"), 19, QFont::Bold),
                      QColor(255, 250, 240), QColor(40, 0, 0, 160));
        testoCentrato(p, QPointF(58, 79), QStringLiteral("73"), carattere(QStringLiteral("DejaVu Serif"), 11, QFont::Bold),
                      QColor(244, 208, 112), QColor(0, 0, 0, 0));
    });
}

// ---- the about window ------------------------------------------------------------------------------

QPixmap disegnaSfondoInformazioni(qreal densita)
{
    const QSize dim = DimensioneInformazioni;
    // The plate leaves 6 units at the sides and bottom and starts 26 down. The medallion of radius
    // 42 at (50, 50) rises to y = 8, above the plate, so the outline is the union of the two.
    const QRectF lastra(6, 26, dim.width() - 12, dim.height() - 32);
    const QPointF medaglione(50, 50);
    const qreal raggio = 42;
    QPainterPath sagoma;
    sagoma.addRoundedRect(lastra, 26, 26);
    sagoma.addEllipse(medaglione, raggio, raggio);
    sagoma.setFillRule(Qt::WindingFill);
    sagoma = sagoma.simplified();

    return disegnaSagomata(dim, densita, sagoma, QColor(40, 62, 110), [&](QPainter &p) {
        // the plate: warm paper inside a blue frame
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 62, 110));
        p.drawRoundedRect(lastra, 26, 26);
        QLinearGradient carta(0, lastra.top(), 0, lastra.bottom());
        carta.setColorAt(0, QColor(252, 249, 238));
        carta.setColorAt(1, QColor(240, 232, 212));
        p.setBrush(carta);
        const QRectF interno = lastra.adjusted(6, 6, -6, -6);
        p.drawRoundedRect(interno, 21, 21);
        p.setPen(QPen(QColor(196, 160, 80), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(interno.adjusted(5, 5, -5, -5), 17, 17);
        // a faint globe in the lower right corner
        p.save();
        p.setClipRect(interno.adjusted(6, 6, -6, -6));
        // At 5 % opacity and clipped inside the inner frame, only part of a globe of radius 120
        // shows; restore drops the clip and the opacity before the medallion is drawn.
        p.setOpacity(0.05);
        globo(p, QPointF(interno.right() - 40, interno.bottom() - 30), 120, QColor(40, 80, 160), QColor(20, 40, 90));
        p.restore();
        // the medallion with the antenna
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 62, 110));
        p.drawEllipse(medaglione, raggio, raggio);
        QRadialGradient blu(medaglione - QPointF(12, 14), raggio * 1.4);
        blu.setColorAt(0, QColor(74, 110, 184));
        blu.setColorAt(1, QColor(26, 42, 92));
        p.setBrush(blu);
        p.drawEllipse(medaglione, raggio - 5, raggio - 5);
        p.setPen(QPen(QColor(222, 186, 92), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(medaglione, raggio - 8, raggio - 8);
        // The 46-unit antenna square starts at (28, 25) and stays inside the gold ring of radius
        // 34 around the medallion's centre.
        antenna(p, medaglione - QPointF(22, 25), 46, QColor(240, 242, 248), QColor(240, 200, 100));
    });
}

// ---- the program's icon ----------------------------------------------------------------------------

QPixmap disegnaIcona(int lato, qreal densita)
{
    // The icon is a plain transparent pixmap, not a shaped picture, so here smoothed edges may
    // fade into transparency.
    QPixmap px(qRound(lato * densita), qRound(lato * densita));
    px.setDevicePixelRatio(densita);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 32-unit design grid to lato. The antenna is drawn after the globe so that
    // it overlaps it.
    p.scale(lato / 32.0, lato / 32.0);
    globo(p, QPointF(19, 19), 12, QColor(50, 110, 190), QColor(220, 232, 250));
    antenna(p, QPointF(-1, -2), 26, QColor(60, 66, 84), QColor(214, 150, 40));
    return px;
}

} // namespace vel::gui
