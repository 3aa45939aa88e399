#include "platform/Formato.h"

namespace vel {

const QLocale &localeItaliano()
{
    static const QLocale it(QLocale::Italian, QLocale::Italy);
    return it;
}

QString meseAnnoMaiuscolo(int mese, int anno)
{
    return localeItaliano().monthName(mese, QLocale::LongFormat).toUpper() + QStringLiteral(" - ")
        + QString::number(anno);
}

} // namespace vel
