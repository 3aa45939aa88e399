// The drawn icons of the picture store: the 16-pixel icons of the menus (ilsIcons16) and the
// toolbar images of the main window.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <functional>

#include "appearance/gui/Immagini.h"

namespace vel::gui {
namespace {

// Every drawing routine below works in this 16 × 16 logical square, whatever the density of the
// pixmap.
constexpr int Lato = 16;

// The shared palette: outline, paper and the accent colours reused across icons.
const QColor Contorno(40, 40, 60);
const QColor Carta(255, 255, 250);
const QColor Blu(40, 90, 190);
const QColor Rosso(200, 40, 40);
const QColor Verde(40, 150, 60);
const QColor Giallo(240, 200, 60);
const QColor Grigio(150, 150, 160);

// Round caps and joins soften the ends of the short, thick strokes at this size.
QPen penna(const QColor &c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A sheet of paper with a folded corner.
void foglio(QPainter &p, const QRectF &r = QRectF(3.5, 1.5, 9, 13))
{
    // The outline cuts the top right corner by piega; the two extra lines then draw the fold's
    // inner edges. With the default rectangle the sheet spans x 3.5..12.5 and y 1.5..14.5.
    QPainterPath path;
    const qreal piega = 3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - piega, r.top());
    path.lineTo(r.right(), r.top() + piega);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(penna(Contorno));
    p.setBrush(Carta);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - piega, r.top()), QPointF(r.right() - piega, r.top() + piega));
    p.drawLine(QPointF(r.right() - piega, r.top() + piega), QPointF(r.right(), r.top() + piega));
}

// n grey text lines, 2 units apart, the first 2 below the top, each inset 1.5 from both sides.
// Three lines in a rectangle at top 6 fall at y 8, 10 and 12.
void righe(QPainter &p, const QRectF &r, int n)
{
    p.setPen(penna(Grigio));
    for (int i = 0; i < n; ++i) {
        const qreal y = r.top() + 2 + i * 2;
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
    }
}

// The glass is filled with a slightly transparent blue (alpha 220), so whatever lies under it
// shows through. The handle starts at 0.72 of the radius along the diagonal towards the bottom
// right and runs 3.5 further.
void lente(QPainter &p, const QPointF &centro, qreal raggio)
{
    p.setPen(penna(Contorno, 1.4));
    p.setBrush(QColor(190, 225, 255, 220));
    p.drawEllipse(centro, raggio, raggio);
    const qreal d = raggio * 0.72;
    p.setPen(penna(QColor(120, 80, 30), 2.2));
    p.drawLine(centro + QPointF(d, d), centro + QPointF(d + 3.5, d + 3.5));
}

// The back panel with its tab is drawn first. The front is then painted over it: a slanted
// quadrilateral when open, a plain rectangle when closed.
void cartella(QPainter &p, bool aperta)
{
    p.setPen(penna(QColor(120, 90, 20)));
    p.setBrush(QColor(230, 190, 80));
    QPainterPath dietro;
    dietro.moveTo(1.5, 4.5);
    dietro.lineTo(5.5, 4.5);
    dietro.lineTo(6.5, 3);
    dietro.lineTo(11.5, 3);
    dietro.lineTo(11.5, 13.5);
    dietro.lineTo(1.5, 13.5);
    dietro.closeSubpath();
    p.drawPath(dietro);
    p.setBrush(QColor(250, 215, 110));
    if (aperta) {
        QPolygonF davanti({QPointF(1.5, 13.5), QPointF(4, 7), QPointF(15, 7), QPointF(12, 13.5)});
        p.drawPolygon(davanti);
    } else {
        p.drawRect(QRectF(1.5, 6, 10, 7.5));
    }
}

// All parts are proportional to r: a label over the lower half and 60% of the width, and a shutter
// over the top third and half the width. This lets the same routine draw the smaller disks of
// "save as" and "save all".
void dischetto(QPainter &p, const QRectF &r, const QColor &corpo)
{
    p.setPen(penna(Contorno));
    p.setBrush(corpo);
    p.drawRect(r);
    p.setBrush(Carta);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.5, r.width() * 0.6, r.height() * 0.5));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.33));
}

