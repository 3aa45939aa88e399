/*
 * Chooses where the settings live. usaFileIni sets a path, empty by default, and apri reads it on
 * every call, building a new QSettings each time, so the choice holds for every later apri.
 */
#include "platform/Impostazioni.h"

namespace vel::impostazioni {
namespace {
QString &fileIni()
{
    static QString f;
    return f;
}
} // namespace

void usaFileIni(const QString &percorso) { fileIni() = percorso; }

std::unique_ptr<QSettings> apri()
{
    if (!fileIni().isEmpty())
        return std::make_unique<QSettings>(fileIni(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("VELMORIN"), QStringLiteral("VELMORIN"));
}

QString passwordArchivio()
{
    // A missing key returns a built-in default. The value is read through a fresh QSettings that
    // is released on return.
    return apri()->value(QStringLiteral("Archivio/Password"), QStringLiteral("K72806314T")).toString();
}

} // namespace vel::impostazioni
