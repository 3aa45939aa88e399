/*
 * Implements the rules of the record detail window that need no window: the table of the twelve
 * bound boxes, the postcode look-up in VELMORIN, coordinates and bearing between two locators,
 * reading the operator's own record from rsUtente, and the checks and messages around saving and
 * deleting. The functions do not depend on each other's state and can be called in any order. A
 * blank callsign gives the same sentence, NominativoObbligatorio, whether ControllaCampo catches
 * it before the write or the archive refuses it.
 */
#include "records/Dettaglio.h"

#include <QRegularExpression>

#include "archive/Database.h"
#include "archive/Recordset.h"
#include "geo/Geo.h"
#include "startup/Modulo1.h"

namespace vel {

const std::array<CampoDettaglio, NumeroCampiDettaglio> &CampiDettaglio()
{
    // The entries are in IndiceCampo order, COGNOME at 0 through EMAIL at 11, and ControllaCampo
    // reads a field's name by that index. The last number is the tab order, so the callsign, at
    // index 2, is first in tab order and PRECEDENTE second.
    static const std::array<CampoDettaglio, NumeroCampiDettaglio> campi = {{
        {"COGNOME", "COGNOME:", 50, 2},
        {"NOME", "NOME:", 50, 3},
        {"NOMINATIVO", "NOMINATIVO:", 6, 0},
        {"INDIRIZZO", "INDIRIZZO .:", 100, 4},
        {"CAP", "CAP .:", 5, 5},
        {"CITTA", "CITTA' .:", 50, 6},
        {"PR", "PROVINCIA .:", 2, 7},
        {"PRECEDENTE", "PREC./INFO", 6, 1},
        {"TEL", "TELEFONO .:", 30, 8},
        {"QRA", "LOCATOR :", 6, 9},
        {"BBS", "BBS:", 6, 14},
        {"EMAIL", "E-MAIL:", 50, 15},
    }};
    return campi;
}

EsitoCap CercaCap(Database &db, const QString &cap, const QString &citta, const QString &pr, const QString &qra)
{
    EsitoCap e;
    // The length is counted on the text as given, not trimmed.
    if (cap.size() != 5)
        return e;
    const bool vuoti[] = {citta.trimmed().isEmpty(), pr.trimmed().isEmpty(), qra.trimmed().isEmpty()};
    // With town, province and locator all filled there is nothing to complete; eseguita stays
    // false, so the caller leaves the boxes as they are.
    if (!vuoti[0] && !vuoti[1] && !vuoti[2])
        return e;
    // From here on the rule applies: even with no matching record the result comes back with
    // eseguita true and three empty strings.
    e.eseguita = true;
    // the oldest record with that postcode, as its own index gave it before the postcodes were
    // indexed with their towns
    auto rs = db.apriRecordset(
        QStringLiteral("SELECT VELMORIN.CITTA, VELMORIN.PR, VELMORIN.QRA From VELMORIN WHERE CAP = ? ORDER BY VELMORIN.rowid;"),
        {cap}, Dialetto::SQLite);
    if (rs->eof())
        return e;   // all three emptied
    // Blankness is tested on the trimmed text, but a filled value is returned as typed. For
    // example, with the town and locator blank and the province "RM", the town and locator come
    // from the record and the province stays "RM".
    e.citta = vuoti[0] ? rs->text(0) : citta;
    e.pr = vuoti[1] ? rs->text(1) : pr;
    e.qra = vuoti[2] ? rs->text(2) : qra;
    return e;
}

Coordinate MostraCoordinate(const QString &locatorOperatore, const QString &locatorRecord)
{
    Coordinate c;
    // The record's locator is checked first; without a valid one every field stays empty and modo
    // stays 1.
    const QString b = locatorRecord.trimmed().toUpper();
    if (!LocatorValido(b))
        return c;
    const QString a = locatorOperatore.trimmed().toUpper();
    if (!LocatorValido(a)) {
        // No bearing without the operator's own locator; the record's point is still shown.
        c.latitudine = FormattaGradi(CalcolaLatitudine(b), GradiLatitudine);
        c.longitudine = FormattaGradi(CalcolaLongitudine(b), GradiLongitudine);
        return c;
    }
    // latA and lonA receive the operator's own point, which is not kept; only the record's
    // coordinates, the distance and the bearing go into the result.
    QString latA, lonA;
    CalcolaDistanza(a, b, latA, lonA, c.latitudine, c.longitudine, c.distanza, c.bearing);
    c.bearingIntero = GradiInteri(c.bearing);
    // Mode 3 is returned only on this path, where both locators are valid.
    c.modo = 3;
    return c;
}

namespace {

// A field of the operator's record: the current row, or the first when the set is past its end.
QString campoOperatore(const QString &campo)
{
    // Holding a copy of the shared pointer keeps the set alive for this read even if rsUtente is
    // replaced meanwhile.
    const std::shared_ptr<Recordset> rs = rsUtente;
    if (!rs || !rs->isOpen())
        return QString();
    try {
        const int n = rs->recordCount();
        const int i = rs->fieldIndex(campo);
        if (n == 0 || i < 0)
            return QString();
        // The value is read by row index, so the set's current position does not move.
        const int pos = rs->absolutePosition();
        return rs->valoreInRiga(pos >= 0 ? pos : 0, i).toString();
    } catch (const DbError &) {
        return QString();
    }
}

} // namespace

QString NominativoOperatore() { return campoOperatore(QStringLiteral("NOMINATIVO")); }

QString LocatorOperatore() { return campoOperatore(QStringLiteral("QRA")); }

bool OperatoreProtetto(const QString &nominativo)
{
    const QString operatore = NominativoOperatore();
    // With no operator callsign nothing is protected. The comparison is trimmed and
    // case-insensitive, so " iz0abc" matches "IZ0ABC".
    return !operatore.isEmpty() && nominativo.trimmed().compare(operatore.trimmed(), Qt::CaseInsensitive) == 0;
}

QString MessaggioEliminaOperatore()
{
    return QStringLiteral("Impossibile ELIMINARE l'utente utilizzatore.") + QLatin1Char('\r')
        + QStringLiteral("Prima è necessario modificarlo!");
}

bool VerificaDati(const QStringList &testi)
{
    // Only the callsign box is skipped; any other non-blank box is enough. An empty list gives
    // false.
    for (int i = 0; i < testi.size(); ++i)
        if (i != CampoNominativo && !testi.at(i).trimmed().isEmpty())
            return true;
    return false;
}

int PrimoCampoVuoto(const QStringList &testi)
{
    // Unlike VerificaDati, the callsign box counts here too.
    for (int i = 0; i < testi.size(); ++i)
        if (testi.at(i).trimmed().isEmpty())
            return i;
    return -1;
}

bool ErroreDuplicato(const DbError &e) { return e.codice() == ErrDuplicato; }

namespace {
const QString NominativoObbligatorio = QStringLiteral("Il NOMINATIVO è obbligatorio: il record non è stato salvato.");
}

QString MessaggioSalvataggio(const DbError &e)
{
    if (ErroreDuplicato(e))
        return QStringLiteral("OM già presente in archivio!");
    // the archive's own guard against a blank callsign
    if (e.descrizione().contains(QLatin1String("NOMINATIVO vuoto")))
        return NominativoObbligatorio;
    return QStringLiteral("Il record non è stato salvato: l'archivio non lo ha accettato.") + QLatin1Char('\r')
        + QStringLiteral("Dettagli: errore %1, %2").arg(e.codice()).arg(e.descrizione());
}

bool LocatorAccettabile(const QString &locator)
{
    // Upper-casing comes first, so "jn61fv" is accepted. The subsquare needs both letters, so
    // "JN61F" is refused.
    static const QRegularExpression valido(QStringLiteral("^[A-R]{2}([0-9]{2}([A-X]{2})?)?$"));
    const QString l = locator.trimmed().toUpper();
    return l.isEmpty() || valido.match(l).hasMatch();
}

QString ControllaCampo(int indice, const QString &testo, int lunghezza)
{
    // The checks run in this order: blank callsign, then locator, then length. The first failing
    // one gives the message.
    if (indice == CampoNominativo && testo.trimmed().isEmpty())
        return NominativoObbligatorio;
    if (indice == CampoQra && !LocatorAccettabile(testo))
        return QStringLiteral("Il LOCATOR %1 non è valido: scrivere un locator Maidenhead (per esempio JN61FV).")
            .arg(testo.trimmed());
    // The length limit counts the untrimmed text, and indice must be 0 to 11 to read the field's
    // name. For example, the province "ROM" exceeds PR's 2 characters.
    if (lunghezza > 0 && testo.size() > lunghezza)
        return QStringLiteral("Il campo %1 ammette al massimo %2 caratteri: il record non è stato salvato.")
            .arg(QString::fromLatin1(CampiDettaglio()[indice].campo))
            .arg(lunghezza);
    return QString();
}

QString DomandaSovrascrivi(const QString &nominativo)
{
    return QStringLiteral("Il record %1 è stato modificato da un'altra finestra dopo che questa lo ha letto.")
               .arg(nominativo)
        + QLatin1Char('\r') + QStringLiteral("Sostituire i dati salvati con quelli di questa finestra?");
}

QString MessaggioEliminatoAltrove(const QString &nominativo)
{
    return QStringLiteral("Il record %1 è stato eliminato da un'altra finestra.").arg(nominativo) + QLatin1Char('\r')
        + QStringLiteral("Le modifiche non salvate di questa finestra vanno perse.");
}

} // namespace vel
