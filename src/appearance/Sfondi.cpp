/*
 * Pure helpers for the background tiles and the layout of the chooser. Only SalvaSfondo touches
 * storage, and it does so through SalvaParametro. SfondoIniziale takes an optional random source
 * so the start-up choice can be driven deterministically.
 */
#include "appearance/Sfondi.h"

#include <QRandomGenerator>
#include <QString>

#include "appearance/Opzioni.h"

namespace vel {

bool SfondoValido(int indice, int numero)
{
    return indice >= 0 && indice < numero;
}

int SfondoSuccessivo(int indice, int numero)
{
    if (numero <= 0)
        return 0;
    // C++ remainder keeps the sign, so a negative index needs the correction. For indice -3 and 29
    // tiles, (-2) % 29 is -2, which becomes 27.
    const int dopo = (indice + 1) % numero;
    return dopo < 0 ? dopo + numero : dopo;
}

int SfondoCasuale(int numero)
{
    // bounded gives a value in [0, numero); zero or fewer tiles give tile 0.
    return numero > 0 ? QRandomGenerator::global()->bounded(numero) : 0;
}

int SfondoIniziale(int memorizzato, bool flagSfondo, int numero, const std::function<int(int)> &caso)
{
    // Uses the supplied random source when there is one, otherwise the global generator.
    const auto estrai = [&] { return caso ? caso(numero) : SfondoCasuale(numero); };
    int indice = memorizzato;
    // Zero means nothing stored, so tile 0 is never kept from storage; it only comes back by a
    // random draw.
    if (indice == 0)
        indice = estrai();
    // With the switch off, the stored tile is ignored and a fresh draw is made.
    if (!flagSfondo)
        indice = estrai();
    // A stored number that names no tile (edited by hand, or from a set with more pictures).
    if (!SfondoValido(indice, numero))
        indice = estrai();
    // A supplied random source that returns an out-of-range value ends at tile 0.
    return SfondoValido(indice, numero) ? indice : 0;
}

void SalvaSfondo(int indice)
{
    SalvaParametro(QStringLiteral("sfondo"), QString::number(indice));
}

PosizioniDecorazioni PosizionaDecorazioni(QSize area, int altezzaFascia, const QSize angoli[4])
{
    PosizioniDecorazioni p;
    // An area 600 high with a band 90 high puts the band at y = 170.
    p.fascia = QRect(0, (area.height() - altezzaFascia) / 3, area.width(), altezzaFascia);
    p.angoli[0] = QPoint(0, 0);
    // The right and bottom pieces are placed by their own size, so each touches its corner.
    p.angoli[1] = QPoint(area.width() - angoli[1].width(), 0);
    p.angoli[2] = QPoint(area.width() - angoli[2].width(), area.height() - angoli[2].height());
    p.angoli[3] = QPoint(0, area.height() - angoli[3].height());
    return p;
}

DisposizioneScelta DisponiMiniature(int numero, QSize miniatura, int altezzaOK)
{
    DisposizioneScelta d;
    int x = 0, y = 0, larghezza = 0, altezza = 0;
    // After the thumbnail in column c (0..8) the width becomes (c + 2) × thumbnail width, so a
    // full row sets it to 10 widths. For 29 thumbnails of w × h, the rows start at y = 0, h and
    // 2h, the final check lifts the height to 3h, and the window is 10w × (3h + altezzaOK).
    for (int i = 1; i <= numero; ++i) {
        d.posizioni.append(QPoint(x, y));
        if (i % MiniaturePerRiga != 0) {
            x += miniatura.width();
            if (x >= larghezza)
                larghezza = x + miniatura.width();
        } else {
            y += miniatura.height();
            altezza = qMax(altezza, y);
            x = 0;
        }
    }
    // An incomplete last row needs its own room too.
    if (numero % MiniaturePerRiga != 0)
        altezza = qMax(altezza, y + miniatura.height());
    d.finestra = QSize(larghezza, altezza + altezzaOK);
    return d;
}

} // namespace vel
