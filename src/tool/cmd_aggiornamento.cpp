// Monthly update from the command line: writing an update folder from a CSV list, and
// importing an update folder into an archive without the window.
#include <QDir>
#include <QFileInfo>

#include "platform/Impostazioni.h"
#include "archive/Database.h"
#include "startup/Modulo1.h"
#include "tool/Comandi.h"
#include "update/ScriviAggiornamento.h"
#include "update/modAggio.h"

namespace vel::tool {
namespace {

// Takes exactly three arguments: the CSV list, the month as MMAA and the destination folder.
int creaAggiornamento(Contesto &ctx)
{
    if (ctx.argomenti.size() != 3) {
        ctx.err << "uso: velmorin-tool crea-aggiornamento CSV MMAA CARTELLA" << Qt::endl;
        return 2;
    }
    const QString csv = ctx.argomenti.at(0);
    const QString mese = ctx.argomenti.at(1);
    const QString cartella = ctx.argomenti.at(2);
    // Both tests are needed: the text must be exactly four characters and must also be a valid
    // MMAA date, so "0501" passes and "501" is refused.
    if (mese.size() != 4 || !DataDaMMAA(mese).isValid()) {
        ctx.err << "Mese non valido: " << mese << " (atteso MMAA, per esempio 0501)." << Qt::endl;
        return 2;
    }
    // the two files of the folder are never the list they are made from
    for (const QString &uscita : QStringList{QStringLiteral("velm") + mese + QStringLiteral(".dbf"), QStringLiteral("modem.dbf")})
        if (const int rifiuto = RifiutaUscita(ctx, QDir(cartella).filePath(uscita), {csv}))
            return rifiuto;
    try {
        QStringList avvisi;
        // Warnings do not stop the update: they go to standard error and the status is still 0.
        CreaAggiornamento(csv, mese, cartella, ChiaviAggiornamento::daImpostazioni(), &avvisi);
        for (const QString &a : avvisi)
            ctx.err << a << Qt::endl;
        ctx.out << "Scritti " << cartella << "/velm" << mese << ".dbf e " << cartella << "/modem.dbf" << Qt::endl;
        return 0;
    } catch (const ErroreAggiornamento &e) {
        ctx.err << e.messaggio() << Qt::endl;
        return 1;
    }
}

// Every failure goes through fallito, which prints TestoAggiornamentoFallito before the reason and
// gives status 1, even for a missing archive.
int importa(Contesto &ctx)
{
    if (ctx.argomenti.size() != 2) {
        ctx.err << "uso: velmorin-tool importa ARCHIVIO CARTELLA" << Qt::endl;
        return 2;
    }
    const QString archivio = ctx.argomenti.at(0);
    const QString cartella = ctx.argomenti.at(1);
    const auto fallito = [&](const QString &motivo) {
        ctx.err << TestoAggiornamentoFallito << Qt::endl << motivo << Qt::endl;
        return 1;
    };
    if (!QFileInfo(archivio).isFile())
        return fallito(QStringLiteral("L'archivio %1 non esiste.").arg(archivio));
    try {
        const ChiaviAggiornamento chiavi = ChiaviAggiornamento::daImpostazioni();
        // Opens the shared archive object returned by dbArchivio() rather than a local Database.
        dbArchivio().apri(archivio, impostazioni::passwordArchivio());
        VistaAggiornamento senzaFinestra;
        const EsitoAggiornamento esito = ApplicaAggiornamento(cartella, senzaFinestra, chiavi);
        // The archive is closed before the result is checked, so it is closed whether the update
        // succeeded or was refused.
        dbArchivio().chiudi();
        if (!esito.riuscito)
            return fallito(esito.motivo);
        // The three counts come straight from the update's result.
        ctx.out << "Aggiornati: " << esito.aggiornati << Qt::endl
                << "Inseriti: " << esito.inseriti << Qt::endl
                << "Eliminati: " << esito.eliminati << Qt::endl;
        return 0;
    } catch (const ErroreAggiornamento &e) {
        return fallito(e.messaggio());
    } catch (const DbError &e) {
        return fallito(QStringLiteral("Errore: %1 %2").arg(e.codice()).arg(e.descrizione()));
    }
}

const RegistraComando registraCrea("crea-aggiornamento", "crea-aggiornamento CSV MMAA CARTELLA", creaAggiornamento);
const RegistraComando registraImporta("importa", "importa ARCHIVIO CARTELLA", importa);

} // namespace
} // namespace vel::tool
