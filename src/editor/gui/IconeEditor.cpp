// The pictures of the editor's toolbar, drawn at run time; the file buttons share the main
// window's pictures.
#include <QPainter>
#include <QPainterPath>

#include "appearance/gui/Immagini.h"
#include "editor/gui/frmeditor.h"

namespace vel::gui {
namespace {

// Every picture drawn here is Lato pixels on each side, the same 16 by 16 size the editor's
// toolbar sets for its icons.
constexpr int Lato = 16;

// Each drawing starts from this fully transparent square, so any pixel left unpainted shows the
// toolbar behind it.
QPixmap tela()
{
    QPixmap p(Lato, Lato);
    p.fill(Qt::transparent);
    return p;
}

// A letter as the text attributes show it.
QPixmap segno(const QString &lettera, Attributo attributo)
{
    QPixmap p = tela();
    QPainter g(&p);
    g.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(13);
    // Only the flag that matches the attribute is set, so Attributo::Grassetto gives a bold letter
    // with no italic, underline or strike-through.
    f.setBold(attributo == Attributo::Grassetto);
    f.setItalic(attributo == Attributo::Corsivo);
    f.setUnderline(attributo == Attributo::Sottolineato);
    f.setStrikeOut(attributo == Attributo::Barrato);
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(QRect(0, 0, Lato, Lato), Qt::AlignCenter, lettera);
    return p;
}

// A bold "A" with a red bar under it, for the text colour button.
QPixmap colore()
{
    QPixmap p = tela();
    QPainter g(&p);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::black);
    // The letter gets only the top 12 rows, so the bar in rows 12 to 14 stays clear of it.
    g.drawText(QRect(0, 0, Lato, 12), Qt::AlignCenter, QStringLiteral("A"));
    g.fillRect(QRect(2, 12, 12, 3), QColor(220, 30, 30));
    return p;
}

// Three lines, each after a mark: dots for bullets, figures for numbering.
QPixmap elenco(bool numeri)
{
    QPixmap p = tela();
    QPainter g(&p);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(5);
    g.setFont(f);
    for (int i = 0; i < 3; ++i) {
        // The three rows start at y = 2, 7 and 12, each 5 pixels high; each row's line is drawn at
        // y + 2, that is at 4, 9 and 14.
        const int y = 2 + i * 5;
        if (numeri) {
            g.setPen(Qt::black);
            // The figure goes in a box 5 pixels wide at x = 0, so the line starting at x = 6 never
            // touches it.
            g.drawText(QRect(0, y - 1, 5, 6), Qt::AlignCenter, QString::number(i + 1));
        } else {
            g.fillRect(QRect(1, y + 1, 3, 3), Qt::black);
        }
        g.fillRect(QRect(6, y + 2, 9, 1), QColor(40, 40, 120));
    }
    return p;
}

QPixmap immagine()
{
    QPixmap p = tela();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(QRect(1, 2, 14, 12), QColor(180, 215, 250));
    g.setPen(QColor(60, 60, 60));
    // The outline rectangle is one pixel smaller than the fill, so the pen runs along the fill's
    // inner edge.
    g.drawRect(QRect(1, 2, 13, 11));
    g.setBrush(QColor(250, 210, 40));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(11, 5.5), 1.8, 1.8);
    QPainterPath monte;
    monte.moveTo(2, 13);
    monte.lineTo(6, 7);
    monte.lineTo(9, 11);
    monte.lineTo(11, 9);
    monte.lineTo(14, 13);
    // Closing the path joins (14, 13) back to (2, 13), which makes the flat foot of the mountain.
    monte.closeSubpath();
    g.setBrush(QColor(40, 130, 60));
    g.drawPath(monte);
    return p;
}

// A door left open with an arrow going out.
QPixmap fine()
{
    QPixmap p = tela();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 60, 30), 1.2));
    g.setBrush(QColor(200, 160, 110));
    g.drawRect(QRectF(2.5, 1.5, 7, 13));
    g.setPen(QPen(QColor(200, 30, 30), 2));
    g.drawLine(QPointF(7, 8), QPointF(14.5, 8));
    g.drawLine(QPointF(11.5, 5), QPointF(14.5, 8));
    g.drawLine(QPointF(11.5, 11), QPointF(14.5, 8));
    return p;
}

} // namespace

// Keys found in the shared table come from the main window's iconaBarra under its own name, for
// example "open" becomes "Open"; the other known keys are drawn here. Any other key gives a null
// QIcon.
QIcon iconaEditor(const QString &chiave)
{
    static const std::pair<const char *, const char *> condivise[] = {
        {"open", "Open"}, {"save", "Save"}, {"print", "Print"}, {"cut", "Cut"}, {"copy", "Copy"}, {"paste", "Paste"}};
    for (const auto &[nostra, principale] : condivise)
        if (chiave == QLatin1String(nostra))
            return iconaBarra(QLatin1String(principale));
    if (chiave == QLatin1String("bold")) return QIcon(segno(QStringLiteral("B"), Attributo::Grassetto));
    if (chiave == QLatin1String("italics")) return QIcon(segno(QStringLiteral("I"), Attributo::Corsivo));
    if (chiave == QLatin1String("under")) return QIcon(segno(QStringLiteral("U"), Attributo::Sottolineato));
    if (chiave == QLatin1String("strike")) return QIcon(segno(QStringLiteral("S"), Attributo::Barrato));
    if (chiave == QLatin1String("clour")) return QIcon(colore());
    if (chiave == QLatin1String("bullet")) return QIcon(elenco(false));
    if (chiave == QLatin1String("num")) return QIcon(elenco(true));
    if (chiave == QLatin1String("image")) return QIcon(immagine());
    if (chiave == QLatin1String("end")) return QIcon(fine());
    return {};
}

} // namespace vel::gui
