#pragma once
// The Jet SQL dialect of the callbook's statements, turned into SQLite's with the same results.
#include <QString>
#include <QVariantList>

namespace vel::jet {

// Translates: DELETE * FROM, [T]![C], Left$(x, n), Mid$, cstr(x), #hh:mm:ss# literals,
// Like literals with * and ?, True/False, & concatenation, A RIGHT JOIN B (as B LEFT JOIN A). Text functions compare without
// regard to case, like the columns.
QString versoSqlite(const QString &sqlJet);

// A user's pattern with * (any run) and ? (one character) as a LIKE pattern in which
// % _ and \ stand for themselves (escape character \).
QString modelloLike(const QString &modelloUtente);

// true when the value holds the * wildcard: such a value is compared with Like.
bool haJolly(const QString &valore);

// "COL = ?" or "COL LIKE ?" (with ESCAPE '\' when the value holds % _ or \) (Like when the value has * or when forzaLike),
// with the value (or its LIKE pattern) appended to parametri.
QString confronto(const QString &colonna, const QString &valore, QVariantList &parametri, bool forzaLike = false);

// Case-insensitive match of a value against a user's * ? pattern (for in-memory searches).
bool corrispondeModello(const QString &valore, const QString &modelloUtente);

} // namespace vel::jet
