/*
 * Handles persistence for the options dialog. SalvaParametro writes any key of the Parametri table
 * inside a transaction. The three switches map a box index to a key, a caption and a global flag,
 * and SalvaOpzione keeps store and global in step. The look-up service part stores a registered
 * pair of callbacks, which are used when present; otherwise it falls back to plain storage and an
 * "off" status.
 */
#include "appearance/Opzioni.h"

#include "archive/Database.h"
#include "appearance/ImpostazioniServizio.h"
#include "startup/Modulo1.h"

namespace vel {

void SalvaParametro(const QString &nome, const QString &valore)
{
    Database &db = dbArchivio();
    // The key is normalised the way the WHERE clause normalises the stored names, so " sfondo" and
    // "SFONDO" name the same row.
    const QString chiave = nome.trimmed().toUpper();
    // The start-up may find the row missing (or written "sfondo " by hand): update what it
    // would read, add the row when there is none.
    Transazione t(db);
    // The UPDATE can change several rows when more than one stored name normalises to the same
    // key; every one of them gets the value.
    const int cambiate = db.esegui(
        QStringLiteral("UPDATE Parametri SET ValoreParam = ? WHERE upper(trim(NomeParam)) = ?"), {valore, chiave},
        Dialetto::SQLite);
    // A new row is written with the normalised key in capitals, not with the name as passed.
    if (cambiate == 0)
        db.esegui(QStringLiteral("INSERT INTO Parametri (NomeParam, ValoreParam) VALUES (?, ?)"), {chiave, valore},
                  Dialetto::SQLite);
    t.conferma();
}

QString ChiaveOpzione(int indice)
{
    switch (indice) {
    case 0: return QStringLiteral("FLAGSFONDO");
    case 1: return QStringLiteral("FLAGMOVLOGO");
    case 2: return QStringLiteral("FLAGRISTAT");
    default: return QString();
    }
}

QString DidascaliaOpzione(int indice)
{
    switch (indice) {
    case 0: return QStringLiteral("All'avvio carica l'ultimo sfondo selezionato");
    case 1: return QStringLiteral("Parti con movimento Logo disattivato");
    case 2: return QStringLiteral("Ricalcola sempre le statistiche");
    default: return QString();
    }
}

namespace {
// Maps a box index to the address of its global flag, or to null for any index other than 0, 1 or
// 2.
bool *globale(int indice)
{
    switch (indice) {
    case 0: return &FlagSfondo;
    case 1: return &FlagMovLogo;
    case 2: return &FlagRistat;
    default: return nullptr;
    }
}
} // namespace

bool ValoreOpzione(int indice)
{
    const bool *g = globale(indice);
    // An out-of-range index reads as false instead of dereferencing null.
    return g && *g;
}

void SalvaOpzione(int indice, bool valore)
{
    bool *g = globale(indice);
    if (!g)
        return;
    // The global changes only after the store call has returned, and both get the same value.
    SalvaParametro(ChiaveOpzione(indice), valore ? QStringLiteral("1") : QStringLiteral("0"));
    *g = valore;
}

} // namespace vel

// ---- the look-up service ----------------------------------------------------------------------

namespace vel {

static AzioniServizio &azioniServizio()
{
    // A function-local static, created on the first call, so registration works whatever the order
    // of start-up.
    static AzioniServizio azioni;
    return azioni;
}

// Replaces both callbacks at once; registering again overwrites the earlier pair.
void registraAzioniServizio(AzioniServizio azioni) { azioniServizio() = std::move(azioni); }

QString SalvaServizioDiRicerca(const ImpostazioniServizio &nuove)
{
    // Once a salva callback is registered, it alone stores and applies the settings. Without one,
    // the settings are only written, and the empty string reports no error.
    if (azioniServizio().salva)
        return azioniServizio().salva(nuove);
    SalvaImpostazioniServizio(nuove);
    return QString();
}

QString StatoServizioDiRicerca()
{
    // With no stato callback registered, the service always reports "Spento.".
    return azioniServizio().stato ? azioniServizio().stato() : QStringLiteral("Spento.");
}

} // namespace vel
