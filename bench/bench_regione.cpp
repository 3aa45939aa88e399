// Shape of a 640 x 480 picture: the pixel copy and the scan for black runs (target: under
// 20 ms for the scan), on a shaped picture like the program's, on a picture with no black and
// on a worst case of scattered black pixels.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "appearance/DIBSection.h"

namespace {

constexpr int Larghezza = 640;
constexpr int Altezza = 480;

// A plate with a medallion and an antenna on black, outlines not smoothed.
QImage sagomata()
{
    QImage img(Larghezza, Altezza, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(8, 40, Larghezza - 16, Altezza - 48), 30, 30);
    forma.addEllipse(QPointF(60, 60), 52, 52);
    for (int i = 0; i < 7; ++i)
        forma.addRect(QRectF(200 + i * 30, 4, 3, 40));
    forma.addRect(QRectF(190, 20, 220, 4));
    forma.setFillRule(Qt::WindingFill);
    p.fillPath(forma, QColor(240, 232, 212));
    p.setPen(QColor(40, 60, 110));
    for (int y = 60; y < Altezza - 20; y += 18)
        p.drawLine(40, y, Larghezza - 40, y);
    return img;
}

QImage senzaNero()
{
    QImage img(Larghezza, Altezza, QImage::Format_RGB32);
    img.fill(QColor(200, 180, 150));
    return img;
}

QImage puntinata()
{
    QImage img(Larghezza, Altezza, QImage::Format_RGB32);
    QRandomGenerator caso(7);
    for (int y = 0; y < Altezza; ++y)
        for (int x = 0; x < Larghezza; ++x)
            img.setPixel(x, y, caso.bounded(3) == 0 ? qRgb(0, 0, 0) : qRgb(180, 190, 200));
    return img;
}

void scansione(benchmark::State &stato, const QImage &img)
{
    vel::cDIBSection dib;
    dib.CreateFromPicture(img);
    for (auto _ : stato) {
        QRegion r = vel::RegioneTrasparente(dib, 0);
        benchmark::DoNotOptimize(r);
    }
}

void copiaEScansione(benchmark::State &stato, const QImage &img)
{
    for (auto _ : stato) {
        vel::cDIBSection dib;
        dib.CreateFromPicture(img);
        QRegion r = vel::RegioneTrasparente(dib, 0);
        benchmark::DoNotOptimize(r);
    }
}

void BM_ScansioneSagomata(benchmark::State &s) { scansione(s, sagomata()); }
void BM_ScansioneSenzaNero(benchmark::State &s) { scansione(s, senzaNero()); }
void BM_ScansionePuntinata(benchmark::State &s) { scansione(s, puntinata()); }
void BM_CopiaEScansioneSagomata(benchmark::State &s) { copiaEScansione(s, sagomata()); }

} // namespace

BENCHMARK(BM_ScansioneSagomata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScansioneSenzaNero)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScansionePuntinata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiaEScansioneSagomata)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
