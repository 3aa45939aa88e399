#pragma once
// The program's one question dialog: a title, a prompt of several lines, a field of at most
// maxChar characters and, when the caller offers a list, the small check box that turns the
// field into a pick list. The answer is the text as typed (or the chosen value); a cancelled
// question answers "ANNULLA RICHIESTA".
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

namespace vel::gui {

struct Domanda {
    QString titolo;                  // window caption
    QString messaggio;               // prompt (lines joined with '\r')
    int maxChar = 0;                 // maximum length of the answer
    // Values offered through the check box: a matrix indexed [column][row] (RecordsetInMatrice);
    // one column answers the chosen text, two answer column 0 and show column 1.
    std::optional<QVector<QVector<QVariant>>> valori;
    bool annullaVisibile = true;     // false: the question cannot be cancelled with a button
    QWidget *proprietario = nullptr; // owner window (null: the main window)
};

// Asks on a fresh dialog, modal, and returns the answer; also stores it in RispostaInput.
QString ChiediInput(const Domanda &domanda);

// Test seam: when set, answers every question instead of the dialog.
inline std::function<QString(const Domanda &)> rispostaInputDiProva;

} // namespace vel::gui
