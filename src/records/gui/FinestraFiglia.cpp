/*
 * Helpers shared by child windows. They place a window in the main window's MDI area or on its
 * own, keep the caption of the widget and its frame in step, and close through the frame. They
 * also build the button band and its buttons, report engine errors, and match a table view's
 * selection to a data source's current record.
 */
#include "records/gui/FinestraFiglia.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

#include "appearance/gui/Immagini.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"
#include "archive/SorgenteDati.h"
#include "platform/gui/AreaFinestre.h"

namespace vel::gui {

void MostraNellArea(QWidget *finestra, QSize dimensione)
{
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    FinestraPrincipale *m = principale();
    // Without a main window, or when the widget already has a parent, it is shown as it stands,
    // with the requested size applied directly.
    if (!m || finestra->parentWidget()) {
        if (dimensione.isValid())
            finestra->resize(dimensione);
        finestra->show();
        return;
    }
    QMdiSubWindow *sotto = m->mdiArea()->addSubWindow(finestra);
    // The frame deletes itself on close as well as the widget.
    sotto->setAttribute(Qt::WA_DeleteOnClose);
    if (dimensione.isValid()) {
        const QSize area = m->mdiArea()->viewport()->size();
        // The requested size is clamped to the visible area: 800x600 asked in a 700x500 viewport
        // gives 700x500.
        sotto->resize(qMin(area.width(), dimensione.width()), qMin(area.height(), dimensione.height()));
    }
    sotto->show();
    finestra->show();
    // wholly inside what shows of the area
    PortaNellArea(sotto);
    m->mdiArea()->setActiveSubWindow(sotto);
}

void ImpostaDidascalia(QWidget *finestra, const QString &testo)
{
    finestra->setWindowTitle(testo);
    // Inside the area the visible caption is the frame's, so both are set.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        sotto->setWindowTitle(testo);
}

void ChiudiNellArea(QWidget *finestra)
{
    // Closing the frame rather than the widget closes the subwindow as a whole.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        sotto->close();
    else
        finestra->close();
}

// Picture of the picture store behind a window's buttons.
constexpr int SfondoPulsanti = 11;

QWidget *NuovaBandaPulsanti()
{
    auto *banda = new QWidget;
    banda->setObjectName(QStringLiteral("picButtons"));
    banda->setAutoFillBackground(true);
    QPalette pp = banda->palette();
    const QPixmap sfondo = Immagini::istanza().picBackground(SfondoPulsanti);
    if (!sfondo.isNull())
        pp.setBrush(QPalette::Window, QBrush(sfondo));
    banda->setPalette(pp);
    auto *pulsanti = new QHBoxLayout(banda);
    pulsanti->setContentsMargins(6, 4, 6, 4);
    return banda;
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

void SelezionaRigaCorrente(QTableView *vista, const SorgenteDati *sorgente)
{
    const int pos = sorgente && sorgente->valida() ? sorgente->rs()->absolutePosition() : -1;
    QItemSelectionModel *sel = vista->selectionModel();
    // An invalid source (pos -1) or a position past the model's rows clears the selection instead.
    if (pos >= 0 && vista->model() && pos < vista->model()->rowCount()) {
        // The current column is kept, or column 0 when no index is current (column -1).
        const QModelIndex i = vista->model()->index(pos, qMax(0, sel->currentIndex().column()));
        sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        vista->scrollTo(i);
    } else {
        sel->clear();
    }
}

} // namespace vel::gui
