// What every sub-command of velmorin-tool shares: the usage line and the archive opening.
#include "tool/Comandi.h"

#include <QFileInfo>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "platform/FileUscita.h"
#include "platform/Impostazioni.h"

namespace vel::tool {

int Uso(Contesto &ctx, const char *uso, const QString &motivo)
{
    if (!motivo.isEmpty())
        ctx.err << motivo << Qt::endl;
    ctx.err << "uso: velmorin-tool " << uso << Qt::endl;
    return 2;
}

int RifiutaUscita(Contesto &ctx, const QString &uscita, const QStringList &protetti)
{
    const QString rifiuto = ControllaUscita(uscita, protetti);
    if (rifiuto.isEmpty())
        return 0;
    ctx.err << rifiuto << Qt::endl;
    return 2;
}

int ConArchivio(Contesto &ctx, const QString &archivio, const std::function<int(Database &)> &lavoro)
{
    if (!QFileInfo(archivio).isFile()) {
        ctx.err << "L'archivio " << archivio << " non esiste." << Qt::endl;
        return 1;
    }
    try {
        Database db;
        db.apri(archivio, impostazioni::passwordArchivio());
        // an archive of an older version is brought up to date, as the program does on opening
        AggiornaArchivioAperto(db);
        return lavoro(db);
    } catch (const DbError &e) {
        ctx.err << "Errore: " << e.codice() << ' ' << e.descrizione() << Qt::endl;
        return 1;
    }
}

} // namespace vel::tool
