#pragma once
// Drawings of the statistics windows: the bar of a main statistic's row and the bar chart of a
// particular statistic.
#include <QPolygonF>
#include <QVector>
#include <QWidget>
#include <vector>

#include "stats/Statistiche.h"

namespace vel::gui {

// A horizontal bar as long as the fraction (0..1) of the widget's width; nothing below 0.
class BarraPercentuale : public QWidget {
    Q_OBJECT
public:
    explicit BarraPercentuale(QWidget *genitore = nullptr);
    void impostaFrazione(double frazione);
    double frazione() const { return m_frazione; }
    // Width of the filled part for the current size, in pixels.
    int larghezzaPiena() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    double m_frazione = -1;
};

// Vertical bars of a result's first rows, the label under each bar (slanted when they would not
// fit across) and the value above it; the tallest bar fills the height. No two texts overlap:
// where they would, only every second (third...) label is written, and a value that would touch
// its neighbour's is left out.
class GraficoBarre : public QWidget {
    Q_OBJECT
public:
    explicit GraficoBarre(QWidget *genitore = nullptr);
    void impostaDati(std::vector<BarraGrafico> barre, const QString &titolo = QString());
    const std::vector<BarraGrafico> &barre() const { return m_barre; }
    QSize sizeHint() const override;

    // What the chart draws at its present size.
    struct Testo {
        QString testo;
        QPolygonF riquadro;   // where it is written (turned for a slanted label)
    };
    struct Disegno {
        QVector<QRectF> barre;
        QVector<Testo> valori, etichette;
        bool inclinate = false;
    };
    Disegno disegno() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::vector<BarraGrafico> m_barre;
    QString m_titolo;
};

} // namespace vel::gui
