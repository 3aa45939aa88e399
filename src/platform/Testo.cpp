#include "platform/Testo.h"

namespace vel {
namespace {

// The text with each character changed one for one (surrogate pairs stay as they are); the same
// text, not a copy, when no character changes.
template <typename Cambia>
QString perCarattere(const QString &testo, Cambia cambia)
{
    const QChar *d = testo.constData();
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (d[i].isSurrogate() || cambia(d[i]) == d[i])
            continue;
        QString out = testo;
        QChar *o = out.data();
        for (qsizetype j = i; j < out.size(); ++j)
            if (!o[j].isSurrogate())
                o[j] = cambia(o[j]);
        return out;
    }
    return testo;
}

} // namespace

QString piegaTesto(const QString &testo)
{
    return perCarattere(testo, [](QChar c) { return c.unicode() >= 0x80 ? c.toUpper() : c; });
}

QString maiuscolo(const QString &testo)
{
    // ASCII letters without the Unicode tables: the callbook's texts are nearly all ASCII, and the
    // import folds every value of every record.
    return perCarattere(testo, [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return u >= u'a' && u <= u'z' ? QChar(u - (u'a' - u'A')) : c;
        return c.toUpper();
    });
}

QString minuscolo(const QString &testo)
{
    return perCarattere(testo, [](QChar c) { return c.toLower(); });
}

} // namespace vel
