#pragma once
// The steps of a text drawn with a shadow trail: where each copy goes and in which colour.
#include <QColor>
#include <QPointF>
#include <vector>

namespace vel {

struct CopiaTesto3D {
    QPointF posizione;   // in the window's units (twips)
    QColor colore;
};

// Copies of the trail (250 down to 150 in steps of depth), then the final dark-blue text.
std::vector<CopiaTesto3D> PassiTesto3D(double x, double y, int direzione, int profondita);

} // namespace vel
