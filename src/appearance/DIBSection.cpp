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

namespace {

struct Corsa {
    int colonna;
    int inizio;   // first screen row of the run
    int fine;     // first screen row after it
};

// The vertical runs of the transparent colour, column by column, each from the top.
std::vector<Corsa> corseTrasparenti(const cDIBSection &dib, quint32 colore)
{
    const uchar rosso = colore & 0xFF;
    const uchar verde = (colore >> 8) & 0xFF;
    const uchar blu = (colore >> 16) & 0xFF;
    const int altezza = dib.Height();
    const int passo = dib.BytesPerScanLine();
    const uchar *bit = dib.DIBSectionBitsPtr();
    // Up to one column more than the picture: the padding at the end of each row (always
    // outside the picture's rectangle, so it never cuts anything).
    const int colonne = passo / 3;
    std::vector<Corsa> corse;
    corse.reserve(static_cast<size_t>(colonne) * 8);
    for (int c = 0; c < colonne; ++c) {
        bool aperta = false;
        int inizio = 0;
        for (int r = 0; r < altezza; ++r) {
            const uchar *p = bit + static_cast<qsizetype>(altezza - 1 - r) * passo + 3 * c;
            const bool trasparente = p[0] == blu && p[1] == verde && p[2] == rosso;
            if (trasparente && !aperta) {
                inizio = r;
                aperta = true;
            } else if (!trasparente && aperta) {
                corse.push_back({c, inizio, r});
                aperta = false;
            }
        }
        if (aperta)
            corse.push_back({c, inizio, altezza});
    }
    return corse;
}

} // namespace

QRegion RegioneTrasparente(const cDIBSection &dib, quint32 coloreTrasparente)
{
    const int larghezza = dib.Width();
    const int altezza = dib.Height();
    if (larghezza <= 0 || altezza <= 0 || !dib.DIBSectionBitsPtr())
        return QRegion();
    const std::vector<Corsa> corse = corseTrasparenti(dib, coloreTrasparente);
    if (corse.empty())
        return QRegion(0, 0, larghezza, altezza);

    // The rectangle minus every run, built in one go rather than one subtraction per run: the
    // rows are swept once, the runs opening and closing on them, and rows with the same spans
    // make one band (the banded form regions keep).
    std::vector<int> apre(static_cast<size_t>(altezza), -1);   // first run opening on each row
    std::vector<int> prossima(corse.size(), -1);                // next run opening on the same row
    {
        std::vector<int> ultima(static_cast<size_t>(altezza), -1);
        for (int i = 0; i < static_cast<int>(corse.size()); ++i) {
            const int r = corse[static_cast<size_t>(i)].inizio;
            if (ultima[static_cast<size_t>(r)] < 0)
                apre[static_cast<size_t>(r)] = i;
            else
                prossima[static_cast<size_t>(ultima[static_cast<size_t>(r)])] = i;
            ultima[static_cast<size_t>(r)] = i;
        }
    }
    // Row up to which each column is cut (exclusive).
    std::vector<int> tagliataFino(static_cast<size_t>(larghezza), 0);
    std::vector<QRect> rettangoli;
    rettangoli.reserve(static_cast<size_t>(altezza) * 4);
    std::vector<int> campate, precedenti;   // opaque spans of the row: start, end, start, end...
    campate.reserve(static_cast<size_t>(larghezza) + 1);
    precedenti.reserve(static_cast<size_t>(larghezza) + 1);
    int inizioFascia = 0;
    auto chiudiFascia = [&](int fineFascia) {
        for (size_t i = 0; i + 1 < precedenti.size(); i += 2)
            rettangoli.emplace_back(precedenti[i], inizioFascia, precedenti[i + 1] - precedenti[i], fineFascia - inizioFascia);
    };
    for (int r = 0; r < altezza; ++r) {
        for (int i = apre[static_cast<size_t>(r)]; i >= 0; i = prossima[static_cast<size_t>(i)]) {
            const Corsa &c = corse[static_cast<size_t>(i)];
            if (c.colonna < larghezza)
                tagliataFino[static_cast<size_t>(c.colonna)] = c.fine;
        }
        campate.clear();
        bool aperta = false;
        const int *taglio = tagliataFino.data();
        for (int c = 0; c < larghezza; ++c) {
            const bool opaca = taglio[c] <= r;
            if (opaca != aperta) {
                campate.push_back(c);
                aperta = opaca;
            }
        }
        if (aperta)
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
