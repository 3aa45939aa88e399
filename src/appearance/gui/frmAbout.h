#pragma once
// The about window: frameless, with the outline of its picture, moved by dragging it with the
// left button anywhere, closed with "OK".
#include <QDialog>
#include <QPixmap>
#include <memory>

class QLabel;

namespace vel::gui {

class cDIBSectionRegion;
class PulsanteFaccia;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *proprietario = nullptr);
    ~frmAbout() override;

    void Form_Load();
    void Form_Resize();
    void cmdOK_Click();
    const cDIBSectionRegion *regione() const { return m_regione.get(); }
    QPixmap picBackground() const { return m_picBackground; }

    QLabel *Label2 = nullptr;
    QLabel *lblAvviso = nullptr;
    QLabel *lblSocieta = nullptr;
    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    PulsanteFaccia *cmdOK = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblAggioDB = nullptr;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;     // Form_MouseDown
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPixmap m_picBackground;
    std::unique_ptr<cDIBSectionRegion> m_regione;
    bool m_trascina = false;           // dragging by hand where the desktop cannot move it
    QPoint m_presa;
};

// Shows the about window, modal, over the main window.
void MostraInformazioni();

} // namespace vel::gui
