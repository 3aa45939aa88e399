#include "records/gui/FinestraFiglia.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "mainwindow/gui/frmMain.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace vel::gui {

void MostraNellArea(QWidget *finestra, QSize dimensione)
{
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    frmMain *m = finestraPrincipale();
    if (!m || finestra->parentWidget()) {
        if (dimensione.isValid())
            finestra->resize(dimensione);
        finestra->show();
        return;
    }
    QMdiSubWindow *sotto = m->mdiArea()->addSubWindow(finestra);
    sotto->setAttribute(Qt::WA_DeleteOnClose);
    if (dimensione.isValid()) {
        const QSize area = m->mdiArea()->viewport()->size();
        sotto->resize(qMin(area.width(), dimensione.width()), qMin(area.height(), dimensione.height()));
    }
    sotto->show();
    finestra->show();
    // never placed with its title bar out of reach
    if (sotto->x() < 0 || sotto->y() < 0)
        sotto->move(qMax(0, sotto->x()), qMax(0, sotto->y()));
    m->mdiArea()->setActiveSubWindow(sotto);
}

void ImpostaDidascalia(QWidget *finestra, const QString &testo)
{
    finestra->setWindowTitle(testo);
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        sotto->setWindowTitle(testo);
}

void ChiudiNellArea(QWidget *finestra)
{
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        sotto->close();
    else
        finestra->close();
}

QPushButton *NuovoPulsante(const QString &nome, const QString &testo)
{
    auto *b = new QPushButton(testo);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

void MostraErroreMotore(const ErroreMotore &e)
{
    MsgBox(QStringLiteral("Errore: ") + QString::number(e.codice()) + QLatin1Char(' ') + e.descrizione(),
           int{vbOKOnly} | vbCritical);
}

} // namespace vel::gui
