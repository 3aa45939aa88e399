#pragma once
// The multi-purpose input control: a caption on the left and a field that is either a text
// box with a maximum length or a pick list whose items each have a value and a shown text.
#include <QVariantList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;

namespace vel::gui {

class MultiControl : public QWidget {
    Q_OBJECT
public:
    enum TipoControllo { CasellaTesto = 0, ElencoUnaColonna = 1, ElencoDueColonne = 4 };

    explicit MultiControl(QWidget *parent = nullptr);

    void setCaption(const QString &testo);
    QString caption() const;
    // Width of the caption in twips; 0 hides it.
    void setLabelWidth(int twips);
    int labelWidth() const { return m_larghezzaEtichetta; }
    // 0 text box, 1 pick list of one column, 4 pick list of two columns (value and text).
    void setControlType(int tipo);
    int controlType() const { return m_tipo; }
    void setMaxLength(int n);
    int maxLength() const;
    void setBackColor(const QColor &colore);

    // Item values first, then the texts (same size and order). Nothing is selected after.
    void setItemValues(const QVariantList &valori);
    void setItemTexts(const QStringList &testi);
    int itemCount() const;

    // The typed text, or the value of the selected item; "" before any selection.
    QString value() const;
    // The text shown: the typed text or the selected item's text.
    QString text() const;
    void setText(const QString &testo);
    // Selects the item at that position (-1: none), as the user would.
    void setSelectedIndex(int indice);
    int selectedIndex() const;

    QLineEdit *casellaTesto() const { return m_testo; }
    QComboBox *elenco() const { return m_elenco; }

signals:
    void selectionChanged();

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    void ricostruisciElenco();
    void aggiornaTipo();

    QLabel *m_etichetta;
    QLineEdit *m_testo;
    QComboBox *m_elenco;
    QStandardItemModel *m_modello;
    int m_tipo = CasellaTesto;
    int m_larghezzaEtichetta = 1200;
    QVariantList m_valori;
    QStringList m_testi;
    bool m_ricostruzione = false;
};

} // namespace vel::gui
