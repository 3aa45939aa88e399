#pragma once
// The program's picture store: splash, backgrounds, icon lists and toolbar images, drawn at
// run time so the program ships no bitmap files. Windows and menus borrow from it.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVector>

#include "platform/gui/ImageList.h"

namespace vel::gui {

class Immagini {
public:
    // The one store, filled on first use.
    static Immagini &istanza();

    QPixmap picSplash() const { return m_splash; }
    QPixmap picBackground(int n) const;     // 1..NumeroSfondi
    static constexpr int NumeroSfondi = 12;
    ImageList &ilsIcons16() { return m_icone16; }
    ImageList &ImageList1() { return m_imageList1; }

private:
    Immagini();
    QPixmap m_splash;
    QVector<QPixmap> m_sfondi;
    ImageList m_icone16;
    ImageList m_imageList1;
};

// Image of the main window's toolbar button with that key ("New", "Open", ... "Right"); null for others.
QIcon iconaBarra(const QString &chiave);

// The drawings (DisegnoIcone.cpp, DisegnoImmagini.cpp).
void riempiIcone16(ImageList &lista);     // the 16-pixel icons of the menus
void riempiImageList1(ImageList &lista);  // the icons of the services menu
QPixmap disegnaSplash();
QPixmap disegnaSfondo(int n);             // background picture 1..NumeroSfondi

} // namespace vel::gui
