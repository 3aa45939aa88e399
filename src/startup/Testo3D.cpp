/*
 * Builds the trail of shaded copies for a raised text. For example, direzione 3 and profondita 50
 * starting from (0,0) give three copies at (1,0), (2,0) and (3,0) in shades 250, 200 and 150, then
 * the final text at (2,25).
 */
#include "startup/Testo3D.h"

#include <algorithm>

namespace vel {

std::vector<CopiaTesto3D> PassiTesto3D(double x, double y, int direzione, int profondita)
{
    static const int passi[9][2] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    // Direction 0, or any direction outside 1..8, adds no offset, so every copy lands on the
    // starting point.
    const int dx = direzione >= 1 && direzione <= 8 ? passi[direzione][0] : 0;
    const int dy = direzione >= 1 && direzione <= 8 ? passi[direzione][1] : 0;
    std::vector<CopiaTesto3D> out;
    if (profondita > 0) {
        for (int i = 250; i >= 150; i -= profondita) {
            x += dx;
            y += dy;
            out.push_back({QPointF(x, y), QColor(i, i, std::min(2 * i, 255))});
        }
    }
    switch (direzione) {
    case 2: case 3: case 4: case 6: case 7: case 8: x -= 1; break;
    default: break;
    }
    out.push_back({QPointF(x, y + 25), QColor(0, 0, 100)});
    return out;
}

} // namespace vel
