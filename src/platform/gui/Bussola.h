#pragma once
// Compass: a rose with the four cardinal points and a needle at a whole-degree bearing,
// with the degrees written under the dial.
//
// Callers set the direction, set the mode and then ask for a redraw:
//     Bussola1->setDirezione(138); Bussola1->setModo(Bussola::ModoBearing); Bussola1->Ridisegna();
// Mode 1 (no locator) shows a grey needle and no degrees; mode 3 points the red needle.
#include <QWidget>

namespace vel::gui {

class Bussola : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Direzione READ Direzione WRITE setDirezione)
    Q_PROPERTY(int Modo READ Modo WRITE setModo)

public:
    enum : int { ModoSenzaLocator = 1, ModoBearing = 3 };

    explicit Bussola(QWidget *parent = nullptr);

    int Direzione() const { return m_direzione; }
    void setDirezione(int gradi) { m_direzione = gradi; }
    int Modo() const { return m_modo; }
    void setModo(int modo) { m_modo = modo; }
    // Draws the compass with the current direction and mode.
    void Ridisegna();

    // The degrees as written under the dial ("138°"; "---" without a bearing).
    QString Didascalia() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Colour of the needle's point in mode 3 (nothing else is painted with it).
    static QColor coloreAgo();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_direzione = 0;
    int m_modo = ModoSenzaLocator;
};

} // namespace vel::gui
