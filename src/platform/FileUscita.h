#pragma once
// Files the program writes for the user (exports, labels, logs): never one of the files it
// reads (the archive, an input), whatever path spells it, and never left half written.
#include <QString>
#include <QStringList>

namespace vel {

// True when both paths name one existing file (same device and inode): relative paths, "./",
// symbolic and hard links all count as the file they reach.
bool StessoFile(const QString &a, const QString &b);

// Empty when `uscita` may be written; otherwise an Italian sentence that says it is one of the
// `protetti` files (the archive, the input being read).
QString ControllaUscita(const QString &uscita, const QStringList &protetti);

} // namespace vel
