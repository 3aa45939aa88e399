#include "startup/gui/frm_Wait.h"

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include "platform/Formato.h"
#include "startup/Modulo1.h"

namespace vel::gui {

frm_Wait *frm_Wait::istanza()
{
    static frm_Wait *w = nullptr;
    if (!w)
        w = new frm_Wait();
    return w;
}

frm_Wait::frm_Wait()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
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
    resize(daTwips(4800), daTwips(900));
}

QWidget *frm_Wait::WaitPan() const { return m_pan; }

void frm_Wait::resizeEvent(QResizeEvent *e)
{
    m_pan->setGeometry(0, 0, e->size().width(), e->size().height());
    update();
}

void installaAttesaGui()
{
    impostaGestoreAttesa([](bool mostra) {
        frm_Wait *w = frm_Wait::istanza();
        if (mostra) {
            if (!w->isVisible()) {
                if (const QScreen *s = QGuiApplication::primaryScreen()) {
                    const QRect r = s->availableGeometry();
                    w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
                }
                w->show();
                w->raise();
            }
            if (!QApplication::overrideCursor())
                QApplication::setOverrideCursor(Qt::WaitCursor);
            // paint it now, before the long work starts
            w->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            w->hide();
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    });
}

} // namespace vel::gui
