#pragma once
// A button whose face shows a picture (the part of it behind the button, as a window's
// background shows through), with its caption in the colour that reads best over it.
#include <QPixmap>
#include <QPushButton>

namespace vel::gui {

class PulsanteFaccia : public QPushButton {
    Q_OBJECT
public:
    explicit PulsanteFaccia(const QString &testo, QWidget *genitore = nullptr);
    // The picture and the point of it at the button's top left corner (by default the
    // picture is centred on the button).
    void impostaFaccia(const QPixmap &immagine);
    void impostaFaccia(const QPixmap &immagine, const QPoint &origine);
    QPixmap faccia() const { return m_faccia; }
    // Black or white, whichever contrasts more with the face under the caption.
    QColor coloreTesto() const { return m_testo; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void scegliColore();
    QPixmap m_faccia;
    QPoint m_origine;
    bool m_origineData = false;
    QColor m_testo = Qt::black;
};

} // namespace vel::gui
