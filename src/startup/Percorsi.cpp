/*
 * Works out where the archive, the update folder and the report layout live, and copies a
 * read-only archive into the user's data folder. ArchivioIndicato turns the command line or the
 * stored setting into an absolute path. ScegliArchivio weighs that path against the data folder
 * and the program folder and returns the choice with its origin; CopiaArchivio then carries out
 * the DaCopiare case. Writability is tested by creating a probe file, and verificaScrittura, when
 * set, answers in its place.
 */
#include "startup/Percorsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/Impostazioni.h"

#ifndef VELMORIN_DATI_DA_BIN
// Taken relative to the program folder; a build may define it otherwise.
#define VELMORIN_DATI_DA_BIN "../share/velmorin"
#endif

namespace vel {

namespace {

QString inCartella(const QString &cartella, const QString &nome) { return QDir(cartella).filePath(nome); }

QString percorsoAssoluto(const QString &percorso, const QString &base)
{
    QString p = percorso;
    // "~" alone or "~/x" becomes the home folder plus the rest, so "~/a.mdb" gives home +
    // "/a.mdb"; "~name" is not expanded and is joined to base like any relative name.
    if (p == QLatin1String("~") || p.startsWith(QLatin1String("~/")))
        p = QDir::homePath() + p.mid(1);
    // An absolute p is kept, a relative one is joined to base, and cleanPath folds "." and "..".
    return QDir::cleanPath(QDir(base).absoluteFilePath(p));
}

// A folder where the program can write, and the archive there (when it exists) writable too.
bool archivioScrivibile(const QString &percorso)
{
    const QFileInfo f(percorso);
    // A file not there yet counts as writable as long as its folder is.
    return (!f.exists() || f.isWritable()) && CartellaScrivibile(f.absolutePath());
}

} // namespace

QString CartellaDatiUtente()
{
    // $XDG_DATA_HOME or ~/.local/share, with the program's own name in lower case as every
    // other program there has it. A relative XDG_DATA_HOME is not a place (it would move with the
    // current folder, a "~" in it is no home): such a value counts as unset, as the XDG base
    // directory rules say.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/velmorin"));
}

QString CartellaDatiInstallati(const QString &cartellaProgramma)
{
    return QDir::cleanPath(QDir(cartellaProgramma).absoluteFilePath(QStringLiteral(VELMORIN_DATI_DA_BIN)));
}

bool CartellaScrivibile(const QString &cartella)
{
    // When set, its answer replaces the whole test, the folder check included.
    if (verificaScrittura)
        return verificaScrittura(cartella);
    if (!QFileInfo(cartella).isDir())
        return false;
    // the permission bits are not the whole story (a read-only mount, an ACL): try it
    QTemporaryFile prova(inCartella(cartella, QStringLiteral(".velmorin-prova-XXXXXX")));
    // The probe is removed again when prova goes out of scope.
    return prova.open();
}

QString ArchivioIndicato(const QString &daRigaComando)
{
    // A command-line path is relative to the current folder, a stored one to the home folder.
    if (!daRigaComando.isEmpty())
        return percorsoAssoluto(daRigaComando, QDir::currentPath());
    const QString impostato = impostazioni::apri()->value(QStringLiteral("Archivio/Percorso")).toString().trimmed();
    if (!impostato.isEmpty())
        return percorsoAssoluto(impostato, QDir::homePath());
    return {};
}

SceltaArchivio ScegliArchivio(const QString &indicato, const QString &cartellaDati, const QString &cartellaProgramma,
                              const QString &nomeArchivio, const QString &nomeTemporaneo)
{
    // True when the folder has the temporary copy but no archive, so that folder is still chosen
    // and the copy can be put back in place.
    const auto soloTemporaneo = [&](const QString &cartella) {
        return !nomeTemporaneo.isEmpty() && !QFileInfo::exists(inCartella(cartella, nomeArchivio))
            && QFileInfo(inCartella(cartella, nomeTemporaneo)).isFile();
    };
    SceltaArchivio s;
    // An indicated path wins even when no file exists there.
    if (!indicato.isEmpty()) {
        s.origine = OrigineArchivio::Indicato;
        s.percorso = indicato;
        return s;
    }
    const QString nelleDati = QDir::cleanPath(inCartella(cartellaDati, nomeArchivio));
    const QString accanto = QDir::cleanPath(inCartella(cartellaProgramma, nomeArchivio));
    // The data folder comes first; the program folder is looked at only when the data folder has
    // neither the archive nor a lone copy.
    if (QFileInfo::exists(nelleDati) || soloTemporaneo(cartellaDati)) {
        s.origine = OrigineArchivio::CartellaDati;
        s.percorso = nelleDati;
    } else if (soloTemporaneo(cartellaProgramma) && archivioScrivibile(accanto)) {
        s.origine = OrigineArchivio::AccantoAlProgramma;
        s.percorso = accanto;
    } else if (QFileInfo(accanto).isFile()) {
        if (archivioScrivibile(accanto)) {
            s.origine = OrigineArchivio::AccantoAlProgramma;
            s.percorso = accanto;
        } else {
            // The archive stays beside the program but is read-only: the path is the data
            // folder's, and copiaDa names the file to copy there.
            s.origine = OrigineArchivio::DaCopiare;
            s.percorso = nelleDati;
            s.copiaDa = accanto;
        }
    } else {
        // No archive anywhere: the data folder path, where a new one can be created.
        s.origine = OrigineArchivio::Nessuno;
        s.percorso = nelleDati;
    }
    return s;
}

bool CopiaArchivio(const QString &da, const QString &a, QString *errore)
{
    const auto fallita = [&](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    if (QFileInfo::exists(a))
        return fallita(QStringLiteral("%1 esiste già.").arg(QDir::toNativeSeparators(a)));
    const QString cartella = QFileInfo(a).absolutePath();
    if (!QDir().mkpath(cartella))
        return fallita(QStringLiteral("Impossibile creare la cartella %1.").arg(QDir::toNativeSeparators(cartella)));
    QFile sorgente(da);
    if (!sorgente.open(QIODevice::ReadOnly))
        return fallita(QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(da), sorgente.errorString()));
    // a partial copy never carries the archive's name: written under a temporary one, renamed when whole
    QTemporaryFile copia(inCartella(cartella, QFileInfo(a).fileName() + QStringLiteral(".XXXXXX.part")));
    if (!copia.open())
        return fallita(QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                           .arg(QDir::toNativeSeparators(cartella), copia.errorString()));
    QByteArray blocco;
    // The copy goes in 1 MiB blocks; on a short write it stops, and the unfinished temporary file
    // is removed when copia goes.
    while (!(blocco = sorgente.read(1 << 20)).isEmpty())
        if (copia.write(blocco) != blocco.size())
            return fallita(QStringLiteral("Impossibile scrivere %1: %2").arg(QDir::toNativeSeparators(a), copia.errorString()));
    if (sorgente.error() != QFileDevice::NoError)
        return fallita(QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(da), sorgente.errorString()));
    // Comparing sizes catches a source that changed or was cut short while it was read.
    if (!copia.flush() || copia.size() != sorgente.size())
        return fallita(QStringLiteral("Impossibile scrivere %1: %2").arg(QDir::toNativeSeparators(a), copia.errorString()));
    // the copy is the user's own file: readable and writable by him whatever the original's mode
    copia.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QTemporaryFile::rename never replaces: an archive that appeared meanwhile is kept
    if (!copia.rename(a))
        return fallita(QStringLiteral("Impossibile creare %1: %2").arg(QDir::toNativeSeparators(a), copia.errorString()));
    // Auto-removal is turned off only after the rename, so the finished file stays under the
    // archive's name.
    copia.setAutoRemove(false);
    return true;
}

