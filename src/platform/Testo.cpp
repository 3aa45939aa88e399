#include "platform/Testo.h"

namespace vel {
namespace {

// The text with each character changed one for one (surrogate pairs stay as they are).
template <typename Cambia>
QString perCarattere(const QString &testo, Cambia cambia)
{
    QString out = testo;
    for (QChar &c : out)
        if (!c.isSurrogate())
            c = cambia(c);
    return out;
}

} // namespace

QString piegaTesto(const QString &testo)
{
    return perCarattere(testo, [](QChar c) { return c.unicode() >= 0x80 ? c.toUpper() : c; });
}

QString maiuscolo(const QString &testo)
{
    return perCarattere(testo, [](QChar c) { return c.toUpper(); });
}

QString minuscolo(const QString &testo)
{
    return perCarattere(testo, [](QChar c) { return c.toLower(); });
}

} // namespace vel
