#pragma once
// The multi-purpose input control: a caption on the left and a field that is either a text
// box with a maximum length or a pick list whose items each have a value and a shown text.
// The items live in one light model (no object per item), so a list of a million entries
// fills and opens at once.
#include <QStringList>
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vel::gui {

class ModelloVociMultiControl;

class MultiControl : public QWidget {
    Q_OBJECT
public:
    enum TipoControllo { CasellaTesto = 0, ElencoUnaColonna = 1, ElencoDueColonne = 4 };

    explicit MultiControl(QWidget *parent = nullptr);

    // ---- design-time settings -------------------------------------------------------------
    void setCaption(const QString &testo);
    QString caption() const;
    // Width of the caption in twips; 0 hides it.
    void setLabelWidth(int twips);
    int labelWidth() const { return m_larghezzaEtichetta; }
    void setBackColor(const QColor &colore);

    // ---- run time ---------------------------------------------------------------------------
    // 0 text box, 1 pick list of one column, 4 pick list of two columns (value and text).
    // Any other number is a text box. The lists are kept across changes of type.
    void setControlType(int tipo);
    int controlType() const { return m_tipo; }
    // Longest text the text box takes (0: no limit of ours).
    void setMaxLength(int n);
    int maxLength() const;

    // Item values first, then the texts (same size and order). Nothing is selected after.
    void setItemValues(const QVariantList &valori);
    void setItemTexts(const QStringList &testi);
    int itemCount() const;

    // The typed text, or the value of the selected item; "" before any selection.
    QString value() const;
    // The text shown: the typed text or the selected item's text.
    QString text() const;
    // Text box: the text; list: selects the item showing that text (none when absent).
    void setText(const QString &testo);
    // Selects the item at that position (-1: none), as the user would.
    void setSelectedIndex(int indice);
    int selectedIndex() const;
    // Gives the field (text box or list) the input focus.
    void SetFocus();

    QLineEdit *casellaTesto() const { return m_testo; }
    QComboBox *elenco() const { return m_elenco; }
    QLabel *etichetta() const { return m_etichetta; }

signals:
    // The user (or setSelectedIndex) chose another item of the list.
    void selectionChanged();

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    void aggiornaTipo(int precedente);

    QLabel *m_etichetta;
    QLineEdit *m_testo;
    QComboBox *m_elenco;
    ModelloVociMultiControl *m_modello;
    int m_tipo = CasellaTesto;
    int m_larghezzaEtichetta = 1200;
    bool m_ricostruzione = false;
};

} // namespace vel::gui
