#pragma once
// What the grid and the detail window share as child windows of the main window.
#include <QSize>
#include <QString>

class QPushButton;
class QTableView;
class QWidget;

namespace vel {
class ErroreMotore;
class SorgenteDati;
}

namespace vel::gui {

// Shows the window in the main window's area (a window of its own without one); it is
// deleted when it closes. A size given is applied within the area.
void MostraNellArea(QWidget *finestra, QSize dimensione = QSize());
// The caption of the window and of its frame in the area.
void ImpostaDidascalia(QWidget *finestra, const QString &testo);
// Closes the window through its frame when it has one.
void ChiudiNellArea(QWidget *finestra);
// The band of a window's buttons ("picButtons"): the buttons' background picture, a row layout.
QWidget *NuovaBandaPulsanti();
// A button that Enter in another control does not press.
QPushButton *NuovoPulsante(const QString &nome, const QString &testo);
// "Errore: n description", critical, OK only.
void MostraErroreMotore(const ErroreMotore &e);
// Selects and shows the view's row of the set's current record (nothing when it has none),
// keeping the column the user was in.
void SelezionaRigaCorrente(QTableView *vista, const SorgenteDati *sorgente);

} // namespace vel::gui
