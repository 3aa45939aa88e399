#pragma once
// What the engine's planner makes of a SELECT, and the one correction the callbook needs.
//
// Asked for rows in the order of an indexed column, the planner likes to walk that column's index
// from end to end and read the table at every entry to test the WHERE: on a large callbook, whose
// table does not fit the page cache, that is one random read per row of the table, whatever few
// rows the WHERE keeps (16 s for a surname pattern ordered by telephone on 1,000,000 records,
// against 0.25 s for the same pattern unordered). Letting the WHERE find its rows first, with the
// index that suits it or one pass over the table, and sorting those rows, costs at most that pass
// and the sort.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace vel {

class Database;

// A word or a comma of a statement at its top level: outside literals, quoted names, comments
// and parentheses. Words in upper case, a dotted name as one word; a comma has no word.
struct SegnoSql {
    QString parola;
    int inizio = 0;
    int fine = 0;
};
std::vector<SegnoSql> SegniInCima(const QString &sql);

// Whether the select list of a SELECT's top-level words (SegniInCima) is plain: no DISTINCT, no
// alias, one word an item. ORDER BY then names columns only.
bool ListaSemplice(const std::vector<SegnoSql> &segni);

// The plan of a statement (SQLite dialect) with those values bound: one line per step, the
// engine's own words ("SCAN TABLE VELMORIN USING INDEX VELMORIN_TEL", "USE TEMP B-TREE FOR
// ORDER BY"...).
QStringList PianoQuery(Database &db, const QString &sql, const QVariantList &parametri = {});

// True when a step of the plan walks an index from end to end reading the table at each entry
// (an index scan that is not covering).
bool ScorreIndiceLeggendoTabella(const QStringList &piano);

// The same SELECT (SQLite dialect) ordered by sorting what its WHERE finds, when its plan walks
// an index reading the table at each entry (ScorreIndiceLeggendoTabella): each ORDER BY term
// becomes +(term), which keeps the planner off the indexes for the order, and `chiave` (the row
// id of the table read) is appended in the direction of the last term, so that equal values come
// out in the order the index gave them. nullopt when the statement is good as it is, has no WHERE
// or no ORDER BY, orders by a column number, or the new form does not prepare.
std::optional<QString> OrdinaDopoIlFiltro(Database &db, const QString &sql, const QVariantList &parametri,
                                          const QString &chiave);

// Another way to the same rows in the same order, for a SELECT of one table's row ids ("SELECT
// chiave FROM tabella WHERE ... ORDER BY ...", SQLite dialect) whose plan walks an index reading the
// table at each entry: first the row ids the WHERE keeps (`filtro`, any order, the statement's
// parameters), then the whole table in the order of that index read from the index alone
// (`ordine`, no parameters), keeping the ids the first pass found. Both passes together cost a
// pass of the filter and one of the index, however many rows the filter keeps, where sorting them
// costs more than both when they are most of the table; the order is the index walk's own, equal
// values included. `comeUnaQuery` is the same as one statement (slower: the engine looks each id up
// in a list). nullopt when the statement does not walk such an index, has a LIMIT, orders by
// something the index alone cannot give, or a pass does not prepare.
struct DuePassi {
    QString filtro, ordine, comeUnaQuery;
};
std::optional<DuePassi> FiltroPoiIndice(Database &db, const QString &sql, const QVariantList &parametri,
                                        const QString &chiave, const QString &tabella);

// The row ids of DuePassi in their order; at most `limite` of them when `limite` > 0 (`troncato` then
// tells whether there were more).
std::vector<qint64> ChiaviInDuePassi(Database &db, const DuePassi &passi, const QVariantList &parametri,
                                     int limite = 0, bool *troncato = nullptr);

// A SELECT (SQLite dialect) whose ORDER BY names, ascending, the first terms of its GROUP BY, ordered
// by the whole GROUP BY instead: the groups already come in that order when an index serves the
// GROUP BY, and the engine then drops the sort, which it does not do for a part of it (the
// postcodes with their towns: a sort of every group before the first row). Equal values of the
// terms written came in the order of the remaining terms anyway. Otherwise the statement as it is.
QString OrdinePerTuttoIlRaggruppamento(const QString &sql);

} // namespace vel
