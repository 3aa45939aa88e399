#pragma once
// The wait window, which is also the store of the pictures and icon lists other windows borrow.
#include <QIcon>
#include <QPixmap>
#include <QVector>
#include <QWidget>

class QLabel;

namespace vel::gui {

// Image list: pictures addressed by a 1-based index, as the menus number them.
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

class frm_Wait : public QWidget {
    Q_OBJECT
public:
    // The one instance; created (not shown) on first use so its pictures are always there.
    static frm_Wait *istanza();

    QPixmap picSplash() const { return m_splash; }
    QPixmap picBackground(int n) const;     // 1..12
    static constexpr int NumeroSfondi = 12;
    ImageList &ilsIcons16() { return m_icone16; }
    ImageList &ImageList1() { return m_imageList1; }
    QWidget *WaitPan() const;

protected:
    void resizeEvent(QResizeEvent *e) override;   // Form_Resize

private:
    frm_Wait();
    QLabel *m_pan = nullptr;
    QPixmap m_splash;
    QVector<QPixmap> m_sfondi;
    ImageList m_icone16;
    ImageList m_imageList1;
};

// Installs the wait window as the handler of MostraAttesa.
void installaAttesaGui();

// Drawn pictures of the store (Icone.cpp, Immagini.cpp).
void riempiIcone16(ImageList &lista);     // the 16-pixel icons of the menus
void riempiImageList1(ImageList &lista);  // the icons of the services menu
QPixmap disegnaSplash();
QPixmap disegnaSfondo(int n);             // background picture 1..12

} // namespace vel::gui
