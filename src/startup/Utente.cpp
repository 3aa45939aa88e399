/*
 * Reads, replaces and clears the operator's row of Utente, and opens the operator's callbook
 * record with the callsign bound as a query parameter. Two smaller helpers turn the typed answer
 * into a callsign and give the fixed registration text.
 */
#include "startup/Utente.h"

#include "archive/Database.h"
#include "archive/Recordset.h"
#include "startup/Modulo1.h"

namespace vel {

QueryParametrica QueryUtente(const QString &nominativo)
{
    return {QStringLiteral("SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, "
                           "VELMORIN.CAP, VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, "
                           "VELMORIN.QRA, VELMORIN.BBS, VELMORIN.EMAIL From VELMORIN WHERE (VELMORIN.NOMINATIVO = ?);"),
            {nominativo}};
}

QString LeggiUtente(Database &db)
{
    auto rs = db.apriRecordset(QStringLiteral("SELECT Utente.NOMINATIVO FROM Utente;"));
    // Checked before moveFirst, so an empty Utente table gives an empty callsign.
    if (rs->eof())
        return QString();
    rs->moveFirst();
    return rs->text(0).trimmed();
}

void RegistraNominativoUtente(Database &db, const QString &nominativo)
{
    // conferma is reached only after both the delete and the insert have returned.
    Transazione t(db);
    // A registration replaces whatever an interrupted one may have left.
    db.esegui(QStringLiteral("DELETE * FROM Utente;"));
    db.esegui(QStringLiteral("INSERT INTO Utente ( NOMINATIVO ) VALUES ( ? );"), {nominativo});
    t.conferma();
}

void CancellaUtente(Database &db) { db.esegui(QStringLiteral("DELETE * FROM Utente;")); }

std::shared_ptr<Recordset> ApriRecordUtente(Database &db, const QString &nominativo)
{
    const QueryParametrica q = QueryUtente(nominativo);
    return db.apriRecordset(q.sql, q.parametri);
}

QString NominativoRisposto(const QString &risposta)
{
    // The cancel marker is compared before trimming, so only the exact marker counts as a refusal.
    // A blank answer also gives an empty callsign.
    if (risposta == AnnullaRichiesta)
        return QString();
    return risposta.trimmed();
}

QString MessaggioRegistrazioneObbligatoria()
{
    // '\r' separates the lines of the message.
    return QStringLiteral("Per l'utilizzo di questo software ") + QLatin1Char('\r')
        + QStringLiteral("è necessario registrarsi come ") + QLatin1Char('\r') + QStringLiteral("utente utilizzatore!");
}

} // namespace vel
