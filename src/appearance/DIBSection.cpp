#include "appearance/DIBSection.h"

#include <cstring>
#include <vector>

namespace vel {

bool cDIBSection::Create(int larghezza, int altezza)
{
    ClearUp();
    if (larghezza <= 0 || altezza <= 0)
        return false;
    QImage pixel(larghezza, altezza, QImage::Format_BGR888);
    if (pixel.isNull() || pixel.bytesPerLine() != BytesPerScanLine(larghezza))
        return false;
    std::memset(pixel.bits(), 0, static_cast<size_t>(pixel.sizeInBytes()));   // padding included
    m_pixel = std::move(pixel);
    m_larghezza = larghezza;
    m_altezza = altezza;
    return true;
}

bool cDIBSection::CreateFromPicture(const QImage &immagine)
{
    if (immagine.isNull()) {
        ClearUp();
        return false;
    }
    const qreal densita = immagine.devicePixelRatio() > 0 ? immagine.devicePixelRatio() : 1.0;
    const int larghezza = qMax(1, qRound(immagine.width() / densita));
    const int altezza = qMax(1, qRound(immagine.height() / densita));
    if (!Create(larghezza, altezza))
        return false;
    // One sample per logical pixel, no smoothing: a colour that is exactly transparent in the
    // picture stays exactly so.
    QImage campione = immagine;
    if (campione.size() != QSize(larghezza, altezza))
        campione = immagine.scaled(larghezza, altezza, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    LoadPictureBlt(campione);
    return true;
}

void cDIBSection::LoadPictureBlt(const QImage &sorgente, int sinistra, int alto, int larghezza, int altezza)
{
    if (m_pixel.isNull() || sorgente.isNull())
        return;
    if (larghezza < 0)
        larghezza = m_larghezza;
    if (altezza < 0)
        altezza = m_altezza;
    // What lies both inside the source and inside the section.
    const QRect daCopiare = QRect(sinistra, alto, larghezza, altezza).intersected(sorgente.rect());
    const int w = qMin(daCopiare.width(), m_larghezza);
    const int h = qMin(daCopiare.height(), m_altezza);
    if (w <= 0 || h <= 0)
        return;
    const QImage colori = sorgente.copy(daCopiare.x(), daCopiare.y(), w, h).convertToFormat(QImage::Format_BGR888);
    const int dx = daCopiare.x() - sinistra;
    const int dy = daCopiare.y() - alto;
    for (int y = 0; y < h; ++y) {
        // screen row dy + y is memory row (height - 1 - (dy + y))
        uchar *riga = m_pixel.scanLine(m_altezza - 1 - (dy + y)) + 3 * dx;
        std::memcpy(riga, colori.constScanLine(y), static_cast<size_t>(3 * qMin(w, m_larghezza - dx)));
    }
}

void cDIBSection::ClearUp()
{
    m_pixel = QImage();
    m_larghezza = 0;
    m_altezza = 0;
}

// ---- shape ------------------------------------------------------------------------------------

QRegion RegioneTrasparente(const cDIBSection &dib, quint32 coloreTrasparente)
{
    const int larghezza = dib.Width();
    const int altezza = dib.Height();
    const uchar *bit = dib.DIBSectionBitsPtr();
    if (larghezza <= 0 || altezza <= 0 || !bit)
        return QRegion();
    const uchar rosso = coloreTrasparente & 0xFF;
    const uchar verde = (coloreTrasparente >> 8) & 0xFF;
    const uchar blu = (coloreTrasparente >> 16) & 0xFF;
    const int passo = dib.BytesPerScanLine();

    // The rectangle minus the vertical runs of the transparent colour. Every column is walked
    // from the top of the picture down, a run opening at its first transparent pixel and
    // closing at the next pixel of another colour (or at the bottom edge); the columns are
    // walked together, row by row, so that the pixel bytes are read in memory order and the
    // runs open on a row are that row's holes. (The bytes that pad each row to four make at
    // most one more column, at the picture's right edge: a run there would cut nothing.)
    // Rows with the same opaque spans make one band, the form regions keep, and the region is
    // built in one go rather than one subtraction per run.
    std::vector<QRect> rettangoli;
    rettangoli.reserve(static_cast<size_t>(altezza) * 4);
    std::vector<int> campate, precedenti;   // opaque spans of the row: start, end, start, end...
    campate.reserve(static_cast<size_t>(larghezza) + 1);
    precedenti.reserve(static_cast<size_t>(larghezza) + 1);
    int inizioFascia = 0;
    auto chiudiFascia = [&](int fineFascia) {
        for (size_t i = 0; i + 1 < precedenti.size(); i += 2)
            rettangoli.emplace_back(precedenti[i], inizioFascia, precedenti[i + 1] - precedenti[i],
                                    fineFascia - inizioFascia);
    };
    for (int r = 0; r < altezza; ++r) {
        // screen row r is memory row height - 1 - r
        const uchar *p = bit + static_cast<qsizetype>(altezza - 1 - r) * passo;
        campate.clear();
        bool opacaPrima = false;
        for (int c = 0; c < larghezza; ++c, p += 3) {
            const bool runAperto = p[0] == blu && p[1] == verde && p[2] == rosso;
            if (runAperto == opacaPrima) {   // an opaque span starts or ends here
                campate.push_back(c);
                opacaPrima = !runAperto;
            }
        }
        if (opacaPrima)
            campate.push_back(larghezza);
        if (r == 0 || campate != precedenti) {
            if (r > 0)
                chiudiFascia(r);
            precedenti.swap(campate);
            inizioFascia = r;
        }
    }
    chiudiFascia(altezza);
    QRegion regione;
    if (!rettangoli.empty())
        regione.setRects(rettangoli.data(), static_cast<int>(rettangoli.size()));
    return regione;
}

} // namespace vel
