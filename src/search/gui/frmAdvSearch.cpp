/*
 * Builds and runs the single, non-modal advanced-search window. MostraRicercaAvanzata brings the
 * open window forward, or creates one inside the main MDI area when there is one. Each window has
 * one labelled box per row of RigheAvanzate and an AND/OR combo in front of every row after the
 * first. OK, or Enter in any box, collects the rows through criteri and hands them to
 * RicercaAvanzata. It then runs the query with ApriRicerca, which closes the window only once rows
 * are found.
 */
#include "search/gui/frmAdvSearch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "search/gui/Selezione.h"

namespace vel::gui {
namespace {

// QPointer turns null when the window is deleted on close, which is how the next call knows to
// build a new one.
QPointer<frmAdvSearch> g_finestra;

} // namespace

void MostraRicercaAvanzata()
{
    if (g_finestra) {
        // the open one comes forward with its entries (its MDI frame, when it has one)
        QWidget *cornice = g_finestra->parentWidget() ? g_finestra->parentWidget() : g_finestra.data();
        cornice->showNormal();
        cornice->raise();
        g_finestra->txtFields.at(0)->setFocus();
        return;
    }
    auto *f = new frmAdvSearch();
    // Both the widget and its frame delete themselves on close, so nothing lingers after Annulla
    // or the frame's close box.
    f->setAttribute(Qt::WA_DeleteOnClose);
    g_finestra = f;
    if (FinestraPrincipale *m = principale()) {
        QMdiSubWindow *sub = m->mdiArea()->addSubWindow(f);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // A frame placed at a negative position is moved back to 0 on that axis so its title bar
        // stays reachable.
        if (sub->x() < 0 || sub->y() < 0)
            sub->move(qMax(0, sub->x()), qMax(0, sub->y()));
    } else {
        f->show();
    }
    f->txtFields.at(0)->setFocus();
}

frmAdvSearch::frmAdvSearch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAdvSearch"));
    setWindowTitle(QStringLiteral("Ricerca Avanzata"));

    auto *griglia = new QGridLayout;
    griglia->setHorizontalSpacing(daTwips(120));
    griglia->setVerticalSpacing(daTwips(90));
    for (int i = 0; i < RigheRicercaAvanzata; ++i) {
        const RigaAvanzata &riga = RigheAvanzate().at(static_cast<size_t>(i));
        // Row 0 has no connector, so the combo for row i is stored at i - 1.
        if (i > 0) {
            auto *c = new QComboBox(this);
            c->setObjectName(QStringLiteral("Combo1_%1").arg(i - 1));
            c->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
            c->setCurrentIndex(0);
            Combo1.at(static_cast<size_t>(i - 1)) = c;
            griglia->addWidget(c, i, 0);
        }
        auto *l = new QLabel(riga.campo, this);
        l->setObjectName(QStringLiteral("lblFields_%1").arg(i));
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        t->setMaxLength(riga.maxChar);
        // a box as wide as its longest text, up to that of a name
        t->setFixedWidth(daTwips(riga.maxChar <= 6 ? 1200 : 4200));
        // As the label's buddy, the box receives focus when the label's shortcut is used.
        l->setBuddy(t);
        lblFields.at(static_cast<size_t>(i)) = l;
        txtFields.at(static_cast<size_t>(i)) = t;
        griglia->addWidget(l, i, 1);
        griglia->addWidget(t, i, 2, Qt::AlignLeft);
    }
    griglia->setColumnMinimumWidth(0, daTwips(900));
    griglia->setColumnStretch(2, 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(daTwips(240), daTwips(240), daTwips(240), daTwips(240));
    colonna->addLayout(griglia);
    colonna->addSpacing(daTwips(120));
    colonna->addLayout(pulsanti);

    // tab order: the boxes top to bottom, then the connectors, then the buttons
    QWidget *precedente = txtFields.at(0);
    for (int i = 1; i < RigheRicercaAvanzata; ++i) {
        setTabOrder(precedente, txtFields.at(static_cast<size_t>(i)));
        precedente = txtFields.at(static_cast<size_t>(i));
    }
    setTabOrder(precedente, cmdOK);
    setTabOrder(cmdOK, cmdAnnulla);

    connect(cmdOK, &QPushButton::clicked, this, &frmAdvSearch::EseguiRicerca);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAdvSearch::unload);
    // Enter in any box runs the same search as OK.
    for (QLineEdit *t : txtFields)
        connect(t, &QLineEdit::returnPressed, this, &frmAdvSearch::EseguiRicerca);
}

std::array<CriterioAvanzato, RigheRicercaAvanzata> frmAdvSearch::criteri() const
{
    std::array<CriterioAvanzato, RigheRicercaAvanzata> c;
    for (size_t i = 0; i < c.size(); ++i) {
        c.at(i).testo = txtFields.at(i)->text();
        // Row 0 keeps the default connector, since nothing stands before it.
        if (i > 0)
            c.at(i).connettore = Combo1.at(i - 1)->currentText();
    }
    return c;
}

void frmAdvSearch::EseguiRicerca()
{
    const std::optional<Ricerca> ricerca = RicercaAvanzata(criteri());
    // When RicercaAvanzata gives nothing to run, the window closes and no query is opened.
    if (!ricerca) {
        unload();
        return;
    }
    // Found: the window goes before the result's window opens; not found: it stays with its entries.
    ApriRicerca(*ricerca, [this] { unload(); });
}

void frmAdvSearch::unload()
{
    // Inside the MDI area the frame is closed so that the frame and the form go together;
    // otherwise the form closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace vel::gui
