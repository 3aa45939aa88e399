// The background tiles of the main window, their thumbnails and the decorative pictures laid
// over them. Every tile is a function of the position inside it, periodic on the tile's edges,
// evaluated once per device pixel: seamless and sharp at any pixel density.
//
// The palette stays light and quiet (every pixel bright enough for black text to read over it)
// and each tile keeps its texture low in contrast.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>
#include <cmath>
#include <functional>

#include "appearance/Sfondi.h"
#include "appearance/gui/Immagini.h"

namespace vel::gui {
namespace {

constexpr double DuePi = 2.0 * M_PI;

// ---- arithmetic -------------------------------------------------------------------------------

struct Rgb {
    // Channels are on the 0..255 scale and are not clamped here; values may stray outside that
    // range until disegnaMotivo rounds and clamps them.
    double r, g, b;
};

Rgb rgb(int r, int g, int b) { return {double(r), double(g), double(b)}; }
// A linear blend: t = 0 gives a, t = 1 gives b and t = 0.25 lies a quarter of the way; t itself is
// not clamped.
Rgb mescola(const Rgb &a, const Rgb &b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Adds the same amount to all three channels, shifting the brightness.
Rgb piu(const Rgb &a, double d) { return {a.r + d, a.g + d, a.b + d}; }

// The result lies in [0, 1) for negative x too: −0.25 gives 0.75.
double frazione(double x) { return x - std::floor(x); }
double limita(double x, double lo = 0.0, double hi = 1.0) { return x < lo ? lo : (x > hi ? hi : x); }
// Gives 0 up to e0 and 1 from e1, with the smooth curve 3t² − 2t³ between them; the midpoint gives
// 0.5.
double gradino(double e0, double e1, double x)
{
    const double t = limita((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Unlike C++ %, the result is never negative: modulo(−1, 4) is 3, so lattice coordinates left of
// zero wrap to the far side of the tile.
int modulo(int a, int n) { return ((a % n) + n) % n; }

// Scrambles all 32 bits with xor-shifts and odd multiplications. Unsigned overflow wraps, so the
// result depends only on x.
quint32 mescolaBit(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Hash of a lattice point to [0, 1).
double casuale(int x, int y, quint32 seme)
{
    // y and the seed are mixed first, then combined with x times an odd constant and mixed again.
    // Neighbouring points and different seeds therefore give unrelated values, and the same inputs
    // always give the same one.
    const quint32 h = mescolaBit(static_cast<quint32>(x) * 0x9E3779B1U ^ mescolaBit(static_cast<quint32>(y) + seme * 0x85EBCA77U));
    // The low 24 bits divided by 2^24 give a value from 0 up to just below 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

// Value noise on a lattice that repeats every px x py cells; (x, y) in cells.
double rumore(double x, double y, int px, int py, quint32 seme)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // The fade 6t⁵ − 15t⁴ + 10t³ has zero slope and zero curvature at 0 and 1, so no creases show
    // at cell borders.
    auto morbido = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double sx = morbido(fx), sy = morbido(fy);
    // Corners are wrapped with modulo, so x = px reads the same values as x = 0 and the noise
    // repeats every px × py cells.
    const double a = casuale(modulo(x0, px), modulo(y0, py), seme);
    const double b = casuale(modulo(x0 + 1, px), modulo(y0, py), seme);
    const double c = casuale(modulo(x0, px), modulo(y0 + 1, py), seme);
    const double d = casuale(modulo(x0 + 1, px), modulo(y0 + 1, py), seme);
    // Blends the corners along x on both rows, then between the rows along y. The weights lie in
    // [0, 1], so the result stays between the smallest and largest corner, in [0, 1).
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sum of octaves of periodic noise over the tile: (u, v) in [0, 1), periods px x py cells at
// the first octave, doubled at each next one. Result in about [0, 1].
double frattale(double u, double v, int px, int py, int ottave, quint32 seme)
{
    double somma = 0, peso = 0.5, totale = 0;
    // Each octave uses its own seed, half the weight and twice the period in cells. Since u and v
    // span one tile, u·px still covers whole periods and the sum stays seamless.
    for (int o = 0; o < ottave; ++o) {
        somma += peso * rumore(u * px, v * py, px, py, seme + o * 131);
        totale += peso;
        peso *= 0.5;
        px *= 2;
        py *= 2;
    }
    // Dividing by the summed weights keeps the result within the noise's range: for three octaves
    // the weights 0.5, 0.25 and 0.125 add up to 0.875.
    return somma / totale;
}

// Distance (in tile units) from the nearest line of a grid of n lines per tile.
double distanzaRiga(double t, int n)
{
    // Example: t = 0.3 with n = 4 gives f = 0.2 and a distance of 0.05, the gap to the line at
    // 0.25.
    const double f = frazione(t * n);
    return std::min(f, 1 - f) / n;
}

// Coverage of a line of half-width w (tile units) at distance d, smoothed over one pixel.
double linea(double d, double w, double px)
{
    // Coverage is full when d is below w − px/2 and zero above w + px/2, with a smooth ramp one
    // device pixel wide in between, which antialiases the line.
    return 1.0 - gradino(w - px * 0.5, w + px * 0.5, d);
}

// Nearest and second nearest distances to the points of a periodic jittered grid (n x n
// cells per tile, one point per cell at a random place within `agitazione` of its centre).
struct Voronoi {
    // d1 and d2 are in tile units; d2 − d1 becomes small near the boundary between two cells.
    double d1, d2;
    int cx, cy;   // cell of the nearest point, in 0..n-1
};
Voronoi voronoi(double u, double v, int n, double agitazione, quint32 seme)
{
    const double x = u * n, y = v * n;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    Voronoi r{1e9, 1e9, 0, 0};
    // With agitazione up to 1, each point stays inside its own cell; only the 3 × 3 block of cells
    // around the sample is searched.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            // Distances use the unwrapped cell position and the hash uses the wrapped one, so a
            // cell beyond the tile's edge carries the same point as its counterpart inside.
            const int mx = modulo(cx, n), my = modulo(cy, n);
            // The offsets come from the seeds seme and seme + 7; agitazione 0 puts every point at
            // its cell's centre.
            const double ox = 0.5 + (casuale(mx, my, seme) - 0.5) * agitazione;
            const double oy = 0.5 + (casuale(mx, my, seme + 7) - 0.5) * agitazione;
            const double d = std::hypot(cx + ox - x, cy + oy - y) / n;
            // Keeps the two smallest distances: a new nearest pushes the old one into d2, while a
            // distance equal to d1 only updates d2.
            if (d < r.d1) {
                r.d2 = r.d1;
                r.d1 = d;
                r.cx = mx;
                r.cy = my;
            } else if (d < r.d2) {
                r.d2 = d;
            }
        }
    return r;
}

// ---- the tiles --------------------------------------------------------------------------------
// Each gets (u, v) in [0, 1) and the size of a device pixel in tile units.

using Motivo = std::function<Rgb(double u, double v, double px)>;

Rgb marmo(double u, double v, const Rgb &fondo, const Rgb &vena, quint32 seme)
{
    // Turbulence t bends a diagonal sine; 2u + v keeps whole periods across the tile, so the veins
    // stay seamless.
    const double t = frattale(u, v, 3, 3, 5, seme);
    const double onda = std::sin(DuePi * (2 * u + v) + 7.0 * t);
    // 1 − |sin| peaks where the sine crosses zero, and the sixth power narrows those peaks into
    // thin veins.
    const double venatura = std::pow(1.0 - std::abs(onda), 6.0);
    const double nuvola = frattale(u, v, 4, 4, 3, seme + 9) - 0.5;
    // The veins reach 85 % of the vein colour, and the cloudy term shifts brightness by at most
    // about ±5.
    return piu(mescola(fondo, vena, venatura * 0.85), nuvola * 10);
}

Rgb tessuto(double u, double v, double px, const Rgb &fondo, int fili, double rilievo, quint32 seme)
{
    // threads across and along, each with its own shade, over and under
    const double trama = rumore(u * 3, v * fili, 3, fili, seme) - 0.5;
    const double ordito = rumore(u * fili, v * 3, fili, 3, seme + 3) - 0.5;
    // The sign of su alternates in a checkerboard of squares 1/(2·fili) wide and chooses whether
    // weft or warp lies on top there.
    const double su = std::sin(DuePi * u * fili) * std::sin(DuePi * v * fili);
    // Because u is sampled at pixel centres, u / px is the device pixel's index, so this adds a
    // separate grain to each pixel.
    const double fine = (casuale(static_cast<int>(u / px), static_cast<int>(v / px), seme + 5) - 0.5);
    return piu(fondo, (su > 0 ? trama : ordito) * rilievo + su * rilievo * 0.35 + fine * 4);
}

Rgb legno(double u, double v, const Rgb &chiaro, const Rgb &scuro, quint32 seme)
{
    const double t = frattale(u, v, 2, 6, 4, seme);
    // Six rings along v are bent by the noise. The cube pulls most of the range toward the light
    // colour and leaves narrow dark bands, capped at 70 % of the dark colour.
    const double anelli = 0.5 + 0.5 * std::sin(DuePi * (6 * v + 2.5 * t));
    // The grain noise has 64 cells along v but only 2 along u, so it forms long streaks running
    // along u.
    const double fibra = rumore(u * 2, v * 64, 2, 64, seme + 1) - 0.5;
    return piu(mescola(chiaro, scuro, std::pow(anelli, 3) * 0.7), fibra * 8);
}

const std::array<Motivo, NumeroSfondi> &motivi()
{
    // The array is built once, on first use. An entry's position is the tile's index, as the
    // numbered remarks show.
    static const std::array<Motivo, NumeroSfondi> m = {{
        // 0 marble, grey blue
        [](double u, double v, double) { return marmo(u, v, rgb(222, 230, 240), rgb(168, 184, 208), 11); },
        // 1 linen
        [](double u, double v, double px) { return tessuto(u, v, px, rgb(228, 219, 198), 48, 16, 21); },
        // 2 paper with fibres
        [](double u, double v, double px) {
            const double nube = frattale(u, v, 4, 4, 4, 31) - 0.5;
            // thin wandering fibres: the ridges of a noise
            const double cresta1 = 1.0 - std::abs(2 * frattale(u, v, 5, 5, 3, 32) - 1);
            const double cresta2 = 1.0 - std::abs(2 * frattale(u, v, 7, 7, 3, 33) - 1);
            const double fibre = std::pow(cresta1, 18) + std::pow(cresta2, 18) * 0.7;
            const double grana = casuale(static_cast<int>(u / px), static_cast<int>(v / px), 34) - 0.5;
            return piu(rgb(242, 236, 222), nube * 12 - fibre * 16 + grana * 5);
        },
        // 3 sand with ripples
        [](double u, double v, double px) {
            const double t = frattale(u, v, 2, 2, 3, 41);
            const double increspature = std::sin(DuePi * (5 * v + u + 1.6 * t));
            const double grana = casuale(static_cast<int>(u / px), static_cast<int>(v / px), 42) - 0.5;
            return piu(rgb(232, 216, 182), increspature * 7 + grana * 14);
        },
        // 4 water light
        [](double u, double v, double) {
            // Two independent turbulences bend sines along u and along v. Their sharpened troughs
            // form a web of bright lines, and the sum is clamped before blending.
            const double a = frattale(u, v, 3, 3, 3, 51), b = frattale(u, v, 3, 3, 3, 52);
            const double c1 = std::pow(1 - std::abs(std::sin(DuePi * (3 * u + 2.2 * a))), 8);
            const double c2 = std::pow(1 - std::abs(std::sin(DuePi * (3 * v + 2.2 * b))), 8);
            return mescola(rgb(172, 212, 214), rgb(228, 244, 242), limita(c1 + c2));
        },
        // 5 clouds
        [](double u, double v, double) {
            const double t = frattale(u, v, 4, 4, 6, 61);
            // Noise values below 0.36 give the blue and values above 0.74 the white, with a smooth
            // transition between them.
            return mescola(rgb(194, 214, 238), rgb(244, 247, 252), gradino(0.36, 0.74, t));
        },
        // 6 graph paper
        [](double u, double v, double px) {
            // Each way there are sixteen fine lines and four bold ones per tile. Their half-widths
            // are in units of px, so the lines stay about one and one and a half device pixels
            // wide at any density.
            const double fini = std::max(linea(distanzaRiga(u, 16), px * 0.5, px), linea(distanzaRiga(v, 16), px * 0.5, px));
            const double forti = std::max(linea(distanzaRiga(u, 4), px * 0.75, px), linea(distanzaRiga(v, 4), px * 0.75, px));
            Rgb c = mescola(rgb(240, 245, 234), rgb(196, 220, 198), fini);
            return mescola(c, rgb(158, 196, 170), forti);
        },
        // 7 contour lines
        [](double u, double v, double px) {
            const double h = frattale(u, v, 2, 2, 4, 71);
            // Fourteen contour levels span the noise's range. d is the distance to the nearest
            // level in level units, so the lines thicken where the height changes slowly.
            const double f = frazione(h * 14);
            const double d = std::min(f, 1 - f);
            const double tratto = 1.0 - gradino(0.04, 0.09, d);
            const Rgb fondo = mescola(rgb(232, 236, 216), rgb(222, 230, 204), h);
            return mescola(fondo, rgb(176, 160, 128), tratto * 0.55);
        },
        // 8 granite: grains of three minerals
        [](double u, double v, double px) {
            // There are 26 × 26 grains. The cell's hash picks a mineral: the light one below 0.6,
            // the middle one below 0.88, and the dark one otherwise.
            const Voronoi vo = voronoi(u, v, 26, 0.9, 81);
            const double tipo = casuale(vo.cx, vo.cy, 82);
            const Rgb grano = tipo < 0.6 ? rgb(214, 210, 204) : (tipo < 0.88 ? rgb(196, 190, 186) : rgb(170, 162, 160));
            const double tono = casuale(vo.cx, vo.cy, 83) - 0.5;
            const double macchie = frattale(u, v, 4, 4, 3, 84) - 0.5;
            const double bordo = (vo.d2 - vo.d1);
            Rgb c = piu(grano, tono * 10 + macchie * 14);
            // Pixels within 1.5 device pixels of a border between grains darken by up to 35 %.
            return mescola(c, rgb(184, 178, 174), (1.0 - gradino(0, px * 1.5, bordo)) * 0.35);
        },
        // 9 cork: pressed granules
        [](double u, double v, double px) {
            const Voronoi vo = voronoi(u, v, 20, 1.0, 91);
            const double tono = casuale(vo.cx, vo.cy, 92) - 0.5;
            const double bordo = vo.d2 - vo.d1;
            const double dentro = frattale(u, v, 16, 16, 2, 93) - 0.5;
            Rgb c = piu(rgb(220, 192, 154), tono * 26 + dentro * 10);
            // Borders within two device pixels darken by up to 60 %, and tono gives each granule
            // its own shade within ±13.
            return mescola(c, rgb(178, 146, 110), (1.0 - gradino(0, px * 2.0, bordo)) * 0.6);
        },
        // 10 canvas
        [](double u, double v, double px) { return tessuto(u, v, px, rgb(234, 230, 218), 32, 12, 101); },
        // 11 glazed tiles
        [](double u, double v, double px) {
            const int n = 4;
            // Since u < 1, cx and cy stay within 0..3 and need no wrapping.
            const int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
            const double fu = frazione(u * n), fv = frazione(v * n);
            // fuga is the distance to the nearest edge of the current square, in tile units. Grout
            // is full below one device pixel and fades out by 2.5.
            const double fuga = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv)) / n;
            const double tinta = casuale(cx, cy, 111) - 0.5;
            // A glaze highlight of up to +10 sits at each square's top left corner and fades to 0
            // at its bottom right.
            const double lucido = (1 - fu) * (1 - fv) * 10;
            const Rgb faccia = piu(rgb(220, 232, 242), tinta * 10 + lucido);
            return mescola(faccia, rgb(196, 200, 204), 1.0 - gradino(px * 1.0, px * 2.5, fuga));
        },
        // 12 honeycomb (7 x 8 cells, so that the lattice closes on the tile)
        [](double u, double v, double px) {
            const int colonne = 7, righe = 8;
            const double x = u * colonne, y = v * righe;
            const double dy = 1.0 / righe, dx = 1.0 / colonne;
            double d1 = 1e9, d2 = 1e9;
            const int ry = static_cast<int>(std::floor(y));
            // Odd rows are shifted by half a cell; with an even number of rows the shift repeats
            // vertically. Centres beyond the tile are used directly because the lattice repeats
            // every 7 columns and 8 rows.
            for (int r = ry - 1; r <= ry + 1; ++r) {
                const double sposta = (modulo(r, 2) ? 0.5 : 0.0);
                const int rx = static_cast<int>(std::floor(x - sposta));
                for (int c = rx - 1; c <= rx + 1; ++c) {
                    const double qx = (c + sposta + 0.5) * dx, qy = (r + 0.5) * dy;
                    const double d = std::hypot(qx - u, qy - v);
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
            }
            // Half the gap between the nearest and second nearest centres, roughly the distance to
            // the cell's wall.
            const double bordo = (d2 - d1) * 0.5;
            // Brightens by up to 8 toward each cell's centre; the effect vanishes at a distance of
            // 1/(1.6·7) ≈ 0.089 tile units.
            const double centro = limita(1 - d1 * colonne * 1.6);
            const Rgb cella = piu(rgb(238, 224, 176), centro * 8);
            return mescola(cella, rgb(204, 180, 118), 1.0 - gradino(px * 0.8, px * 2.2, bordo));
        },
        // 13 argyle: diamonds in two shades, thin dashed lines through their middles
        [](double u, double v, double px) {
            // a is the sum of the absolute offsets from the centre of each half-tile square: below
            // 0.5 inside the diamond, above 0.5 in its corners.
            const double a = std::abs(frazione(u * 2) - 0.5) + std::abs(frazione(v * 2) - 0.5);
            Rgb c = a < 0.5 ? rgb(214, 206, 234) : rgb(230, 226, 242);
            // |a − 0.5| is halved into tile units and divided by √2, giving the perpendicular
            // distance to the diamond's edge.
            const double spigolo = std::abs(a - 0.5) / 2 / std::sqrt(2.0);
            c = mescola(c, rgb(198, 190, 224), 1.0 - gradino(px * 0.3, px * 1.3, spigolo));
            auto lontano = [](double s) {
                // lontano gives the distance to the nearest diagonal where s is a multiple of 1/2;
                // those diagonals pass through the diamonds' middles.
                const double f = frazione(s * 2);
                return std::min(f, 1 - f) / 2 / std::sqrt(2.0);
            };
            // The dashes are a square wave with 16 periods per unit of the other diagonal, half on
            // and half off.
            auto tratto = [](double s) { return std::sin(DuePi * s * 16) > 0 ? 1.0 : 0.0; };
            const double diag = std::max(linea(lontano(u + v), px * 0.5, px) * tratto(u - v),
                                         linea(lontano(u - v), px * 0.5, px) * tratto(u + v));
            return mescola(c, rgb(176, 164, 210), diag * 0.8);
        },
        // 14 parquet in squares of three planks
        [](double u, double v, double px) {
            const int n = 4;
            const int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
            // In the 4 × 4 grid, alternate squares turn their planks by 90°, forming a
            // checkerboard.
            const bool orizzontali = (cx + cy) % 2 == 0;
            const double fu = frazione(u * n), fv = frazione(v * n);
            const double across = orizzontali ? fv : fu;
            const double along = orizzontali ? fu : fv;
            // There are three planks across each square; across·3 stays below 3, and the min keeps
            // the index at 2 at most.
            const int asse = std::min(2, static_cast<int>(across * 3));
            const double fa = frazione(across * 3);
            // giunto is the distance to a seam between planks or to the square's edge, in tile
            // units.
            const double giunto = std::min(std::min(fa, 1 - fa) / 3, std::min(along, 1 - along)) / n;
            // With a period of 1000 cells, no wrapping happens within reach. The offsets cx·7 and
            // asse·13 move each plank to a different part of the noise, so neighbouring planks
            // differ.
            const double venatura = rumore(along * 3 + cx * 7 + asse * 13, across * 30, 1000, 1000, 141) - 0.5;
            const double tono = casuale(cx * 3 + asse, cy, 142) - 0.5;
            const Rgb asseColore = piu(rgb(228, 206, 170), tono * 16 + venatura * 12);
            return mescola(asseColore, rgb(186, 160, 120), 1.0 - gradino(px * 0.5, px * 1.8, giunto));
        },
        // 15 light oak
        [](double u, double v, double) { return legno(u, v, rgb(234, 216, 182), rgb(206, 178, 136), 151); },
        // 16 bricks
        [](double u, double v, double px) {
            const int righe = 8, perRiga = 4;
            const int r = static_cast<int>(v * righe);
            // Odd rows shift by half a brick; with eight rows the stagger repeats at the tile's
            // edge.
            const double sposta = (r % 2) ? 0.5 / perRiga : 0.0;
            const double x = frazione(u + sposta) * perRiga;
            const int c = static_cast<int>(x);
            const double fx = frazione(x), fy = frazione(v * righe);
            // The distance to the nearest mortar joint, in tile units, with horizontal and
            // vertical joints each scaled by their own spacing.
            const double malta = std::min(std::min(fx, 1 - fx) / perRiga, std::min(fy, 1 - fy) / righe);
            // The hash key combines each brick's column and row, so every brick gets its own tone.
            const double tono = casuale(c + r * 17, r, 161) - 0.5;
            const double grana = frattale(u, v, 16, 16, 2, 162) - 0.5;
            const Rgb mattone = piu(rgb(224, 180, 156), tono * 18 + grana * 14);
            // The mortar is light, with a little of the grain, and the joints fade in over 0.8 to
            // 2.2 device pixels.
            return mescola(mattone, piu(rgb(226, 220, 210), grana * 6), 1.0 - gradino(px * 0.8, px * 2.2, malta));
        },
        // 17 ripples from four sources
        [](double u, double v, double px) {
            // There are four sources, one at the centre of each half-tile cell; r is the distance
            // in tile units.
            const double x = frazione(u * 2) - 0.5, y = frazione(v * 2) - 0.5;
            const double r = std::hypot(x, y) / 2;
            const double anelli = distanzaRiga(r, 24);
            // Rings fade out between r = 0.14 and 0.25. Every point on a cell's edge lies at r ≥
            // 0.25, with the midpoints at exactly 0.25, so no ring reaches an edge and the seams
            // between sources never show.
            const double svanisce = 1.0 - gradino(0.14, 0.25, r);
            return mescola(rgb(228, 238, 248), rgb(172, 198, 228), linea(anelli, px * 0.6, px) * svanisce);
        },
        // 18 polka dots, staggered
        [](double u, double v, double px) {
            const int n = 8;
            const int riga = static_cast<int>(v * n);
            // Odd rows of the 8 × 8 grid shift by half a cell. Each dot has a radius of 0.16/8 =
            // 0.02 tile units and a soft edge one pixel wide.
            const double x = frazione(u * n + (riga % 2) * 0.5) - 0.5, y = frazione(v * n) - 0.5;
            const double d = std::hypot(x, y) / n;
            const double punto = 1.0 - gradino(0.16 / n - px * 0.5, 0.16 / n + px * 0.5, d);
            return mescola(rgb(218, 238, 226), rgb(174, 212, 190), punto);
        },
        // 19 pinstripes
        [](double u, double v, double px) {
            const double fini = linea(distanzaRiga(u, 16), px * 0.5, px);
            // The distance to the lines at 4 per tile, shifted by 1/8, minus 1.5 px is zero 1.5
            // device pixels on either side of each line, which gives a pair of thin stripes.
            const double doppia = std::max(linea(std::abs(distanzaRiga(u + 1.0 / 8, 4) - 1.5 * px), px * 0.5, px), 0.0);
            const double tessuto = rumore(u * 64, v * 4, 64, 4, 191) - 0.5;
            return mescola(mescola(piu(rgb(218, 224, 234), tessuto * 6), rgb(196, 204, 222), fini),
                           rgb(178, 188, 212), doppia);
        },
        // 20 basket weave of straw strips
        [](double u, double v, double px) {
            const int n = 8;
            const int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
            const double fu = frazione(u * n), fv = frazione(v * n);
            const bool orizzontale = (cx + cy) % 2 == 0;
            const double across = orizzontale ? fv : fu;
            // ombra is zero at a strip's edges and 1 in its middle. After 0.7 is subtracted and
            // the result scaled by 30, the edges darken by up to 21 and the middle lightens by up
            // to 9.
            const double ombra = std::sin(M_PI * across);
            // The fibre noise has 96 cells across the strip and 4 along it, so the fibres run
            // along each strip's length.
            const double fibra = rumore(orizzontale ? u * 4 : u * 96, orizzontale ? v * 96 : v * 4, orizzontale ? 4 : 96,
                                        orizzontale ? 96 : 4, 201) - 0.5;
            const double bordo = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv)) / n;
            const Rgb paglia = piu(rgb(226, 208, 160), (ombra - 0.7) * 30 + fibra * 12);
            return mescola(paglia, rgb(190, 168, 116), (1.0 - gradino(px * 0.5, px * 1.8, bordo)) * 0.8);
        },
        // 21 fish scales
        [](double u, double v, double px) {
            const int n = 8;
            const double y = v * n;
            const int riga = static_cast<int>(std::floor(y));
            double migliore = 1e9, bordoScaglia = 1e9;
            // the scale drawn on top is the lowest row whose circle covers the point
            for (int r = riga + 1; r >= riga - 1; --r) {
                const double sposta = (modulo(r, 2) ? 0.5 : 0.0);
                const double x = u * n - sposta;
                const double cx = std::floor(x) + 0.5;
                for (double ccx : {cx - 1, cx, cx + 1}) {
                    const double d = std::hypot(x - ccx, y - r);
                    if (d < 0.62 && migliore == 1e9) {
                        migliore = d;
                        bordoScaglia = (0.62 - d) / n;
                    }
                }
            }
            // A point covered by no circle takes the rim shade, and because bordoScaglia stays
            // huge it gets no outline.
            const double t = migliore == 1e9 ? 1.0 : migliore / 0.62;
            const Rgb scaglia = mescola(rgb(214, 236, 226), rgb(190, 220, 206), t);
            return mescola(scaglia, rgb(150, 194, 174), 1.0 - gradino(px * 0.4, px * 1.6, bordoScaglia));
        },
        // 22 terrazzo
        [](double u, double v, double px) {
            const Voronoi vo = voronoi(u, v, 10, 0.8, 221);
            const double sceglie = casuale(vo.cx, vo.cy, 222);
            const double grana = casuale(static_cast<int>(u / px), static_cast<int>(v / px), 223) - 0.5;
            Rgb fondo = piu(rgb(238, 232, 220), grana * 6);
            static const Rgb scaglie[] = {rgb(206, 184, 172), rgb(172, 192, 204), rgb(192, 204, 172), rgb(214, 200, 170)};
            if (sceglie < 0.55) {
                // About 55 % of the cells get a chip; % 4 keeps the colour index among the four
                // shades.
                const Rgb s = scaglie[static_cast<int>(sceglie * 7.3) % 4];
                // Chip radii run from 0.018 to 0.038 tile units around the cell's point, softened
                // over about one device pixel.
                const double dimensione = 0.018 + casuale(vo.cx, vo.cy, 224) * 0.02;
                fondo = mescola(fondo, s, 1.0 - gradino(dimensione - px * 0.6, dimensione + px * 0.6, vo.d1));
            }
            return fondo;
        },
        // 23 frosted glass
        [](double u, double v, double px) {
            const double grande = frattale(u, v, 2, 2, 3, 231);
            const double fine = frattale(u, v, 32, 32, 2, 232) - 0.5;
            return piu(mescola(rgb(206, 222, 232), rgb(236, 242, 246), grande), fine * 10);
        },
        // 24 small stars
        [](double u, double v, double px) {
            const Voronoi vo = voronoi(u, v, 8, 0.7, 241);
            const double fondoT = frattale(u, v, 2, 2, 3, 242);
            Rgb c = mescola(rgb(202, 208, 236), rgb(218, 222, 242), fondoT);
            if (casuale(vo.cx, vo.cy, 243) < 0.45) {
                // a four-pointed star: thin in both diagonals' directions
                const int n = 8;
                // The cell's point is recomputed with the same seeds and jitter that voronoi used
                // (241, 241 + 7 and 0.7), so the star sits on the point that owns the cell.
                const double ox = 0.5 + (casuale(vo.cx, vo.cy, 241) - 0.5) * 0.7;
                const double oy = 0.5 + (casuale(vo.cx, vo.cy, 248) - 0.5) * 0.7;
                double dx = u * n - (vo.cx + ox), dy = v * n - (vo.cy + oy);
                // vo.cx is wrapped but u·n is not, so the offset is brought back into −n/2..n/2 to
                // measure across the tile's edge.
                dx -= std::round(dx / n) * n;
                dy -= std::round(dy / n) * n;
                const double ax = std::abs(dx) / n, ay = std::abs(dy) / n;
                const double raggio = 0.018 + casuale(vo.cx, vo.cy, 244) * 0.012;
                // The curve √|x| + √|y| = √raggio is concave, with four tips at distance raggio
                // along the axes, which gives the star its shape.
                const double stella = std::sqrt(ax) + std::sqrt(ay);
                const double soglia = std::sqrt(raggio);
                c = mescola(c, rgb(250, 250, 255), 1.0 - gradino(soglia - 0.02, soglia + 0.02, stella));
            }
            return c;
        },
        // 25 gingham
        [](double u, double v, double px) {
            const int n = 8;
            // su and sv mark the first half of each of the 8 stripes each way. strati is 0, 1 or 2
            // and blends 0 %, 50 % or 100 % toward the darker colour, so crossings are darkest.
            const double su = frazione(u * n) < 0.5 ? 1.0 : 0.0, sv = frazione(v * n) < 0.5 ? 1.0 : 0.0;
            const double filo = rumore(u * 96, v * 96, 96, 96, 251) - 0.5;
            const double strati = su + sv;
            return piu(mescola(rgb(246, 232, 232), rgb(218, 176, 182), strati * 0.5), filo * 6);
        },
        // 26 light denim twill
        [](double u, double v, double px) {
            // 32 periods of u + v per tile give the diagonal twill ribs.
            const double diagonale = std::sin(DuePi * 32 * (u + v));
            const double fili = rumore(u * 4, v * 64, 4, 64, 261) - 0.5;
            const double sbiadito = frattale(u, v, 3, 3, 3, 262) - 0.5;
            return piu(rgb(190, 208, 228), diagonale * 7 + fili * 12 + sbiadito * 16);
        },
        // 27 pink marble
        [](double u, double v, double) { return marmo(u, v, rgb(240, 226, 222), rgb(208, 172, 168), 271); },
        // 28 silk moire
        [](double u, double v, double) {
            const double t = frattale(u, v, 2, 2, 3, 281);
            // Twelve bands along v, bent by a sine across u and by noise, give the watered sheen.
            const double onde = std::sin(DuePi * (12 * v + 1.2 * std::sin(DuePi * u) + 1.4 * t));
            return piu(rgb(228, 218, 238), onde * 7);
        },
    }};
    return m;
}

// The tile of `indice` as an image of lato x lato logical pixels at the given density.
QImage disegnaMotivo(int indice, int lato, qreal densita)
{
    // At least one pixel is used; lato 96 at density 1.5 gives 144 pixels.
    const int pixel = qMax(1, qRound(lato * densita));
    QImage img(pixel, pixel, QImage::Format_RGB32);
    // at() checks the index, and the public functions below reject out-of-range indices before
    // calling.
    const Motivo &f = motivi().at(static_cast<size_t>(indice));
    const double passo = 1.0 / pixel;
    for (int y = 0; y < pixel; ++y) {
        auto *riga = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < pixel; ++x) {
            // Samples are taken at each pixel's centre. passo, the size of one device pixel in
            // tile units, is passed on as px.
            const Rgb c = f((x + 0.5) * passo, (y + 0.5) * passo, passo);
            // Channels are rounded and clamped to 0..255 here, the only clamp applied to the
            // tiles' colours.
            riga[x] = qRgb(qBound(0, qRound(c.r), 255), qBound(0, qRound(c.g), 255), qBound(0, qRound(c.b), 255));
        }
    }
    // The pixel ratio makes the image paint at lato logical pixels.
    img.setDevicePixelRatio(densita);
    return img;
}

} // namespace

QPixmap disegnaSfondoTiled(int indice, qreal densita)
{
    // An out-of-range index gives a null pixmap.
    if (indice < 0 || indice >= NumeroSfondi)
        return QPixmap();
    return QPixmap::fromImage(disegnaMotivo(indice, LatoSfondoTiled, densita));
}

QPixmap disegnaMiniatura(int indice, qreal densita)
{
    // The tile at half its size, twice across, framed.
    const QSize dim = DimensioneMiniatura;
    QPixmap px(qRound(dim.width() * densita), qRound(dim.height() * densita));
    px.setDevicePixelRatio(densita);
    // An out-of-range index gives a plain grey thumbnail rather than a null pixmap.
    if (indice < 0 || indice >= NumeroSfondi) {
        px.fill(QColor(200, 200, 200));
        return px;
    }
    // The tile is drawn at half of LatoSfondoTiled and repeated to fill the whole thumbnail.
    const QPixmap motivo = QPixmap::fromImage(disegnaMotivo(indice, LatoSfondoTiled / 2, densita));
    QPainter p(&px);
    p.drawTiledPixmap(QRect(QPoint(0, 0), dim), motivo);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    // Half-pixel coordinates put the one-pixel lines on pixel centres; the light inner line sits
    // one pixel inside the dark outer one.
    p.drawRect(QRectF(1.5, 1.5, dim.width() - 3, dim.height() - 3));
    p.setPen(QPen(QColor(70, 80, 100), 1));
    p.drawRect(QRectF(0.5, 0.5, dim.width() - 1, dim.height() - 1));
    return px;
}

QPixmap disegnaDecorazione(int numero, qreal densita)
{
    if (numero == 1) {
        // A translucent band, seamless across its width: the window repeats it to any width.
        const QSize dim(256, AltezzaFascia);
        QPixmap px(qRound(dim.width() * densita), qRound(dim.height() * densita));
        px.setDevicePixelRatio(densita);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient velo(0, 0, 0, dim.height());
        velo.setColorAt(0.0, QColor(255, 255, 255, 0));
        velo.setColorAt(0.18, QColor(255, 255, 255, 70));
        velo.setColorAt(0.5, QColor(255, 255, 255, 95));
        velo.setColorAt(0.82, QColor(255, 255, 255, 70));
        velo.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(QRect(QPoint(0, 0), dim), velo);
        p.setPen(QPen(QColor(255, 255, 255, 170), 1));
        // At y = 9.5 the one-pixel strokes fall on pixel centres at density 1.
        p.drawLine(QPointF(0, 9.5), QPointF(dim.width(), 9.5));
        p.drawLine(QPointF(0, dim.height() - 9.5), QPointF(dim.width(), dim.height() - 9.5));
        // two carriers of a signal, periodic over the width
        auto onda = [&](double ampiezza, double fase, const QColor &colore, double spessore) {
            QPainterPath path;
            const double meta = dim.height() / 2.0;
            // The path runs from x = −2 to the width + 2, so the stroke reaches past both edges
            // and no gap shows where copies meet.
            for (int x = -2; x <= dim.width() + 2; ++x) {
                // Two full periods fit the 256-unit width, so the wave's height and slope match at
                // both edges.
                const double y = meta + ampiezza * std::sin(DuePi * 2 * x / dim.width() + fase);
                if (x == -2)
                    path.moveTo(x, y);
                else
                    path.lineTo(x, y);
            }
            p.setPen(QPen(colore, spessore));
            p.drawPath(path);
        };
        onda(12, 0, QColor(40, 70, 130, 50), 1.6);
        onda(8, M_PI / 2, QColor(40, 70, 130, 32), 1.2);
        return px;
    }
    if (numero >= 2 && numero <= 5) {
        // Waves spreading from the corner: 2 top left, 3 top right, 4 bottom right, 5 bottom left.
        const int lato = LatoAngolo;
        QPixmap px(qRound(lato * densita), qRound(lato * densita));
        px.setDevicePixelRatio(densita);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centro = numero == 2 ? QPointF(0, 0)
                             : numero == 3 ? QPointF(lato, 0)
                             : numero == 4 ? QPointF(lato, lato)
                                           : QPointF(0, lato);
        // The halo fades to nothing at lato, the size of the corner picture.
        QRadialGradient alone(centro, lato);
        alone.setColorAt(0, QColor(255, 255, 255, 90));
        alone.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(alone);
        p.drawEllipse(centro, lato, lato);
        p.setBrush(Qt::NoBrush);
        // Five rings with radii 24, 46, 68, 90 and 112 and alpha falling from 150 to 46, each
        // paired with a faint dark ring 1.8 outside it at a third of its alpha.
        for (int i = 0; i < 5; ++i) {
            const double r = 24 + i * 22;
            const int alfa = 150 - i * 26;
            p.setPen(QPen(QColor(255, 255, 255, alfa), 2.2));
            p.drawEllipse(centro, r, r);
            p.setPen(QPen(QColor(30, 60, 120, alfa / 3), 1));
            p.drawEllipse(centro, r + 1.8, r + 1.8);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 120, 90));
        p.drawEllipse(centro, 8, 8);
        return px;
    }
    // Any other number gives a null pixmap.
    return QPixmap();
}

} // namespace vel::gui
