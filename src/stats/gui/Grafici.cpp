#include "stats/gui/Grafici.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Formato.h"

namespace vel::gui {
namespace {

const QColor ColoreBarra(30, 90, 170);
const QColor ColoreBarraChiaro(110, 160, 225);

void riempiBarra(QPainter &p, const QRectF &r, Qt::Orientation verso)
{
    QLinearGradient g(r.topLeft(), verso == Qt::Horizontal ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, ColoreBarraChiaro);
    g.setColorAt(1, ColoreBarra);
    p.fillRect(r, g);
    p.setPen(ColoreBarra.darker(140));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

QString testoValore(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return localeItaliano().toString(v, 'f', 2);
}

} // namespace

// ---- bar of a row ------------------------------------------------------------------------------

BarraPercentuale::BarraPercentuale(QWidget *genitore) : QWidget(genitore)
{
    setMinimumHeight(8);
}

void BarraPercentuale::impostaFrazione(double frazione)
{
    m_frazione = frazione;
    update();
}

int BarraPercentuale::larghezzaPiena() const
{
    if (!(m_frazione > 0))
        return 0;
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

void GraficoBarre::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    const int margine = 6;
    int alto = margine;
    if (!m_titolo.isEmpty()) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(margine, margine, width() - 2 * margine, fm.height()), Qt::AlignCenter,
                   QFontMetrics(f).elidedText(m_titolo, Qt::ElideRight, width() - 2 * margine));
        p.setFont(font());
        alto += fm.height() + 4;
    }
    if (m_barre.empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nessun valore da rappresentare"));
        return;
    }
    double massimo = 0;
    int etichettaMax = 0;
    for (const BarraGrafico &b : m_barre) {
        massimo = std::max(massimo, b.valore);
        etichettaMax = std::max(etichettaMax, fm.horizontalAdvance(b.etichetta));
    }
    const int n = static_cast<int>(m_barre.size());
    double passo = double(width() - 2 * margine) / n;
    // labels across when they fit, slanted otherwise
    const bool inclinate = etichettaMax + 4 > passo;
    const int spazioEtichette = inclinate ? std::min(etichettaMax, height() / 3) * 7 / 10 + fm.height() : fm.height() + 4;
    // a slanted label reaches left of its bar: room for the first one
    int sinistra = margine;
    if (inclinate) {
        const int primo = std::min(fm.horizontalAdvance(m_barre.front().etichetta), spazioEtichette * 13 / 10);
        sinistra = std::clamp(static_cast<int>(primo * 0.71 - passo / 2) + margine, margine, width() / 4);
        passo = double(width() - sinistra - margine) / n;
    }
    const int base = height() - margine - spazioEtichette;
    const int altezzaUtile = base - alto - fm.height() - 2;
    p.setPen(Qt::gray);
    p.drawLine(sinistra, base, width() - margine, base);
    for (int i = 0; i < n; ++i) {
        const BarraGrafico &b = m_barre[static_cast<size_t>(i)];
        const double x = sinistra + i * passo;
        const double larghezza = std::max(2.0, passo * 0.7);
        const double h = massimo > 0 && b.valore > 0 ? altezzaUtile * b.valore / massimo : 0;
        const QRectF barra(x + (passo - larghezza) / 2, base - h, larghezza, h);
        if (h > 0)
            riempiBarra(p, barra, Qt::Vertical);
        p.setPen(Qt::black);
        const QString valore = testoValore(b.valore);
        if (fm.horizontalAdvance(valore) <= passo + 4)
            p.drawText(QRectF(x - 2, barra.top() - fm.height() - 1, passo + 4, fm.height()), Qt::AlignCenter, valore);
        if (inclinate) {
            p.save();
            // ends under the bar's centre, rising from the left
            const QString testo = fm.elidedText(b.etichetta, Qt::ElideRight, spazioEtichette * 13 / 10);
            p.translate(x + passo / 2, base + 4);
            p.rotate(-45);
            p.drawText(-fm.horizontalAdvance(testo), fm.ascent() / 2, testo);
            p.restore();
        } else {
            p.drawText(QRectF(x, base + 2, passo, fm.height()), Qt::AlignHCenter | Qt::AlignTop, b.etichetta);
        }
    }
}

} // namespace vel::gui
