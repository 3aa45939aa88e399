#pragma once
// Files the program reads from outside the archive (documents and their pictures, the report
// layout, help pages): only regular files, never more than a stated size. A named pipe, a
// device (/dev/zero), a folder or a file above the size is refused at once, before anything
// is read, so no read can block for good or fill the memory.
#include <QByteArray>
#include <QString>

namespace vel {

enum class MotivoRifiuto {
    Nessuno,       // read whole
    Mancante,      // no such file, or no right to open it
    NonRegolare,   // a folder, a named pipe, a device, a socket
    TroppoGrande,  // above the size given
    Illeggibile,   // a read failed half way
};

struct FileLetto {
    MotivoRifiuto motivo = MotivoRifiuto::Nessuno;
    QByteArray dati;   // the whole file when motivo is Nessuno
    QString errore;    // Italian, for the user: which file and why it was not read
    bool ok() const { return motivo == MotivoRifiuto::Nessuno; }
};

// The whole file, when it is a regular file of at most `limite` bytes. A path starting with
// ":" is one of the program's own resources.
FileLetto LeggiFileIngresso(const QString &percorso, qint64 limite);

// Empty when percorso is a regular file that can be opened; otherwise the same Italian
// sentence LeggiFileIngresso gives. For files another library opens by name (settings).
QString ControllaFileIngresso(const QString &percorso);

// A size in words: "12 MB", "800 KB", "512 byte".
QString DimensioneLeggibile(qint64 byte);

} // namespace vel
