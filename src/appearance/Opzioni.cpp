#include "appearance/Opzioni.h"

#include "archive/Database.h"
#include "platform/Impostazioni.h"
#include "service/ImpostazioniServizio.h"
#include "service/ServizioInSottofondo.h"
#include "startup/Modulo1.h"

namespace vel {

void SalvaParametro(const QString &nome, const QString &valore)
{
    Database &db = dbArchivio();
    const QString chiave = nome.trimmed().toUpper();
    // The start-up may find the row missing (or written "sfondo " by hand): update what it
    // would read, add the row when there is none.
    Transazione t(db);
    const int cambiate = db.esegui(
        QStringLiteral("UPDATE Parametri SET ValoreParam = ? WHERE upper(trim(NomeParam)) = ?"), {valore, chiave},
        Dialetto::SQLite);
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
    return g && *g;
}

void SalvaOpzione(int indice, bool valore)
{
    bool *g = globale(indice);
    if (!g)
        return;
    SalvaParametro(ChiaveOpzione(indice), valore ? QStringLiteral("1") : QStringLiteral("0"));
    *g = valore;
}

} // namespace vel

// ---- the look-up service ----------------------------------------------------------------------

namespace vel {

QString ApplicaServizioDiRicerca()
{
    const ImpostazioniServizio i = LeggiImpostazioniServizio();
    ServizioInSottofondo &servizio = ServizioDelProgramma();
    if (!i.attivo || !dbArchivio().aperto()) {
        servizio.ferma();
        return QString();
    }
    ConfigurazioneServizio c;
    c.archivio = dbArchivio().percorso();
    c.chiave = impostazioni::passwordArchivio();
    c.porta = i.porta;
    c.credenziali = Credenziali{i.utente, i.password};
    QString errore;
    if (!servizio.avvia(c, &errore))
        return errore;
    return QString();
}

QString SalvaServizioDiRicerca(const ImpostazioniServizio &nuove)
{
    const ImpostazioniServizio prima = LeggiImpostazioniServizio();
    SalvaImpostazioniServizio(nuove);
    if (nuove == prima && ServizioDelProgramma().attivo() == nuove.attivo)
        return QString();
    return ApplicaServizioDiRicerca();
}

QString StatoServizioDiRicerca()
{
    const QString indirizzo = ServizioDelProgramma().indirizzo();
    if (indirizzo.isEmpty())
        return QStringLiteral("Spento.");
    return QStringLiteral("Attivo su %1\nHamQTH (fldigi): %1xml.php").arg(indirizzo);
}

} // namespace vel
