/*
 * Writes a query's bound values into its text for reading. The SQL is walked one character at a
 * time: a literal opened by an apostrophe, a double quote or a bracket is copied as it is up to
 * its closing character, and each '?' outside a literal takes the next value.
 */
#include "archive/QueryParametrica.h"

namespace vel {

QString QueryParametrica::testoLeggibile() const
{
    QString out;
    int valore = 0;
    QChar apice;   // inside a literal: its quote character
    for (const QChar c : sql) {
        if (!apice.isNull()) {
            out += c;
            if (c == apice)
                apice = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            apice = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            out += c;
            continue;
        }
        // A '?' with no value left stays as written. A null value prints as Null, a string is
        // quoted, and any other type uses its toString text.
        if (c != QLatin1Char('?') || valore >= parametri.size()) {
            out += c;
            continue;
        }
        const QVariant &v = parametri.at(valore++);
        if (v.isNull())
            out += QStringLiteral("Null");
        else if (v.typeId() == QMetaType::QString)
            out += QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        else
            out += v.toString();
    }
    return out;
}

} // namespace vel
