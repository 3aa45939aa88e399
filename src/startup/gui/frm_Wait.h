#pragma once
// The wait window: "Attendere. Elaborazione in corso ..." over everything during long work.
#include <QWidget>

class QLabel;
class QPushButton;

namespace vel::gui {

class frm_Wait : public QWidget {
    Q_OBJECT
public:
    // The one instance; created (not shown) on first use.
    static frm_Wait *istanza();

    QWidget *WaitPan() const;
    // The "Annulla" button of work the user may stop (hidden otherwise).
    QPushButton *cmdAnnulla() const { return m_annulla; }
    // Offers the button, and takes the user's input from the other windows, or goes back.
    void offriAnnulla(bool offri);

protected:
    void resizeEvent(QResizeEvent *e) override;   // Form_Resize
    void keyPressEvent(QKeyEvent *e) override;

private:
    frm_Wait();
    QLabel *m_pan = nullptr;
    QPushButton *m_annulla = nullptr;
};

// Installs the wait window as the handler of MostraAttesa.
void installaAttesaGui();

} // namespace vel::gui
