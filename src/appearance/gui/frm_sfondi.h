#pragma once
// The background chooser: the thumbnails of every background tile in rows of ten; a click
// shows and stores that background at once, "OK" closes the chooser.
#include <QLabel>
#include <QVector>
#include <QWidget>

class QPushButton;

namespace vel::gui {

// A thumbnail that reports clicks and shows whether it is the current background.
class Miniatura : public QLabel {
    Q_OBJECT
public:
    Miniatura(int indice, QWidget *genitore);
    int indice() const { return m_indice; }
    void impostaScelta(bool scelta);
    bool scelta() const { return m_scelta; }

signals:
    void cliccata(int indice);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int m_indice;
    bool m_scelta = false;
};

class frm_sfondi : public QWidget {
    Q_OBJECT
public:
    explicit frm_sfondi(QWidget *genitore = nullptr);
    ~frm_sfondi() override;
    static frm_sfondi *istanza();

    void Form_Load();
    void Form_Resize();
    // Thumbnail i (1..N): tile i - 1 becomes the background, shown and stored.
    void Picture1_Click(int indice);
    void cmdClose_Click();

    Miniatura *Picture1(int indice) const;     // 1..N; null outside
    QPushButton *cmdClose = nullptr;
    int LarghezzaScelta = 0;                    // pixels
    int AltezzaScelta = 0;

private:
    QVector<Miniatura *> m_miniature;
};

// Shows the chooser (not modal); an open chooser comes to the front.
void MostraSceltaSfondi();

} // namespace vel::gui
