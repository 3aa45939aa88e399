/*
 * Reads input files under a size limit with POSIX calls, refusing anything that is not a regular
 * file. LeggiFileIngresso stats the path before opening it, opens without blocking, checks the
 * open descriptor again with fstat, and then reads in a loop that never grows the buffer past
 * limite + 1 bytes. Every refusal goes through rifiuto, which fills a FileLetto with a reason and
 * an Italian sentence; ControllaFileIngresso reuses the same sentences without reading anything.
 * Paths starting with ':' are Qt resources and go through QFile instead.
 */
#include "platform/FileIngresso.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel {
namespace {

QString nome(const QString &percorso) { return QDir::toNativeSeparators(percorso); }

FileLetto rifiuto(MotivoRifiuto motivo, const QString &errore)
{
    FileLetto r;
    r.motivo = motivo;
    r.errore = errore;
    return r;
}

// Every open or stat failure is reported as Mancante; only the sentence changes with errno, and
// unknown codes are quoted by number.
FileLetto nonAperto(const QString &percorso, int codice)
{
    switch (codice) {
    case ENOENT:
    case ENOTDIR:
        return rifiuto(MotivoRifiuto::Mancante, QStringLiteral("Il file %1 non esiste.").arg(nome(percorso)));
    case EACCES:
    case EPERM:
        return rifiuto(MotivoRifiuto::Mancante,
                       QStringLiteral("Non ho il permesso di leggere il file %1.").arg(nome(percorso)));
    default:
        return rifiuto(MotivoRifiuto::Mancante, QStringLiteral("Non posso aprire il file %1 (errore di sistema %2).")
                                                     .arg(nome(percorso))
                                                     .arg(codice));
    }
}

// Empty for a regular file; otherwise the refusal naming what the path is.
QString nonRegolare(const QString &percorso, mode_t modo)
{
    if (S_ISREG(modo))
        return {};
    // Any type other than a folder, a FIFO or a socket is described as a device.
    const char *cosa = S_ISDIR(modo)    ? "una cartella"
                       : S_ISFIFO(modo) ? "una pipe con nome"
                       : S_ISSOCK(modo) ? "un socket"
                                        : "un dispositivo";
    return QStringLiteral("%1 non è un file ma %2: non lo leggo.").arg(nome(percorso), QLatin1String(cosa));
}

FileLetto troppoGrande(const QString &percorso, qint64 dimensione, qint64 limite)
{
    return rifiuto(MotivoRifiuto::TroppoGrande,
                   QStringLiteral("Il file %1 è troppo grande (%2; al massimo %3): non lo leggo.")
                       .arg(nome(percorso), DimensioneLeggibile(dimensione), DimensioneLeggibile(limite)));
}

// Resources cannot be stat'ed, so the size is checked through QFile. Any failure to open one reads
// as a missing file.
FileLetto risorsa(const QString &percorso, qint64 limite)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return rifiuto(MotivoRifiuto::Mancante, QStringLiteral("Il file %1 non esiste.").arg(nome(percorso)));
    if (f.size() > limite)
        return troppoGrande(percorso, f.size(), limite);
    FileLetto r;
    r.dati = f.readAll();
    return r;
}

