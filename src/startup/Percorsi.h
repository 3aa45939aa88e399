#pragma once
// Where the program finds its files: the archive, the update folder, the report layout and the
// single-instance lock.
//
// The archive is looked for, in order: (a) a path given on the command line or by the setting
// Archivio/Percorso; (b) the user's data folder (~/.local/share/velmorin); (c) beside the program,
// when it is there and the folder is writable (a copy run from its own folder). An archive found
// only beside a program whose folder is read-only (an installed copy) is copied once into the
// data folder and used there, never written in place. With no archive anywhere the program offers
// to create the demo archive in the data folder.
#include <QString>
#include <functional>

namespace vel {

// The user's data folder: $XDG_DATA_HOME/velmorin, usually ~/.local/share/velmorin (no trailing '/').
QString CartellaDatiUtente();
// The read-only data installed with the program (share/velmorin beside bin/), from the program folder.
QString CartellaDatiInstallati(const QString &cartellaProgramma);

// True when the program may create and replace files in the folder (which must exist).
bool CartellaScrivibile(const QString &cartella);
// Test seam: when set, answers CartellaScrivibile in its place (a read-only folder cannot be made
// for a test run by root).
inline std::function<bool(const QString &)> verificaScrittura;

// The archive named on the command line (wins) or by the setting Archivio/Percorso; empty when
// neither names one. A relative path is taken from the current folder (command line) or from the
// home folder (setting); a leading "~/" is the home folder.
QString ArchivioIndicato(const QString &daRigaComando);

enum class OrigineArchivio {
    Indicato,          // (a): used as it is, even when missing (then it cannot be opened)
    CartellaDati,      // (b)
    AccantoAlProgramma,// (c)
    DaCopiare,         // only beside a read-only program: copied to percorso, then used there
    Nessuno,           // nowhere: percorso is where the demo archive would be created
};

struct SceltaArchivio {
    OrigineArchivio origine = OrigineArchivio::Nessuno;
    QString percorso;  // the archive the program opens
    QString copiaDa;   // DaCopiare: the archive beside the program
};

// The choice, without touching any file. nomeArchivio is the archive's file name; a folder where
// only nomeTemporaneo is left (the good copy of a compaction cut short) holds the archive too, as
// the opening puts that copy back.
SceltaArchivio ScegliArchivio(const QString &indicato, const QString &cartellaDati, const QString &cartellaProgramma,
                              const QString &nomeArchivio, const QString &nomeTemporaneo = QString());

// Copies the archive to a (its folder made when missing) under a temporary name renamed into place
// when complete; never overwrites an existing a. False with the reason in errore.
bool CopiaArchivio(const QString &da, const QString &a, QString *errore);

// The update folder, in the archive's order: the setting Aggiornamento/Percorso; nomeCartella in the
// data folder when it exists; beside the program when it exists and is writable; else the data
// folder's (made by the caller when wanted).
QString ScegliCartellaAggiornamento(const QString &cartellaDati, const QString &cartellaProgramma,
                                    const QString &nomeCartella);

// The report layout to read: the user's copy in the data folder, else the one beside the program,
// else the installed one; when none exists, the one beside the program (so the message names it).
QString ScegliLayoutReport(const QString &cartellaDati, const QString &cartellaProgramma, const QString &nomeFile);

} // namespace vel