// Input sheet, body and output sheet are drawn in that order, so the body hides the lower edge of
// the input sheet and the output sheet lies over the body.
void stampante(QPainter &p)
{
    p.setPen(penna(Contorno));
    p.setBrush(Carta);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Carta);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(penna(Verde, 1.5));
    p.drawPoint(QPointF(12.5, 8.5));
}

// A thick orange stroke from da to a with a dark dot at a, the writing tip.
void pennello(QPainter &p, const QPointF &da, const QPointF &a)
{
    p.setPen(penna(QColor(200, 120, 20), 2.2));
    p.drawLine(da, a);
    p.setPen(penna(Contorno, 1.2));
    p.drawPoint(a);
}

// Two diagonals of half-length r around the centre.
void croce(QPainter &p, const QPointF &centro, qreal r, const QColor &c = Rosso)
{
    p.setPen(penna(c, 2.2));
    p.drawLine(centro + QPointF(-r, -r), centro + QPointF(r, r));
    p.drawLine(centro + QPointF(-r, r), centro + QPointF(r, -r));
}

// A horizontal and a vertical stroke of half-length r.
void piu(QPainter &p, const QPointF &centro, qreal r, const QColor &c = Verde)
{
    p.setPen(penna(c, 2.2));
    p.drawLine(centro + QPointF(-r, 0), centro + QPointF(r, 0));
    p.drawLine(centro + QPointF(0, -r), centro + QPointF(0, r));
}

// A record card: a photo oval on the left, two short lines beside it and one long line below.
void scheda(QPainter &p)
{
    p.setPen(penna(Contorno));
    p.setBrush(QColor(250, 245, 220));
    p.drawRect(QRectF(1.5, 3.5, 11, 9));
    p.setBrush(QColor(150, 180, 220));
    p.drawEllipse(QRectF(3, 5.5, 3.5, 4));
    p.setPen(penna(Grigio));
    p.drawLine(QPointF(8, 6), QPointF(11, 6));
    p.drawLine(QPointF(8, 8), QPointF(11, 8));
    p.drawLine(QPointF(3, 11), QPointF(11, 11));
}

// The sides and the lower curve form one path; arcTo starts at 180° and sweeps 180° along the
// bottom half of a 3-high ellipse. The lighter top ellipse is drawn afterwards so it caps the
// body.
void cilindro(QPainter &p, const QColor &colore)
{
    p.setPen(penna(Contorno));
    p.setBrush(colore);
    const QRectF corpo(2.5, 3, 9, 10);
    QPainterPath path;
    path.moveTo(corpo.left(), corpo.top() + 1.5);
    path.lineTo(corpo.left(), corpo.bottom() - 1.5);
    path.arcTo(QRectF(corpo.left(), corpo.bottom() - 3, corpo.width(), 3), 180, 180);
    path.lineTo(corpo.right(), corpo.top() + 1.5);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(colore.lighter(130));
    p.drawEllipse(QRectF(corpo.left(), corpo.top(), corpo.width(), 3));
}

// A small window: a paper body with a blue title bar 2.5 high along its top edge.
void finestrella(QPainter &p, const QRectF &r)
{
    p.setPen(penna(Contorno));
    p.setBrush(Carta);
    p.drawRect(r);
    p.setBrush(Blu);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 2.5));
}

// A green cover, a white label near the top and two yellow lines across the front.
void libro(QPainter &p)
{
    p.setPen(penna(Contorno));
    p.setBrush(QColor(60, 110, 60));
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setBrush(Carta);
    p.drawRect(QRectF(4, 2.5, 8, 2));
    p.setPen(penna(Giallo, 1.2));
    p.drawLine(QPointF(5, 8), QPointF(10.5, 8));
    p.drawLine(QPointF(5, 10), QPointF(10.5, 10));
}

// Head and body are placed relative to o, so two figures can be drawn offset from each other.
void persona(QPainter &p, const QPointF &o, const QColor &c)
{
    p.setPen(penna(Contorno));
    p.setBrush(QColor(245, 205, 170));
    p.drawEllipse(QRectF(o.x() + 2, o.y(), 4.5, 4.5));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(o.x(), o.y() + 5, 8.5, 5.5), 2, 2);
}

