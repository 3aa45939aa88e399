/*
 * Converts the 1-based index to the vector position. Indexes outside 1..count give a null pixmap
 * and an empty icon.
 */
#include "platform/gui/ImageList.h"

namespace vel::gui {

QPixmap ImageList::immagine(int indice) const
{
    if (indice < 1 || indice > m_immagini.size())
        return QPixmap();
    return m_immagini.at(indice - 1);
}

QIcon ImageList::icona(int indice) const
{
    const QPixmap p = immagine(indice);
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace vel::gui
