#pragma once
// Off-screen 24-bit copy of a picture whose bytes the program reads directly, and the window
// shape cut out of it.
//
// Pixel bytes: blue, green, red; the bottom row of the picture first in memory; every row
// padded with zero bytes to a multiple of four.
#include <QImage>
#include <QRegion>
#include <QtGlobal>

namespace vel {

class cDIBSection {
public:
    cDIBSection() = default;
    ~cDIBSection() { ClearUp(); }
    cDIBSection(const cDIBSection &) = delete;
    cDIBSection &operator=(const cDIBSection &) = delete;

    // A section of that size, every byte zero. False (and no section) for an empty size or
    // when the memory cannot be had.
    bool Create(int larghezza, int altezza);
    // A section of the picture's size (in device-independent pixels: a picture drawn for a
    // high-density screen is sampled, one pixel per logical pixel) holding a copy of it.
    bool CreateFromPicture(const QImage &immagine);
    // Copies the rectangle (sinistra, alto, larghezza, altezza) of the source into the section
    // at (0, 0); a negative width or height means the section's own. Colours only: alpha is
    // dropped, as on a screen.
    void LoadPictureBlt(const QImage &sorgente, int sinistra = 0, int alto = 0, int larghezza = -1,
                        int altezza = -1);
    void ClearUp();

    int Width() const { return m_larghezza; }
    int Height() const { return m_altezza; }
    // (3 x width + 3) rounded down to a multiple of four.
    int BytesPerScanLine() const { return BytesPerScanLine(m_larghezza); }
    static int BytesPerScanLine(int larghezza) { return (3 * larghezza + 3) & ~3; }
    // The first byte of the bottom row; null without a section.
    const uchar *DIBSectionBitsPtr() const { return m_pixel.isNull() ? nullptr : m_pixel.constBits(); }
    uchar *DIBSectionBitsPtr() { return m_pixel.isNull() ? nullptr : m_pixel.bits(); }

private:
    // Rows of this image are the section's rows in memory order (bottom row first); QImage
    // pads its rows to four bytes, as the section does.
    QImage m_pixel;
    int m_larghezza = 0;
    int m_altezza = 0;
};

// The shape of a picture: its whole rectangle minus every vertical run of pixels of the
// transparent colour (0x00BBGGRR: red in the low byte). The section is read column by column,
// top to bottom, each run ending at the first pixel of another colour or at the bottom edge.
// An empty region when the section is empty.
QRegion RegioneTrasparente(const cDIBSection &dib, quint32 coloreTrasparente = 0);

} // namespace vel