// The head is built from a line pointing back from the tip a to da. QLineF::angle() counts degrees
// counter-clockwise with y pointing up, hence the minus on the sine in screen coordinates. The
// barbs are 3.2 long, at ±0.5 rad (about 29°) from the shaft.
void freccia(QPainter &p, const QPointF &da, const QPointF &a, const QColor &c, qreal w = 1.8)
{
    p.setPen(penna(c, w));
    p.drawLine(da, a);
    const QLineF l(a, da);
    const qreal ang = qDegreesToRadians(l.angle());
    auto punta = [&](qreal delta) {
        return a + QPointF(std::cos(ang + delta) * 3.2, -std::sin(ang + delta) * 3.2);
    };
    p.drawLine(a, punta(0.5));
    p.drawLine(a, punta(-0.5));
}

// A neutral icon for the indices no menu uses: a tinted sheet.
void generica(QPainter &p, int indice)
{
    foglio(p);
    // The hue steps by 47° for each index, so neighbouring indices differ in colour. Index 3 gives
    // hue 141 and index 5 gives hue 235.
    QColor tinta = QColor::fromHsv((indice * 47) % 360, 120, 220);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawRect(QRectF(5, 7, 6, 6));
}

// Only the indices listed in the switch have a drawn picture; every other index from 0 to 65 gets
// the tinted sheet.
void disegna(QPainter &p, int indice)
{
    switch (indice) {
    case 0: {   // paste: clipboard with a sheet
        p.setPen(penna(Contorno));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4, 1.5, 5, 2.5));
        foglio(p, QRectF(6.5, 6.5, 8, 8.5));
        break;
    }
    case 1: {   // cut: scissors
        p.setPen(penna(Contorno, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.setPen(penna(QColor(90, 90, 110), 1.6));
        p.drawLine(QPointF(5.5, 10.5), QPointF(11, 1.5));
        p.drawLine(QPointF(10.5, 10.5), QPointF(5, 1.5));
        break;
    }
    case 2:     // copy: two sheets
        foglio(p, QRectF(1.5, 1.5, 8, 10));
        foglio(p, QRectF(6.5, 4.5, 8, 10));
        righe(p, QRectF(6.5, 6, 8, 8), 3);
        break;
    case 4:     // insert a record
        scheda(p);
        piu(p, QPointF(12, 12), 3);
        break;
    case 9:     // new document
        foglio(p);
        p.setPen(penna(Giallo, 1.6));
        p.drawLine(QPointF(12, 9), QPointF(15, 12));
        p.drawLine(QPointF(15, 9), QPointF(12, 12));
        p.drawLine(QPointF(13.5, 8.5), QPointF(13.5, 12.5));
        break;
    case 11:    // open
        cartella(p, true);
        break;
    case 21:    // print
        stampante(p);
        break;
    case 22:    // page set-up: sheet and ruler
        foglio(p, QRectF(1.5, 1.5, 9, 13));
        p.setPen(penna(Contorno));
        p.setBrush(Giallo);
        p.drawRect(QRectF(11, 2.5, 3.5, 12));
        p.setPen(penna(Contorno, 0.8));
        // Ruler ticks at y = 4, 6, 8, 10 and 12.
        for (int y = 4; y < 14; y += 2)
            p.drawLine(QPointF(11, y), QPointF(12.5, y));
        break;
    case 27:    // save
        dischetto(p, QRectF(1.5, 1.5, 13, 13), Blu);
        break;
    case 29:    // save as
        dischetto(p, QRectF(1.5, 1.5, 11, 11), Blu);
        pennello(p, QPointF(15, 9), QPointF(9.5, 14.5));
        break;
    case 38:    // delete a record
        scheda(p);
        croce(p, QPointF(12, 12), 2.5);
        break;
    case 39:    // update a record
        scheda(p);
        pennello(p, QPointF(15.5, 7.5), QPointF(9.5, 14));
        break;
    case 40:    // undo
        p.setPen(penna(Blu, 2));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps 230°
        // clockwise, because the span is negative.
        p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -230 * 16);
        freccia(p, QPointF(8, 4), QPointF(3.5, 4.5), Blu, 2);
        break;
    case 44: {  // send: envelope
        p.setPen(penna(Contorno));
        p.setBrush(Carta);
        p.drawRect(QRectF(1.5, 4, 13, 9));
        p.drawLine(QPointF(1.5, 4), QPointF(8, 9));
        p.drawLine(QPointF(14.5, 4), QPointF(8, 9));
        freccia(p, QPointF(9, 14.5), QPointF(15, 14.5), Verde, 1.5);
        break;
    }
    case 46:    // close
        foglio(p);
        croce(p, QPointF(11.5, 11.5), 2.5);
        break;
    case 47:    // save all
        dischetto(p, QRectF(1.5, 1.5, 9, 9), Blu);
        dischetto(p, QRectF(5.5, 5.5, 9, 9), QColor(60, 140, 200));
        break;
    case 48:    // properties
        foglio(p);
        righe(p, QRectF(3.5, 4, 9, 10), 4);
        p.setPen(penna(Contorno));
        p.setBrush(Giallo);
        p.drawEllipse(QRectF(9.5, 9.5, 5.5, 5.5));
        break;
    case 49:    // print preview
        foglio(p, QRectF(1.5, 1.5, 10, 13));
        righe(p, QRectF(1.5, 4, 10, 6), 3);
        lente(p, QPointF(9.5, 9.5), 3.2);
        break;
    case 52: {  // about: information
        p.setPen(penna(QColor(20, 60, 140)));
        p.setBrush(QColor(60, 120, 220));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(penna(Qt::white, 2));
        p.drawPoint(QPointF(8, 4.8));
        p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
        break;
    }
    case 53:    // help contents
        libro(p);
        break;
    case 54:    // search a help topic
        libro(p);
        lente(p, QPointF(9.5, 9.5), 3.2);
        break;
    case 55:    // change operator
        persona(p, QPointF(0.5, 1), Blu);
        persona(p, QPointF(7, 5), Verde);
        break;
    case 58:    // search
        lente(p, QPointF(6.5, 6.5), 4.5);
        break;
    case 61:    // cascade
        finestrella(p, QRectF(1.5, 1.5, 8, 7));
        finestrella(p, QRectF(4, 4.5, 8, 7));
        finestrella(p, QRectF(6.5, 7.5, 8, 7));
        break;
    case 62: {  // arrange icons
        p.setPen(penna(Contorno));
        p.setBrush(Blu.lighter(140));
        // A 2 × 3 grid of squares 3.5 wide, with columns 4.7 apart and rows 5 apart.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(1.5 + c * 4.7, 5.5 + r * 5, 3.5, 3.5));
        break;
    }
    case 63: {  // exit: door and arrow
        p.setPen(penna(Contorno));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(penna(Giallo, 1.5));
        p.drawPoint(QPointF(8, 8));
        freccia(p, QPointF(8, 8), QPointF(15, 8), Rosso, 2);
        break;
    }
    case 64:    // update the archive
        cilindro(p, QColor(110, 160, 220));
        freccia(p, QPointF(13, 1), QPointF(13, 9), Verde, 2);
        break;
    case 65:    // compact the archive
        cilindro(p, QColor(220, 170, 90));
        freccia(p, QPointF(7, 0.5), QPointF(7, 5), Rosso, 1.6);
        freccia(p, QPointF(7, 15.5), QPointF(7, 11), Rosso, 1.6);
        break;
    default:
        generica(p, indice);
        break;
    }
}

