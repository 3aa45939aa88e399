/*
 * Copies a recordset's rows into the staging table VelmReport and reads them back as text for the
 * report engine. RiempiVelmReport checks the row count against the limit, matches each column of
 * ColonneVelmReport to a field of the set by name, then empties the table and inserts every row
 * with bound values under one Transazione. LeggiVelmReport selects the same column list, so
 * staging has to run first for the read to return the current window's rows.
 */
#include "records/StagingReport.h"

#include "archive/Database.h"
#include "archive/Recordset.h"

namespace vel {

QString MessaggioLimiteReport(int limite)
{
    return QStringLiteral("Non posso eseguire stampe con più di %1 nominativi").arg(limite);
}

QString MessaggioReportVuoto() { return QStringLiteral("Non ci sono nominativi da stampare."); }

const QStringList &ColonneVelmReport()
{
    static const QStringList c = {
        QStringLiteral("NOMINATIVO"), QStringLiteral("Data"),     QStringLiteral("Ora"),  QStringLiteral("COGNOME"),
        QStringLiteral("NOME"),       QStringLiteral("INDIRIZZO"), QStringLiteral("CAP"), QStringLiteral("CITTA"),
        QStringLiteral("PR"),         QStringLiteral("PRECEDENTE"), QStringLiteral("TEL"), QStringLiteral("QRA"),
        QStringLiteral("BBS"),        QStringLiteral("EMAIL")};
    return c;
}

EsitoStaging RiempiVelmReport(Database &db, const Recordset &rs, int limite)
{
    EsitoStaging esito;
    // Both early returns come before the transaction, so VelmReport keeps its earlier rows; righe
    // is filled either way so the caller can tell the count.
    esito.righe = rs.recordCount();
    if (esito.righe == 0) {
        esito.stato = EsitoStaging::Vuoto;
        return esito;
    }
    // Equal to the limit still passes: with limite 50, a set of 50 rows is staged and one of 51 is
    // refused.
    if (esito.righe > limite) {
        esito.stato = EsitoStaging::OltreLimite;
        return esito;
    }
    // The set's field for each staged column, by name (-1: the set has none). The time of a
    // QSO book's listing is its field Orario; a set of the book's table has it as Ora.
    const QStringList &colonne = ColonneVelmReport();
    QVector<int> campi;
    for (const QString &c : colonne) {
        int indice = -1;
        // Orario is looked up first and wins when present; otherwise the lookup falls back to a
        // field named Ora.
        if (c == QLatin1String("Ora"))
            indice = rs.fieldIndex(QStringLiteral("Orario"));
        campi << (indice >= 0 ? indice : rs.fieldIndex(c));
    }
    QStringList segnaposti;
    for (qsizetype i = 0; i < colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString inserisci = QStringLiteral("INSERT INTO VelmReport (%1) VALUES (%2)")
                                  .arg(colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")));
    Transazione t(db);
    db.esegui(QStringLiteral("DELETE FROM VelmReport"), {}, Dialetto::SQLite);
    for (int riga = 0; riga < esito.righe; ++riga) {
        QVariantList valori;
        for (qsizetype k = 0; k < colonne.size(); ++k) {
            const int campo = campi.at(k);
            if (campo < 0) {   // a column the set does not have stays unset
                valori << QVariant();
                continue;
            }
            const QVariant v = rs.valoreInRiga(riga, campo);
            // A null field is stored as empty text, not as a null, so only columns the set lacks
            // stay unset.
            QString testo = v.isNull() ? QStringLiteral("") : v.toString();
            // Times are staged with dots: 14:05:30 becomes 14.05.30.
            if (colonne.at(k) == QLatin1String("Ora"))
                testo.replace(QLatin1Char(':'), QLatin1Char('.'));
            valori << testo;
        }
        db.esegui(inserisci, valori, Dialetto::SQLite);
    }
    t.conferma();
    esito.stato = EsitoStaging::Fatto;
    return esito;
}

DatiReport LeggiVelmReport(Database &db)
{
    DatiReport d;
    d.colonne = ColonneVelmReport();
    QStringList lista;
    for (const QString &c : d.colonne)
        lista << QStringLiteral("ifnull(%1, '')").arg(c);
    Statement st = db.prepara(QStringLiteral("SELECT %1 FROM VelmReport ORDER BY %2")
                                  .arg(lista.join(QStringLiteral(", ")), ColonnaChiave));
    while (st.passo()) {
        QStringList riga;
        for (int i = 0; i < st.colonne(); ++i)
            riga << st.colonna(i).toString();
        d.righe.append(riga);
    }
    return d;
}

} // namespace vel
