#pragma once
// Unpacking of the monthly update archive found beside the update folder.
#include <QString>
#include <QStringList>

namespace vel {

// Offered at start-up by the main window's load: when the update folder exists and an update
// archive (Aggiornamento.exe, a self-extracting zip, or Aggiornamento.zip) lies beside it (in
// the program folder or the user's data folder) with a month folder the update folder lacks,
// the user is told and the new month folders are unpacked. Nothing happens without the folder or the archive.
void ScompattaAggiornamento();

// The update archive in the folder (names in any letter case), "" when none. The program looks
// beside its update folder.
QString TrovaArchivioAggiornamento(const QString &cartellaProgramma);

// Bytes an update may take once unpacked: real updates are a few megabytes.
constexpr qint64 LimiteScompattazione = qint64(256) * 1024 * 1024;

// Top-level entries of the archive (the month folders), after dropping a leading
// "Aggiornamento/" that some archives carry. Every entry is checked, name by name along its
// path: an absolute path, an empty name, ".", "..", a drive ("C:"), a name beginning with ':',
// a path of more than 1024 characters or 16 names, a name of more than 255 bytes, a link,
// anything but a regular file or folder, a name that does not decode, two files whose paths
// differ at most in letter case, or more than 10,000 entries make the whole archive refused
// (ErroreAggiornamento), as does an unreadable archive. Folders whose names differ only in
// letter case are one folder, under the spelling its first entry gives it.
QStringList VociPrincipaliArchivio(const QString &archivio);

// The top-level entries of the archive the update folder does not have yet (letter case ignored).
QStringList VociNuoveArchivio(const QString &archivio, const QString &cartellaAggiornamento);

// Unpacks the given top-level entries into the update folder: everything goes first into a
// temporary folder inside it and each entry is renamed into place once complete. Existing
// entries are never overwritten. Nothing is written when the files chosen declare more than
// limiteByte bytes; unpacking stops once more than limiteByte bytes have been written, and an
// entry whose content is not the size it declares is refused. ErroreAggiornamento on failure
// (nothing is left behind).
void ScompattaVoci(const QString &archivio, const QString &cartellaAggiornamento, const QStringList &voci,
                   qint64 limiteByte = LimiteScompattazione);

} // namespace vel
