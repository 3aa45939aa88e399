#pragma once
// The program's picture store: splash, backgrounds, the shaped windows' pictures, icon lists
// and toolbar images, all drawn by the program itself at the screen's pixel density, so that
// it ships no bitmap files. Windows and menus borrow from it.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

#include "platform/gui/ImageList.h"

namespace vel::gui {

// Sizes of the drawn pictures, in logical pixels.
inline constexpr int LatoSfondoTiled = 128;                 // a background tile
inline constexpr QSize DimensioneMiniatura(64, 48);         // a thumbnail of the chooser
inline constexpr int AltezzaFascia = 56;                    // the band across the background
inline constexpr int LatoAngolo = 132;                      // a corner piece
inline constexpr QSize DimensioneInformazioni(540, 450);    // the about window

class Immagini {
public:
    // The one store, filled on first use.
    static Immagini &istanza();
    // Pixel density the pictures are drawn for (that of the screen when the store was made).
    qreal densita() const { return m_densita; }

    QPixmap picSplash() const { return m_splash; }
    // Backgrounds of the pop-up menus and of other windows' buttons: 1..NumeroSfondi.
    QPixmap picBackground(int n) const;
    static constexpr int NumeroSfondi = 12;
    ImageList &ilsIcons16() { return m_icone16; }
    // The chooser's thumbnails: picture i shows background tile i - 1 (drawn on first use).
    ImageList &ImageList1();

    // Background tile 0..vel::NumeroSfondi - 1 of the main window (drawn on first use); null
    // outside the set.
    QPixmap sfondoTiled(int indice);
    // The decorative pictures of the background window: 1 the band, 2..5 the corner pieces
    // (top left, top right, bottom right, bottom left).
    QPixmap decorazione(int numero);
    // Pictures of the shaped windows: pure black is cut away.
    QPixmap picLogo();
    QPixmap picI0QQQ();
    QPixmap picInformazioni();
    // The program's icon, 32 pixels (and the window icon, every size).
    QPixmap icona32();
    QIcon iconaProgramma();

private:
    Immagini();
    qreal m_densita = 1.0;
    QPixmap m_splash;
    QVector<QPixmap> m_sfondi;
    QVector<QPixmap> m_sfondiTiled;
    QVector<QPixmap> m_decorazioni;
    QPixmap m_logo, m_i0qqq, m_informazioni, m_icona32;
    ImageList m_icone16;
    ImageList m_imageList1;
};

// Image of the main window's toolbar button with that key ("New", "Open", ... "Right"); null for others.
QIcon iconaBarra(const QString &chiave);

// The drawings, at a pixel density (DisegnoIcone.cpp, DisegnoImmagini.cpp, DisegnoSfondi.cpp,
// DisegnoSagome.cpp).
void riempiIcone16(ImageList &lista, qreal densita = 1.0);     // the 16-pixel icons of the menus
QPixmap disegnaSplash(qreal densita = 1.0);
QPixmap disegnaSfondo(int n, qreal densita = 1.0);             // menu background 1..NumeroSfondi
QPixmap disegnaSfondoTiled(int indice, qreal densita = 1.0);   // background tile 0..28
QPixmap disegnaMiniatura(int indice, qreal densita = 1.0);     // thumbnail of tile indice
QPixmap disegnaDecorazione(int numero, qreal densita = 1.0);   // 1 band, 2..5 corners
QPixmap disegnaLogo(qreal densita = 1.0);
QPixmap disegnaI0QQQ(qreal densita = 1.0);
QPixmap disegnaSfondoInformazioni(qreal densita = 1.0);
QPixmap disegnaIcona(int lato, qreal densita = 1.0);

} // namespace vel::gui
