#pragma once
// The wait window: "Attendere. Elaborazione in corso ..." over everything during long work.
#include <QWidget>

class QLabel;

namespace vel::gui {

class frm_Wait : public QWidget {
    Q_OBJECT
public:
    // The one instance; created (not shown) on first use.
    static frm_Wait *istanza();

    QWidget *WaitPan() const;

protected:
    void resizeEvent(QResizeEvent *e) override;   // Form_Resize

private:
    frm_Wait();
    QLabel *m_pan = nullptr;
};

// Installs the wait window as the handler of MostraAttesa.
void installaAttesaGui();

} // namespace vel::gui
