#include "platform/gui/MultiControl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

#include "platform/Formato.h"

namespace vel::gui {

MultiControl::MultiControl(QWidget *parent) : QWidget(parent)
{
    m_etichetta = new QLabel(this);
    m_etichetta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_testo = new QLineEdit(this);
    m_elenco = new QComboBox(this);
    m_modello = new QStandardItemModel(this);
    m_elenco->setModel(m_modello);
    m_elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(m_etichetta);
    l->addWidget(m_testo, 1);
    l->addWidget(m_elenco, 1);
    m_etichetta->setBuddy(m_testo);
    setLabelWidth(m_larghezzaEtichetta);
    aggiornaTipo();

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
    m_etichetta->setFixedWidth(daTwips(twips));
}

void MultiControl::setControlType(int tipo)
{
    m_tipo = (tipo == ElencoUnaColonna || tipo == ElencoDueColonne) ? tipo : CasellaTesto;
    aggiornaTipo();
    ricostruisciElenco();
}

void MultiControl::aggiornaTipo()
{
    const bool testo = m_tipo == CasellaTesto;
    m_testo->setVisible(testo);
    m_elenco->setVisible(!testo);
    m_etichetta->setBuddy(testo ? static_cast<QWidget *>(m_testo) : m_elenco);
    setFocusProxy(testo ? static_cast<QWidget *>(m_testo) : m_elenco);
    if (m_tipo == ElencoDueColonne) {
        auto *vista = new QTreeView(m_elenco);
        vista->setRootIsDecorated(false);
        vista->setHeaderHidden(true);
        vista->setAllColumnsShowFocus(true);
        vista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_elenco->setView(vista);
    }
}

void MultiControl::setMaxLength(int n) { m_testo->setMaxLength(n > 0 ? n : 32767); }
int MultiControl::maxLength() const { return m_testo->maxLength(); }

void MultiControl::setBackColor(const QColor &colore)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colore);
    setPalette(p);
    setAutoFillBackground(true);
}

void MultiControl::setItemValues(const QVariantList &valori)
{
    m_valori = valori;
    ricostruisciElenco();
}

void MultiControl::setItemTexts(const QStringList &testi)
{
    m_testi = testi;
    ricostruisciElenco();
}

int MultiControl::itemCount() const { return m_modello->rowCount(); }

void MultiControl::ricostruisciElenco()
{
    m_ricostruzione = true;
    m_modello->clear();
    const bool dueColonne = m_tipo == ElencoDueColonne;
    for (qsizetype i = 0; i < m_testi.size(); ++i) {
        QList<QStandardItem *> riga;
        if (dueColonne)
            riga.append(new QStandardItem(i < m_valori.size() ? m_valori.at(i).toString() : QString()));
        riga.append(new QStandardItem(m_testi.at(i)));
        m_modello->appendRow(riga);
    }
    m_elenco->setModelColumn(dueColonne ? 1 : 0);
    m_elenco->setCurrentIndex(-1);
    m_ricostruzione = false;
}

QString MultiControl::value() const
{
    if (m_tipo == CasellaTesto)
        return m_testo->text();
    const int i = m_elenco->currentIndex();
    if (i < 0)
        return QString();
    if (i < m_valori.size())
        return m_valori.at(i).toString();
    return i < m_testi.size() ? m_testi.at(i) : QString();
}

QString MultiControl::text() const
{
    if (m_tipo == CasellaTesto)
        return m_testo->text();
    return m_elenco->currentIndex() < 0 ? QString() : m_elenco->currentText();
}

void MultiControl::setText(const QString &testo)
{
    if (m_tipo == CasellaTesto) {
        m_testo->setText(testo);
        return;
    }
    setSelectedIndex(static_cast<int>(m_testi.indexOf(testo)));
}

void MultiControl::setSelectedIndex(int indice) { m_elenco->setCurrentIndex(indice); }
int MultiControl::selectedIndex() const { return m_elenco->currentIndex(); }

void MultiControl::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    if (m_tipo == CasellaTesto)
        m_testo->setFocus();
    else
        m_elenco->setFocus();
}

} // namespace vel::gui
