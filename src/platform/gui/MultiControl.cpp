/*
 * A composite field that is either a line edit or a combo box over an in-memory model of item
 * values and texts. setControlType picks which one shows and, for a list, rebuilds the pop-up
 * view; setItemValues and setItemTexts reload the model. value and text read whichever field
 * shows, and value prefers the item's value, falling back to its text. While m_ricostruzione is
 * set, selectionChanged stays silent, so only changes made outside a rebuild are reported.
 */
#include "platform/gui/MultiControl.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>

#include "platform/Formato.h"

namespace vel::gui {

// The items of the list: the values and texts as given, one or two columns (value, text).
class ModelloVociMultiControl : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // This is a full reset, so every view drops its current row. The callers then set the combo's
    // index to -1 themselves.
    void imposta(const QVariantList &valori, const QStringList &testi, bool dueColonne)
    {
        beginResetModel();
        m_valori = valori;
        m_testi = testi;
        m_dueColonne = dueColonne;
        endResetModel();
    }
    const QVariantList &valori() const { return m_valori; }
    const QStringList &testi() const { return m_testi; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Rows follow the texts, so values beyond the last text never show.
        return parent.isValid() ? 0 : static_cast<int>(m_testi.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : (m_dueColonne ? 2 : 1);
    }
    QVariant data(const QModelIndex &indice, int ruolo) const override
    {
        if (!indice.isValid() || (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole))
            return {};
        const int riga = indice.row();
        if (m_dueColonne && indice.column() == 0)
            return riga < m_valori.size() ? m_valori.at(riga).toString() : QString();
        return m_testi.at(riga);
    }

private:
    QVariantList m_valori;
    QStringList m_testi;
    bool m_dueColonne = false;
};

MultiControl::MultiControl(QWidget *parent) : QWidget(parent)
{
    m_etichetta = new QLabel(this);
    m_etichetta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_testo = new QLineEdit(this);
    m_elenco = new QComboBox(this);
    m_modello = new ModelloVociMultiControl(this);
    m_elenco->setModel(m_modello);
    // Never measures every item: a long list keeps a width of its own.
    m_elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The closed combo is sized for 8 characters.
    m_elenco->setMinimumContentsLength(8);
    // An open list of at most 15 rows with a scroll bar: a style that sizes its pop-up to every
    // item would measure them all (seconds for a million).
    m_elenco->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_elenco->setMaxVisibleItems(15);

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(m_etichetta);
    l->addWidget(m_testo, 1);
    l->addWidget(m_elenco, 1);
    // Applies the starting label width, which shows or hides the label.
    setLabelWidth(m_larghezzaEtichetta);
    // -1 is never a type, so a starting list type would build its view here.
    aggiornaTipo(-1);

    connect(m_elenco, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_ricostruzione)
            emit selectionChanged();
    });
}

void MultiControl::setCaption(const QString &testo) { m_etichetta->setText(testo); }
QString MultiControl::caption() const { return m_etichetta->text(); }

void MultiControl::setLabelWidth(int twips)
{
    m_larghezzaEtichetta = twips;
    m_etichetta->setVisible(twips > 0);
    // daTwips converts twips to pixels. A width of zero or less hides the label and fixes its
    // width at 0.
    m_etichetta->setFixedWidth(daTwips(qMax(0, twips)));
}

void MultiControl::setBackColor(const QColor &colore)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colore);
    setPalette(p);
    // Without auto-fill, the palette's Window colour would not be painted behind the fields.
    setAutoFillBackground(true);
}

void MultiControl::setControlType(int tipo)
{
    const int precedente = m_tipo;
    // Any value other than the two list types becomes the text box.
    m_tipo = (tipo == ElencoUnaColonna || tipo == ElencoDueColonne) ? tipo : CasellaTesto;
    aggiornaTipo(precedente);
}