QPixmap tela(qreal densita)
{
    // The physical size is 16 × densita rounded, for example 32 × 32 at 2.0 or 24 × 24 at 1.5. The
    // device pixel ratio lets the painter keep drawing in 16-unit coordinates.
    QPixmap px(qRound(Lato * densita), qRound(Lato * densita));
    px.setDevicePixelRatio(densita);
    // The pixmap's contents are undefined until filled; transparency lets the icon sit on any
    // background.
    px.fill(Qt::transparent);
    return px;
}

QPixmap icona16(int indice, qreal densita = 1.0)
{
    QPixmap px = tela(densita);
    QPainter p(&px);
    // Antialiasing is needed for the curves and half-unit coordinates of the shapes.
    p.setRenderHint(QPainter::Antialiasing);
    disegna(p, indice);
    return px;
}

// Text-formatting images of the toolbar.
QPixmap lettera(const QString &testo, bool grassetto, bool corsivo, bool sottolineato, qreal densita)
{
    QPixmap px = tela(densita);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    // A pixel size of 14 is in logical units, so the letter scales with the density.
    f.setPixelSize(14);
    f.setBold(grassetto);
    f.setItalic(corsivo);
    f.setUnderline(sottolineato);
    p.setFont(f);
    p.setPen(Contorno);
    // The letter is centred in the whole 16 × 16 square.
    p.drawText(QRect(0, 0, Lato, Lato), Qt::AlignCenter, testo);
    return px;
}

