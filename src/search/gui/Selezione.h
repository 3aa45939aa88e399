#pragma once
// The main window's searches: by field and by category list, asked through the question
// dialog and sent where every search sends its result (a message, the detail window or a
// results grid).
#include <QString>
#include <functional>
#include <optional>

#include "search/Ricerca.h"

namespace vel::gui {

// Field search 0 ... 10 (asks the value) or category list 12 ... 23; other indexes do
// nothing. The caller sets AttivitaDettaglio first.
void CercaPer(int indice);

// Asks (NumChar > 0) and selects: SQLcond is a category's condition, otherwise FieldCond is
// compared with the answer; Oggetto starts the description; MyMatrice is the dialog's list, or
// CaricaMatrice builds it when the user first asks for it.
void Selezione(const QString &Testata, const QString &Messaggio, int NumChar, const QString &SQLcond,
               const QString &FieldCond, const QString &Oggetto, const std::optional<Matrice> &MyMatrice,
               const std::function<std::optional<Matrice>()> &CaricaMatrice = {});

enum class Instradamento { NonTrovato, Dettaglio, Griglia };

// Opens the search into rsSelezione and sends it on: no row, the "non in archivio!" message;
// one, a detail window with AttivitaDettaglio; more, a results grid. Engine errors are
// reported as "Errore: ..." (nullopt then). trovata runs when there are rows, before a window
// opens (the advanced search closes itself there).
std::optional<Instradamento> ApriRicerca(const Ricerca &ricerca, const std::function<void()> &trovata = {});

} // namespace vel::gui
