#pragma once
// The program's one question dialog: a title, a prompt of several lines, a field of at most
// maxChar characters and, when the caller offers a list, the small check box that turns the
// field into a pick list. The answer is the text as typed (or the chosen value); a cancelled
// question answers "ANNULLA RICHIESTA".
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vel::gui {

class MultiControl;

struct Domanda {
    QString titolo;                  // window caption
    QString messaggio;               // prompt (lines joined with '\r')
    int maxChar = 0;                 // maximum length of the answer
    // Values offered through the check box: a matrix indexed [column][row] (RecordsetInMatrice);
    // one column answers the chosen text, two answer column 0 and show column 1.
    std::optional<QVector<QVector<QVariant>>> valori;
    // Without valori: builds the list the first time the box is ticked (nullopt: no rows after
    // all, the box goes). The box shows whenever this is set.
    std::function<std::optional<QVector<QVector<QVariant>>>()> caricaValori;
    bool annullaVisibile = true;     // false: the question cannot be cancelled with a button
    QWidget *proprietario = nullptr; // owner window (null: the main window)
};

// Asks on a fresh dialog, modal, and returns the answer; also stores it in RispostaInput.
QString ChiediInput(const Domanda &domanda);

// Test seam: when set, answers every question instead of the dialog.
inline std::function<QString(const Domanda &)> rispostaInputDiProva;

// The dialog itself. ChiediInput makes a new one for every question, so nothing of an earlier
// question (list, ticked box, typed text) is ever left over.
class XInput : public QDialog {
    Q_OBJECT
public:
    explicit XInput(QWidget *proprietario = nullptr);

    // Maximum length of the answer (also the field's).
    void MaxChar(int New_MaxChar);
    int maxChar() const { return m_maxChar; }
    // The list offered through the check box (nullopt: none; the box is hidden).
    void ImpostaValori(const std::optional<QVector<QVector<QVariant>>> &New_Matr);
    // The list built only when the box is first ticked (an empty function: none).
    void ImpostaCaricamento(const std::function<std::optional<QVector<QVector<QVariant>>>()> &carica);
    // Paints the picture again and again over the whole window (inside its paint event).
    static void Tile(const QPixmap &pic, QWidget *frm);

    // ---- events ----------------------------------------------------------------------------
    void Check1_Click();
    void CaricaLista();
    void OK_Click();
    void Annulla_Click();

    // ---- controls and form values ------------------------------------------------------------
    QLabel *Label1 = nullptr;
    MultiControl *MCont1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Annulla = nullptr;
    QLabel *SSPanel1 = nullptr;        // "Caricamento dati. Attendere ..."
    QPixmap Picture1;                  // the background tile
    bool ListaCaricata = false;
    int TipoLista = 0;

    // Every way of dismissing the dialog other than OK (the close box, Esc) is Annulla.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *e) override;   // Form_Paint
    void showEvent(QShowEvent *e) override;     // Form_Activate
    void resizeEvent(QResizeEvent *e) override;

private:
    void Form_Load();

    int m_maxChar = 0;
    std::optional<QVector<QVector<QVariant>>> m_matriceValori;
    std::function<std::optional<QVector<QVector<QVariant>>>()> m_caricaValori;
};

} // namespace vel::gui
