/*
 * A single frameless, always-on-top dialog serves as the wait window, and installaAttesaGui hooks
 * it into the wait and cancellable handlers. Showing it centres it on the primary screen, sets a
 * busy cursor and paints it at once. offriAnnulla switches it between a non-activating notice and
 * an application-modal window with an "Annulla" button, and resizeEvent lays out each of these two
 * forms.
 */
#include "startup/gui/frm_Wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "platform/Formato.h"
#include "startup/Modulo1.h"

namespace vel::gui {

frm_Wait *frm_Wait::istanza()
{
    static frm_Wait *w = nullptr;
    // Created on the first call and kept for the rest of the run; the dialog has no parent.
    if (!w)
        w = new frm_Wait();
    return w;
}

frm_Wait::frm_Wait()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Shown without taking focus, so the window the user is working in stays active while this one
    // is up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_pan = new QLabel(QStringLiteral("Attendere. Elaborazione in corso ..."), this);
    m_pan->setObjectName(QStringLiteral("WaitPan"));
    m_pan->setAlignment(Qt::AlignCenter);
    m_pan->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_pan->setLineWidth(3);
    QFont f = m_pan->font();
    f.setBold(true);
    f.setPointSize(11);
    m_pan->setFont(f);
    m_pan->setAutoFillBackground(true);
    QPalette pal = m_pan->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_pan->setPalette(pal);
    m_annulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    m_annulla->setAutoDefault(false);
    m_annulla->hide();
    // The button only passes the click on to AnnullaAttesa.
    connect(m_annulla, &QPushButton::clicked, this, [] { AnnullaAttesa(); });
    resize(daTwips(4800), daTwips(900));
}

QWidget *frm_Wait::WaitPan() const { return m_pan; }

void frm_Wait::offriAnnulla(bool offri)
{
    // The button is visible exactly when cancelling is offered, so calling again with the same
    // value does nothing.
    if (offri == !m_annulla->isHidden())
        return;
    // modality and activation take effect at the next show
    const bool visibile = isVisible();
    if (visibile)
        hide();
    setWindowModality(offri ? Qt::ApplicationModal : Qt::NonModal);
    setAttribute(Qt::WA_ShowWithoutActivating, !offri);
    m_annulla->setVisible(offri);
    m_annulla->setEnabled(true);
    resize(daTwips(4800), daTwips(offri ? 1500 : 900));
    // After the button is withdrawn the window stays hidden until the next request to show it.
    if (visibile && offri)
        show();
}

void frm_Wait::resizeEvent(QResizeEvent *e)
{
    const int h = e->size().height();
    if (m_annulla->isHidden()) {
        m_pan->setGeometry(0, 0, e->size().width(), h);
    } else {
        // the message on top, the button in the band under it
        const int banda = daTwips(600);
        m_pan->setGeometry(0, 0, e->size().width(), h);
        m_pan->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_pan->setContentsMargins(0, daTwips(240), 0, 0);
        const QSize b(daTwips(1215), daTwips(405));
        // At the 1500-twip height, the 1215×405 button sits in the bottom 600-twip band, about 97
        // twips below the band's top and centred left to right.
        m_annulla->setGeometry((e->size().width() - b.width()) / 2, h - banda + (banda - b.height()) / 2, b.width(),
                               b.height());
        // The label covers the whole window, so the button must be raised to stay clickable.
        m_annulla->raise();
        return;
    }
    m_pan->setAlignment(Qt::AlignCenter);
    m_pan->setContentsMargins(0, 0, 0, 0);
    update();
}

void frm_Wait::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && !m_annulla->isHidden()) {
        m_annulla->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void installaAttesaGui()
{
    impostaGestoreAttesa([](bool mostra) {
        frm_Wait *w = frm_Wait::istanza();
        if (mostra) {
            if (!w->isVisible()) {
                // Centred only when first shown, so repeated show requests do not move it.
                if (const QScreen *s = QGuiApplication::primaryScreen()) {
                    const QRect r = s->availableGeometry();
                    w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
                }
                w->show();
                w->raise();
            }
            // Activation is needed only in the modal form, so that the Escape key and the button
            // can reach the window.
            if (!w->cmdAnnulla()->isHidden())
                w->activateWindow();
            // with "Annulla" offered the pointer still shows it can click
            if (!QApplication::overrideCursor())
                QApplication::setOverrideCursor(w->cmdAnnulla()->isHidden() ? Qt::WaitCursor : Qt::BusyCursor);
            // paint it now, before the long work starts
            w->repaint();
            // Handles pending events, including the paint, while ignoring user input, so no click
            // or key is processed inside this call.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            w->hide();
            // Removes every override cursor, including ones set elsewhere, so the normal pointer
            // is back however many were stacked.
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    });
    impostaGestoreAnnullabile([](bool offri) { frm_Wait::istanza()->offriAnnulla(offri); });
}

} // namespace vel::gui