QString ScegliCartellaAggiornamento(const QString &cartellaDati, const QString &cartellaProgramma,
                                    const QString &nomeCartella)
{
    const QString impostata = impostazioni::apri()->value(QStringLiteral("Aggiornamento/Percorso")).toString().trimmed();
    if (!impostata.isEmpty())
        return percorsoAssoluto(impostata, QDir::homePath());
    const QString nelleDati = QDir::cleanPath(inCartella(cartellaDati, nomeCartella));
    const QString accanto = QDir::cleanPath(inCartella(cartellaProgramma, nomeCartella));
    // An existing update folder in the data folder wins; the program folder's counts only when
    // writable; otherwise the data folder path is returned even though it does not exist.
    if (QFileInfo(nelleDati).isDir())
        return nelleDati;
    if (QFileInfo(accanto).isDir() && CartellaScrivibile(accanto))
        return accanto;
    return nelleDati;
}

QString ScegliLayoutReport(const QString &cartellaDati, const QString &cartellaProgramma, const QString &nomeFile)
{
    const QString accanto = inCartella(cartellaProgramma, nomeFile);
    // Searched in the order data folder, program folder, installed data, with an empty data folder
    // skipped; when none exists the program-folder path is returned.
    const QStringList candidati{cartellaDati.isEmpty() ? QString() : inCartella(cartellaDati, nomeFile), accanto,
                                inCartella(CartellaDatiInstallati(cartellaProgramma), nomeFile)};
    for (const QString &c : candidati)
        if (!c.isEmpty() && QFileInfo::exists(c))
            return c;
    return accanto;
}

} // namespace vel
