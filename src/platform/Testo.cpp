#include "platform/Testo.h"

namespace vel {

QString piegaTesto(const QString &testo)
{
    QString out = testo;
    for (QChar &c : out)
        if (c.unicode() >= 0x80 && !c.isSurrogate())
            c = c.toUpper();
    return out;
}

QString maiuscolo(const QString &testo)
{
    QString out = testo;
    for (QChar &c : out)
        if (!c.isSurrogate())
            c = c.toUpper();
    return out;
}

} // namespace vel
