#pragma once
// The Jet SQL dialect of the callbook's statements, turned into SQLite's with the same results.
#include <QString>
#include <QVariantList>

struct sqlite3;

namespace vel::jet {

// Translates a statement written in the Jet dialect:
// - DELETE * FROM, [T]![C] (names in brackets pass untouched), True/False, "double-quoted" texts;
// - Left$, Mid$, Right$, cstr (comparing without regard to case, like the columns), Len, UCase$, LCase$,
//   Trim$, CInt, CLng, CDbl;
// - #...# date and time literals (month first) as the texts the archive stores: "hh:mm:ss",
//   "dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss"; one that is not a date or a time is a DbError(ErrCriterio);
// - Like patterns (* ? # [a-z] [!a-z], % and _ plain characters) as LIKE where LIKE can express them,
//   otherwise through velmorin_like();
// - a & b as ifnull(a, '') || ifnull(b, ''), its operands taken at Jet's precedence;
// - A RIGHT JOIN B ON c as B LEFT JOIN A ON c (with * naming the columns in Jet's order);
// - DISTINCTROW (see the comment on distinctRow in the source);
// - text literals compared with stored text folded with piegaTesto (Testo.h).
QString versoSqlite(const QString &sqlJet);

// A user's pattern with Jet's wildcards (* any run, ? one character) as a LIKE pattern in which
// % _ and \ stand for themselves (escape character \), its letters folded like the archive's.
// A pattern LIKE cannot express (with # or a character list) gives a null QString: compare it
// through confronto().
QString modelloLike(const QString &modelloUtente);

// true when the value holds the * wildcard: such a value is compared with Like.
bool haJolly(const QString &valore);

// "COL = ?" or, when the value has * or when forzaLike, the Like comparison of the value as a Jet
// pattern: "COL LIKE ?" (with ESCAPE '\' only when the pattern holds % _ or \, so that the column's
// index still serves a prefix) or "velmorin_like(?, COL)" for # and character lists. The value
// (folded with piegaTesto, or its LIKE pattern) is appended to parametri.
QString confronto(const QString &colonna, const QString &valore, QVariantList &parametri, bool forzaLike = false);

// "COL = ?" with the value folded with piegaTesto, appended to parametri; for the e-mail address,
// kept as typed, a value with accented letters is matched through velmorin_like(), which folds
// both sides.
QString uguaglianza(const QString &colonna, const QString &valore, QVariantList &parametri);

// The same Like match in memory, with the same answers as the comparison confronto() writes.
bool corrispondeModello(const QString &valore, const QString &modelloUtente);

// Registers on a connection the functions the translated statements use: velmorin_like(pattern,
// value) and upper(x), lower(x) that change the case of every letter, not only ASCII's; and
// nominativo_base(callsign), the home callsign of a portable form (IK3HQD/P -> IK3HQD).
void registraFunzioni(sqlite3 *db);

} // namespace vel::jet
