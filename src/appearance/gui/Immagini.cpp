#include "appearance/gui/Immagini.h"

namespace vel::gui {

Immagini &Immagini::istanza()
{
    static Immagini negozio;
    return negozio;
}

Immagini::Immagini()
{
    m_splash = disegnaSplash();
    for (int i = 1; i <= NumeroSfondi; ++i)
        m_sfondi.append(disegnaSfondo(i));
    riempiIcone16(m_icone16);
    riempiImageList1(m_imageList1);
}

QPixmap Immagini::picBackground(int n) const
{
    if (n < 1 || n > m_sfondi.size())
        return QPixmap();
    return m_sfondi.at(n - 1);
}

} // namespace vel::gui