void MultiControl::aggiornaTipo(int precedente)
{
    const bool testo = m_tipo == CasellaTesto;
    // This is read before the fields are hidden, because hiding the focused field moves focus
    // away.
    const bool avevaFuoco = hasFocus() || m_testo->hasFocus() || m_elenco->hasFocus();
    m_testo->setVisible(testo);
    m_elenco->setVisible(!testo);
    QWidget *campo = testo ? static_cast<QWidget *>(m_testo) : m_elenco;
    m_etichetta->setBuddy(campo);
    // Focus given to the composite passes to the field that shows.
    setFocusProxy(campo);
    if (avevaFuoco)
        campo->setFocus();
    // Setting the same list type again keeps the view and the selection.
    if (testo || m_tipo == precedente)
        return;

    // A list shows the texts; two columns show the value beside its text in the open list.
    const bool dueColonne = m_tipo == ElencoDueColonne;
    m_ricostruzione = true;
    if (dueColonne) {
        // a table keeps no per-row layout: a million rows open at once
        auto *vista = new QTableView(m_elenco);
        vista->setShowGrid(false);
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->setSelectionMode(QAbstractItemView::SingleSelection);
        vista->setWordWrap(false);
        vista->verticalHeader()->hide();
        vista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        vista->verticalHeader()->setDefaultSectionSize(vista->fontMetrics().height() + 4);
        vista->horizontalHeader()->hide();
        // Column widths are measured from at most 200 rows rather than every row.
        vista->horizontalHeader()->setResizeContentsPrecision(200);
        vista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        vista->horizontalHeader()->setStretchLastSection(true);
        m_elenco->setView(vista);
    } else {
        auto *vista = new QListView(m_elenco);
        vista->setUniformItemSizes(true);
        vista->setLayoutMode(QListView::Batched);
        m_elenco->setView(vista);
    }
    // Same data with a new column count. The reset lets the new view pick it up.
    m_modello->imposta(m_modello->valori(), m_modello->testi(), dueColonne);
    // The closed combo shows the text column in both layouts.
    m_elenco->setModelColumn(dueColonne ? 1 : 0);
    m_elenco->setCurrentIndex(-1);
    m_ricostruzione = false;
}

// Zero or less restores the limit of 32767.
void MultiControl::setMaxLength(int n) { m_testo->setMaxLength(n > 0 ? n : 32767); }
int MultiControl::maxLength() const { return m_testo->maxLength(); }

void MultiControl::setItemValues(const QVariantList &valori)
{
    m_ricostruzione = true;
    m_modello->imposta(valori, m_modello->testi(), m_tipo == ElencoDueColonne);
    m_elenco->setCurrentIndex(-1);
    m_ricostruzione = false;
}

void MultiControl::setItemTexts(const QStringList &testi)
{
    m_ricostruzione = true;
    m_modello->imposta(m_modello->valori(), testi, m_tipo == ElencoDueColonne);
    m_elenco->setCurrentIndex(-1);
    m_ricostruzione = false;
}

int MultiControl::itemCount() const { return m_modello->rowCount(); }

QString MultiControl::value() const
{
    if (m_tipo == CasellaTesto)
        return m_testo->text();
    const int i = m_elenco->currentIndex();
    if (i < 0)
        return QString();
    // If the item has no value, its text is returned instead.
    if (i < m_modello->valori().size())
        return m_modello->valori().at(i).toString();
    return m_modello->testi().at(i);
}

QString MultiControl::text() const
{
    if (m_tipo == CasellaTesto)
        return m_testo->text();
    const int i = m_elenco->currentIndex();
    return i < 0 ? QString() : m_modello->testi().at(i);
}

void MultiControl::setText(const QString &testo)
{
    if (m_tipo == CasellaTesto) {
        m_testo->setText(testo);
        return;
    }
    // indexOf gives -1 for an unknown text, which clears the selection. Among duplicate texts, the
    // first one wins.
    setSelectedIndex(static_cast<int>(m_modello->testi().indexOf(testo)));
}

void MultiControl::setSelectedIndex(int indice) { m_elenco->setCurrentIndex(indice); }
int MultiControl::selectedIndex() const { return m_elenco->currentIndex(); }

void MultiControl::SetFocus()
{
    QWidget *campo = m_tipo == CasellaTesto ? static_cast<QWidget *>(m_testo) : m_elenco;
    campo->setFocus(Qt::OtherFocusReason);
}

void MultiControl::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Focus that lands on the composite itself is passed on to the field that shows.
    SetFocus();
}

} // namespace vel::gui
