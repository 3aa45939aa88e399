#pragma once
// Unpacking of the monthly update archive found beside the program.
#include <QString>
#include <QStringList>

namespace vel {

// Offered at start-up by the main window's load: when the update folder exists and an update
// archive (Aggiornamento.exe, a self-extracting zip, or Aggiornamento.zip) lies in the program
// folder with a month folder the update folder lacks, the user is told and the new month
// folders are unpacked. Nothing happens without the folder or the archive.
void ScompattaAggiornamento();

// The update archive in the program folder (names in any letter case), "" when none.
QString TrovaArchivioAggiornamento(const QString &cartellaProgramma);

// Top-level entries of the archive (the month folders), after dropping a leading
// "Aggiornamento/" that some archives carry. Every entry is checked: an absolute path, a
// ".." component, a link or anything but a regular file or folder makes the whole archive
// refused (ErroreAggiornamento), as does an unreadable archive.
QStringList VociPrincipaliArchivio(const QString &archivio);

// The top-level entries of the archive the update folder does not have yet (letter case ignored).
QStringList VociNuoveArchivio(const QString &archivio, const QString &cartellaAggiornamento);

// Unpacks the given top-level entries into the update folder: everything goes first into a
// temporary folder inside it and each entry is renamed into place once complete. Existing
// entries are never overwritten. ErroreAggiornamento on failure (nothing is left behind).
void ScompattaVoci(const QString &archivio, const QString &cartellaAggiornamento, const QStringList &voci);

} // namespace vel