// Drawn without antialiasing and with flat caps, and each line is placed at y + 0.5, so the 1-unit
// strokes fill whole pixel rows at density 1.
QPixmap allineamento(Qt::Alignment come, qreal densita)
{
    QPixmap px = tela(densita);
    QPainter p(&px);
    QPen righello = penna(Contorno, 1.0);
    righello.setCapStyle(Qt::FlatCap);
    p.setPen(righello);
    // Long and short lines alternate on five rows, at y = 3, 5, 7, 9 and 11.
    const int lunghe[] = {13, 9, 13, 9, 13};
    for (int i = 0; i < 5; ++i) {
        const int w = lunghe[i];
        int x = 1;
        // Centred lines start at x = 1 (length 13) or x = 3 (length 9). Right-aligned lines start
        // at 2 or 6, so both end at x = 15.
        if (come & Qt::AlignHCenter)
            x = (Lato - w) / 2;
        else if (come & Qt::AlignRight)
            x = Lato - 1 - w;
        const int y = 3 + i * 2;
        p.drawLine(QPointF(x, y + 0.5), QPointF(x + w, y + 0.5));
    }
    return px;
}

} // namespace

void riempiIcone16(ImageList &lista, qreal densita)
{
    // Picture n + 1 of the list is menu icon n, from 0 to 65.
    lista.svuota();
    // Inclusive bound: 66 pictures, one for each index from 0 to 65.
    for (int i = 0; i <= 65; ++i)
        lista.aggiungi(icona16(i, densita));
}

namespace {
// The toolbar's image in both densities, so it stays sharp on any screen.
QIcon dueDensita(const std::function<QPixmap(qreal)> &disegna)
{
    // Pixmaps at density 1.0 and 2.0; QIcon picks the closest size for the screen in use.
    QIcon icona;
    icona.addPixmap(disegna(1.0));
    icona.addPixmap(disegna(2.0));
    return icona;
}
} // namespace

QIcon iconaBarra(const QString &chiave)
{
    // Toolbar keys that reuse a menu icon, paired with its index; "Save", for example, draws icon
    // 27.
    static const std::pair<const char *, int> menu[] = {{"New", 9},  {"Open", 11}, {"Save", 27}, {"Print", 21},
                                                         {"Cut", 1},  {"Copy", 2},   {"Paste", 0}};
    for (const auto &[nome, indice] : menu)
        if (chiave == QLatin1String(nome))
            return dueDensita([i = indice](qreal d) { return icona16(i, d); });
    // Bold, Italic and Underline draw the letters "G", "C" and "S" in the matching font style.
    if (chiave == QLatin1String("Bold"))
        return dueDensita([](qreal d) { return lettera(QStringLiteral("G"), true, false, false, d); });
    if (chiave == QLatin1String("Italic"))
        return dueDensita([](qreal d) { return lettera(QStringLiteral("C"), false, true, false, d); });
    if (chiave == QLatin1String("Underline"))
        return dueDensita([](qreal d) { return lettera(QStringLiteral("S"), false, false, true, d); });
    if (chiave == QLatin1String("Left"))
        return dueDensita([](qreal d) { return allineamento(Qt::AlignLeft, d); });
    if (chiave == QLatin1String("Center"))
        return dueDensita([](qreal d) { return allineamento(Qt::AlignHCenter, d); });
    if (chiave == QLatin1String("Right"))
        return dueDensita([](qreal d) { return allineamento(Qt::AlignRight, d); });
    // An unknown key yields a null icon.
    return {};
}

} // namespace vel::gui
