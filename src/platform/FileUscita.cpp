/*
 * Compares paths by the file they reach rather than by their spelling. StessoFile stats both paths
 * and matches their device and inode numbers, and ControllaUscita runs it against each protected
 * path to refuse an output that would overwrite one of them.
 */
#include "platform/FileUscita.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace vel {

bool StessoFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    // A path that does not exist yet, as a new output usually is, gives false, so it never matches
    // a protected file.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString ControllaUscita(const QString &uscita, const QStringList &protetti)
{
    // Empty entries are skipped, so callers can pass an input path that is not set.
    for (const QString &p : protetti)
        if (!p.isEmpty() && StessoFile(uscita, p))
            return QStringLiteral("Il file di uscita %1 è il file %2: scegliere un altro nome.")
                .arg(QFileInfo(uscita).fileName(), QFileInfo(p).fileName());
    return {};
}

} // namespace vel
