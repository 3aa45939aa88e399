#pragma once
// Per-application settings. The program uses the platform's settings store; the command-line
// tool and the tests may point it at an INI file with the same sections and keys.
#include <QSettings>
#include <QString>
#include <memory>

namespace vel::impostazioni {

// From now on every apri() reads and writes this INI file (empty: back to the platform store).
void usaFileIni(const QString &percorso);

std::unique_ptr<QSettings> apri();

// Section "Archivio", key "Password": the archive's key (never logged or shown).
QString passwordArchivio();

} // namespace vel::impostazioni
