#pragma once
// How deeply the elements of an HTML text nest, counted the way the text engine will build
// them: elements that cannot hold anything (<br>, <img>, <x/>) add no level, a <p> or <li>
// opened inside another closes it, a cell goes to its row, a row to its table. The engine
// lays nested elements out by recursion: thousands of nested tables overflow the stack and
// deep nesting makes reading take minutes, and each table inside another makes laying it out
// four times slower (18 levels take seconds), so a text is measured before it gets there.
#include <QStringView>

namespace vel {

struct MisuraHtml {
    int profondita = 0;   // the deepest nesting of the text's elements
    int tabelle = 0;      // the deepest nesting of tables
    qint64 elementi = 0;  // start tags
};

// Levels of nesting the editor takes from HTML (files, pasted or dropped text).
inline constexpr int ProfonditaHtmlMassima = 100;
inline constexpr int TabelleAnnidateMassime = 10;

// The text measured; the scan stops as soon as the nesting passes `limite` or the tables'
// nesting passes `limiteTabelle` (giving a depth above it), so a huge text nested too deep
// costs no more than its first bytes.
MisuraHtml misuraHtml(QStringView html, int limite = ProfonditaHtmlMassima,
                      int limiteTabelle = TabelleAnnidateMassime);

} // namespace vel
