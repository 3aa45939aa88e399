/*
 * Draws a push button whose face is a picture, centred or placed by a given origin, and keeps a
 * caption colour chosen to read over that face. Both impostaFaccia overloads and resizeEvent
 * recompute the colour through scegliColore. scegliColore renders the face as paintEvent places it
 * onto a white pixmap of the button's size, averages it to one pixel, and picks dark or white text
 * by relative luminance. paintEvent falls back to the plain button when there is no picture;
 * otherwise it draws the clipped face, its pressed or hover tint, a rounded border and a haloed
 * bold caption.
 */
#include "appearance/gui/PulsanteFaccia.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <cmath>

namespace vel::gui {

PulsanteFaccia::PulsanteFaccia(const QString &testo, QWidget *genitore) : QPushButton(testo, genitore)
{
    setCursor(Qt::PointingHandCursor);
    // WA_Hover makes the widget repaint when the mouse enters or leaves, so the hover veil in
    // paintEvent comes and goes.
    setAttribute(Qt::WA_Hover);
}

void PulsanteFaccia::impostaFaccia(const QPixmap &immagine)
{
    m_faccia = immagine;
    // Without a given origin the face is centred; the origin from an earlier call is kept but
    // ignored.
    m_origineData = false;
    scegliColore();
    update();
}

void PulsanteFaccia::impostaFaccia(const QPixmap &immagine, const QPoint &origine)
{
    m_faccia = immagine;
    m_origine = origine;
    m_origineData = true;
    scegliColore();
    update();
}

void PulsanteFaccia::resizeEvent(QResizeEvent *e)
{
    QPushButton::resizeEvent(e);
    // The centred placement and the averaged area both depend on the size, so the colour is chosen
    // again on every resize.
    scegliColore();
}

namespace {
double luminanza(const QColor &c)
{
    // Turns an sRGB channel into linear light, as in the WCAG relative luminance: 0 gives 0 and
    // 255 gives 1, so the result runs from 0 (black) to 1 (white).
    auto lineare = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineare(c.red()) + 0.7152 * lineare(c.green()) + 0.0722 * lineare(c.blue());
}
} // namespace

void PulsanteFaccia::scegliColore()
{
    // With no picture or no area yet, the caption uses the palette's button text colour.
    if (m_faccia.isNull() || width() <= 0 || height() <= 0) {
        m_testo = palette().color(QPalette::ButtonText);
        return;
    }
    // The face as painted, reduced to its average colour.
    QPixmap resa(size());
    // White shows wherever the face does not cover the button, so uncovered parts count as white
    // in the average.
    resa.fill(Qt::white);
    {
        QPainter p(&resa);
        const QSizeF d = m_faccia.deviceIndependentSize();
        // Same placement as paintEvent: the origin is negated so the picture's point m_origine
        // lands at the top-left; centred, a 300-wide face on a 100-wide button starts at x = -100.
        const QPointF o = m_origineData ? QPointF(-m_origine) : QPointF((width() - d.width()) / 2, (height() - d.height()) / 2);
        p.drawPixmap(o, m_faccia);
    }
    // Smooth scaling down to 1x1 blends every pixel into one average colour.
    const QColor media = QColor::fromRgb(resa.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
    const double l = luminanza(media);
    // contrast ratio with black against with white
    m_testo = (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(20, 24, 40) : QColor(255, 255, 255);
}

void PulsanteFaccia::paintEvent(QPaintEvent *e)
{
    if (m_faccia.isNull()) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset keeps the antialiased outline stroke inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath bordo;
    bordo.addRoundedRect(r, 4, 4);
    // save and restore confine the clip and the 0.3 opacity to the face and its tints; the border
    // and caption are drawn unclipped at full opacity.
    p.save();
    p.setClipPath(bordo);
    // a disabled button shows its face faded into the window
    if (!isEnabled()) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setOpacity(0.3);
    }
    const QSizeF d = m_faccia.deviceIndependentSize();
    const QPointF o = m_origineData ? QPointF(-m_origine) : QPointF((width() - d.width()) / 2, (height() - d.height()) / 2);
    p.drawPixmap(o, m_faccia);
    // pressed: darker; hovered or focused: a light veil
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 50));
    else if (underMouse())
        p.fillRect(rect(), QColor(255, 255, 255, 40));
    p.restore();
    // A disabled button or a dark caption gets a dark border and a white halo; a light caption
    // gets a white border and a black halo.
    const bool scuro = !isEnabled() || m_testo.lightness() < 128;
    p.setPen(QPen(scuro ? QColor(60, 70, 100, 200) : QColor(255, 255, 255, 200), hasFocus() ? 2.0 : 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bordo);
    // the caption with a halo of the opposite colour, readable over any picture
    const QString testo = text();
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // A pressed caption moves one pixel down and right, together with its halo.
    const QPoint spinta = isDown() ? QPoint(1, 1) : QPoint();
    p.setPen(scuro ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 150));
    for (const QPoint &d2 : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        p.drawText(rect().translated(d2 + spinta), Qt::AlignCenter | Qt::TextShowMnemonic, testo);
    // A disabled button uses the palette's disabled text colour instead of the chosen one.
    p.setPen(isEnabled() ? m_testo : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().translated(spinta), Qt::AlignCenter | Qt::TextShowMnemonic, testo);
}

} // namespace vel::gui
