#pragma once
// Image list: pictures addressed by a 1-based index, as the menus number them.
#include <QIcon>
#include <QPixmap>
#include <QVector>

namespace vel::gui {

class ImageList {
public:
    int count() const { return static_cast<int>(m_immagini.size()); }
    QPixmap immagine(int indice) const;   // null pixmap when out of range
    QIcon icona(int indice) const;
    void aggiungi(const QPixmap &p) { m_immagini.append(p); }
    void svuota() { m_immagini.clear(); }

private:
    QVector<QPixmap> m_immagini;
};

} // namespace vel::gui