// Closes the descriptor on every return path of LeggiFileIngresso, including each early refusal.
struct Descrittore {
    int fd = -1;
    ~Descrittore()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString DimensioneLeggibile(qint64 byte)
{
    const QLocale it(QLocale::Italian, QLocale::Italy);
    // Sizes of 10 MB or more show no decimals and smaller megabyte sizes show one. For example,
    // 1572864 bytes gives "1,5 MB" with the Italian comma.
    if (byte >= 1024 * 1024)
        return it.toString(static_cast<double>(byte) / (1024 * 1024), 'f', byte >= 10 * 1024 * 1024 ? 0 : 1)
               + QStringLiteral(" MB");
    if (byte >= 1024)
        return it.toString((byte + 512) / 1024) + QStringLiteral(" KB");
    return it.toString(byte) + QStringLiteral(" byte");
}

QString ControllaFileIngresso(const QString &percorso)
{
    // Resources are only checked for existence.
    if (percorso.startsWith(QLatin1Char(':')))
        return QFile::exists(percorso) ? QString() : QStringLiteral("Il file %1 non esiste.").arg(nome(percorso));
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return nonAperto(percorso, errno).errore;
    if (const QString e = nonRegolare(percorso, st.st_mode); !e.isEmpty())
        return e;
    // access checks read permission with the real user and group ids, in place of opening the
    // file, which this function never does.
    if (::access(QFile::encodeName(percorso).constData(), R_OK) != 0)
        return nonAperto(percorso, errno).errore;
    return {};
}

FileLetto LeggiFileIngresso(const QString &percorso, qint64 limite)
{
    if (percorso.isEmpty())
        return rifiuto(MotivoRifiuto::Mancante, QStringLiteral("Nessun file indicato."));
    if (percorso.startsWith(QLatin1Char(':')))
        return risorsa(percorso, limite);
    const QByteArray locale = QFile::encodeName(percorso);
    // What the path is, before opening it: a device is never opened at all.
    struct stat prima {};
    if (::stat(locale.constData(), &prima) != 0)
        return nonAperto(percorso, errno);
    if (const QString e = nonRegolare(percorso, prima.st_mode); !e.isEmpty())
        return rifiuto(MotivoRifiuto::NonRegolare, e);
    // Refusing on the stat size avoids even opening a file that is already too large.
    if (prima.st_size > limite)
        return troppoGrande(percorso, prima.st_size, limite);
    // Without blocking: a pipe put in its place since then opens at once, and is refused.
    Descrittore d;
    // O_NONBLOCK keeps open from waiting on a FIFO, O_NOCTTY keeps a terminal from becoming the
    // controlling one, and O_CLOEXEC keeps the descriptor out of child processes.
    d.fd = ::open(locale.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0)
        return nonAperto(percorso, errno);
    struct stat st {};
    // The path may have been replaced between stat and open, so the object actually opened is
    // checked again.
    if (::fstat(d.fd, &st) != 0)
        return nonAperto(percorso, errno);
    if (const QString e = nonRegolare(percorso, st.st_mode); !e.isEmpty())
        return rifiuto(MotivoRifiuto::NonRegolare, e);
    if (st.st_size > limite)
        return troppoGrande(percorso, st.st_size, limite);
    // A file that grows while it is read stops at the limit all the same.
    FileLetto r;
    // The buffer starts at the size fstat reported. A file of size 0 starts empty, and the loop
    // grows the buffer on its first pass.
    r.dati.resize(static_cast<qsizetype>(st.st_size));
    qint64 letti = 0;
    for (;;) {
        if (letti == r.dati.size()) {
            if (letti > limite)
                return troppoGrande(percorso, letti, limite);
            // A full buffer grows by 64 KB but never past limite + 1, so one byte beyond the limit
            // proves the file grew too large. With limite 100 and 100 bytes read, there is room
            // for a 101st byte, and if one arrives the check above refuses the file.
            r.dati.resize(static_cast<qsizetype>(qMin<qint64>(limite + 1, letti + 64 * 1024)));
        }
        const ssize_t n = ::read(d.fd, r.dati.data() + letti, static_cast<size_t>(r.dati.size() - letti));
        if (n < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR)
                continue;
            return rifiuto(MotivoRifiuto::Illeggibile, QStringLiteral("Errore nella lettura del file %1 (errore di sistema %2).")
                                                           .arg(nome(percorso))
                                                           .arg(errno));
        }
        // This is end of file. letti can be below the fstat size if the file shrank, which is why
        // the buffer is truncated to letti below.
        if (n == 0)
            break;
        letti += n;
    }
    if (letti > limite)
        return troppoGrande(percorso, letti, limite);
    r.dati.truncate(static_cast<qsizetype>(letti));
    return r;
}

} // namespace vel
