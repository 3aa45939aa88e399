#pragma once
// The program's command line: velmorin [--archivio PERCORSO] [--help] [--version].
#include <QString>
#include <QStringList>

namespace vel {

struct RigaComando {
    bool aiuto = false;     // --help, -h
    bool versione = false;  // --version, -v
    QString archivio;       // --archivio PERCORSO or --archivio=PERCORSO
    QString errore;         // not empty: the arguments are wrong (what is wrong)
    QStringList altri;      // arguments that are not ours (the window system's own options, or mistakes)
};

// Reads the arguments (without the program's name). "--" ends the options.
RigaComando LeggiRigaComando(const QStringList &argomenti);

// "velmorin 1.0.0"
QString TestoVersione();

// The help text: usage, options, and where the archive, the update folder, the report layout and
// the settings are looked for, with the paths of this user and this program folder.
QString TestoAiuto(const QString &cartellaProgramma, const QString &fileLayout);

} // namespace vel
