#pragma once
// The background of the main window: which tile, how it changes and is stored, where the
// decorative pictures and the chooser's thumbnails go.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <functional>

namespace vel {

// Background tiles, numbered 0 to NumeroSfondi - 1 (thumbnail i shows tile i - 1).
inline constexpr int NumeroSfondi = 29;

bool SfondoValido(int indice, int numero = NumeroSfondi);
// "&Successivo": the next tile, after the last the first; any index gives a valid one.
int SfondoSuccessivo(int indice, int numero = NumeroSfondi);
// "&Casuale": whole part of (random number in [0, 1) x numero).
int SfondoCasuale(int numero = NumeroSfondi);
// The tile at start-up: a random one when none is stored (0), when the switch that keeps
// it is off, or when the stored index names no tile.
int SfondoIniziale(int memorizzato, bool flagSfondo, int numero = NumeroSfondi,
                   const std::function<int(int)> &caso = {});
// Stores the index under "sfondo" (insert or update).
void SalvaSfondo(int indice);

// ---- the decorative pictures (pixels) ----------------------------------------------------
// Image1, a band as wide as the area at a third of the free height; Image2 to Image5 the
// corner pieces: top left, top right, bottom right, bottom left.
struct PosizioniDecorazioni {
    QRect fascia;
    QPoint angoli[4];
};
PosizioniDecorazioni PosizionaDecorazioni(QSize area, int altezzaFascia, const QSize angoli[4]);

// ---- the chooser --------------------------------------------------------------------------
// Thumbnails in rows of ten, from the top left; the window is as wide as a full row and as
// high as every row, the last one even when incomplete, plus the "OK" button below.
inline constexpr int MiniaturePerRiga = 10;
struct DisposizioneScelta {
    QVector<QPoint> posizioni;   // of thumbnail 1..n at [0..n-1]
    QSize finestra;              // LarghezzaScelta x AltezzaScelta
};
DisposizioneScelta DisponiMiniature(int numero, QSize miniatura, int altezzaOK);

} // namespace vel
