/*
 * Reads the stored statistics from QryStat, runs each one only after checking that it only reads,
 * and turns the results into display texts, percentages, CSV and chart bars. The main statistics
 * (NumSeq below 100) give one row each and are cached in TabellaStatistiche until a recalculation
 * or an error. The particular ones (NumSeq above 99) open as limited recordsets, which
 * RigheStatistica, CsvStatistica and DatiGrafico then read.
 */
#include "stats/Statistiche.h"

#include <QRegularExpression>
#include <cmath>

#include <sqlcipher/sqlite3.h>

#include "archive/Database.h"
#include "archive/Recordset.h"
#include "platform/Errore.h"
#include "platform/Formato.h"

namespace vel {
namespace {

std::vector<QueryStatistica> leggiStatistiche(Database &db, const QString &condizione)
{
    std::vector<QueryStatistica> elenco;
    // condizione is pasted into the SQL as written; only the two fixed conditions below are passed
    // in.
    Statement st = db.prepara(QStringLiteral("SELECT NumSeq, DescQry, Qry FROM QryStat WHERE ") + condizione
                              + QStringLiteral(" ORDER BY NumSeq"));
    while (st.passo())
        elenco.push_back({static_cast<int>(st.intero(0)), st.colonna(1).toString(), st.colonna(2).toString()});
    return elenco;
}

// A stored query is a SELECT that only reads: anything else (an edited QryStat holding a DELETE,
// a BEGIN that would leave every later change uncommitted, a PRAGMA) is refused before it runs,
// so that looking at a statistic never changes the archive.
Statement preparaStatistica(Database &db, const QString &sql)
{
    static const QRegularExpression interrogazione(
        QStringLiteral("^\\s*(?:(?:--[^\\n]*(?:\\n|$)|/\\*.*?\\*/)\\s*)*[(\\s]*(?:SELECT|WITH|VALUES)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto rifiuta = [&sql] {
        return DbError(ErrNonAggiornabile,
                       QStringLiteral("la query non è una semplice lettura e non viene eseguita: %1").arg(sql.simplified()));
    };
    // The pattern is checked against the text converted to the SQLite dialect, which is the text
    // that prepare receives.
    const QString testo = Database::inSqlite(sql, Dialetto::SQLite);
    // checked before preparing: some PRAGMAs take effect while they are prepared
    if (!interrogazione.match(testo).hasMatch())
        throw rifiuta();
    Statement st = db.prepara(testo);
    // This catches what the pattern lets through: "WITH x AS (...) DELETE ..." starts like a query
    // but is not read-only. A statement with no result columns is also refused.
    if (!sqlite3_stmt_readonly(st.handle()) || st.colonne() == 0)
        throw rifiuta();
    return st;
}

bool numerico(const QVariant &v)
{
    // Only stored numeric types count; a text such as "12" does not.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The figures of one main statistic from the first row of its query: number = first column,
// percentage = second column over the total (the first when there is no second).
VoceStatistica voceDaRisultato(const QString &descrizione, Statement &st, qint64 totale)
{
    VoceStatistica voce;
    voce.descrizione = descrizione;
    voce.numero = TestoValore(st.colonna(0));
    const QVariant parte = st.colonna(st.colonne() > 1 ? 1 : 0);
    // A null part leaves both percentage fields at their defaults, and a zero total shows "-"
    // instead of dividing.
    if (parte.isNull())
        return voce;
    if (totale == 0) {
        voce.percentuale = QStringLiteral("-");
        return voce;
    }
    // For example, a second column of 30 over a total of 600 gives 0.05.
    voce.frazione = parte.toDouble() / static_cast<double>(totale);
    voce.percentuale = FormatoPercentuale(voce.frazione);
    return voce;
}

} // namespace

std::vector<QueryStatistica> StatisticheMain(Database &db) { return leggiStatistiche(db, QStringLiteral("NumSeq < 100")); }

std::vector<QueryStatistica> StatisticheParticolari(Database &db)
{
    return leggiStatistiche(db, QStringLiteral("NumSeq > 99"));
}

qint32 ContaNominativi(Database &db)
{
    const QVariant n = db.valore(QStringLiteral("SELECT Count(VELMORIN.NOMINATIVO) AS ConteggioDiNOMINATIVO FROM VELMORIN;"));
    return n.isValid() ? static_cast<qint32>(n.toLongLong()) : 0;
}

QString TitoloStatistiche(qint64 totale)
{
    return QStringLiteral("Statistiche su %1 OM presenti in archivio").arg(totale);
}

QString FormatoPercentuale(double frazione)
{
    if (!std::isfinite(frazione))
        return QStringLiteral("-");
    // hundredths of a percent, rounded half away from zero
    const long long centesimi = std::llround(std::fabs(frazione) * 10000.0);
    QString testo = QString::number(centesimi / 100);
    // The sign is added only when something nonzero is left after rounding, so -0.00001 shows no
    // "-".
    if (frazione < 0 && centesimi != 0)
        testo.prepend(QLatin1Char('-'));
    testo += localeItaliano().decimalPoint();
    const long long decimali = centesimi % 100;
    if (decimali != 0) {
        QString cifre = QStringLiteral("%1").arg(decimali, 2, 10, QLatin1Char('0'));
        if (cifre.endsWith(QLatin1Char('0')))
            cifre.chop(1);
        testo += cifre;
    }
    return testo + QLatin1Char('%');
}

QString TestoValore(const QVariant &valore)
{
    if (valore.isNull())
        return QString();
    if (valore.typeId() == QMetaType::Double) {
        const double d = valore.toDouble();
        // Whole doubles below 1e15 print without decimals, so 3.0 gives "3". Other doubles use 15
        // significant digits with the Italian decimal point, so 2.5 gives "2,5".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<long long>(d));
        QString testo = QString::number(d, 'g', 15);
        testo.replace(QLatin1Char('.'), localeItaliano().decimalPoint());
        return testo;
    }
    return valore.toString();
}

QString MessaggioErroreStatistica(const QString &descrizione, const ErroreMotore &e)
{
    return QStringLiteral("Impossibile calcolare la statistica \"%1\".\rErrore: %2 %3")
        .arg(descrizione)
        .arg(e.codice())
        .arg(e.descrizione());
}

EsitoStatistiche CalcolaStatistiche(Database &db, const std::vector<QueryStatistica> &statistiche, qint64 totale,
                                    bool ricalcola, const std::function<void(int, const VoceStatistica &)> &rigaPronta)
{
    EsitoStatistiche esito;
    if (ricalcola)
        TabellaStatistiche.clear();
    // The cache is reused only when it holds rows, its first row is filled, and its size equals
    // the number of statistics asked for. ricalcola empties it first, which forces the queries to
    // run.
    const bool inTabella = !TabellaStatistiche.empty() && !TabellaStatistiche.front().vuota()
        && TabellaStatistiche.size() == statistiche.size();
    if (inTabella) {
        esito.voci = TabellaStatistiche;
        // The cached path still reports each row through rigaPronta, so callers fill their display
        // the same way in both cases; calcolate stays false.
        if (rigaPronta)
            for (size_t i = 0; i < esito.voci.size(); ++i)
                rigaPronta(static_cast<int>(i), esito.voci[i]);
        return esito;
    }
    esito.calcolate = true;
    esito.voci.resize(statistiche.size());
    for (size_t i = 0; i < statistiche.size(); ++i) {
        const QueryStatistica &s = statistiche[i];
        VoceStatistica &voce = esito.voci[i];
        try {
            // The hook sees each query before it is checked, including queries that are then
            // refused.
            if (queryStatisticaEseguita)
                queryStatisticaEseguita(s.sql);
            Statement st = preparaStatistica(db, s.sql);
            // a query that gives no row leaves its row blank
            if (st.passo())
                voce = voceDaRisultato(s.descrizione, st, totale);
        } catch (const ErroreMotore &e) {
            voce = VoceStatistica{};
            voce.descrizione = s.descrizione;
            esito.errori << MessaggioErroreStatistica(s.descrizione, e);
        }
        if (rigaPronta)
            rigaPronta(static_cast<int>(i), voce);
    }
    // The cache is kept only after a run with no errors; after any error it is emptied, so the
    // next call runs every query again.
    if (esito.errori.isEmpty())
        TabellaStatistiche = esito.voci;
    else
        TabellaStatistiche.clear();
    return esito;
}

// ---- particular statistics -----------------------------------------------------------------

std::unique_ptr<Recordset> ApriStatistica(Database &db, const QString &sql, std::function<bool()> interrompi)
{
    if (queryStatisticaEseguita)
        queryStatisticaEseguita(sql);
    // Only the checks matter here: the prepared statement is dropped, and apriRecordset prepares
    // the query again.
    preparaStatistica(db, sql);
    if (!interrompi)
        return db.apriRecordset(sql, {}, Dialetto::SQLite, {LimiteRigheStatistica, LimiteByteStatistica});
    // Controllo is built before the callback is installed, so its destructor clears the callback
    // on every exit, including an exception from apriRecordset.
    struct Controllo {
        Database &db;
        ~Controllo() { db.impostaControllo({}); }
    } controllo{db};
    db.impostaControllo(std::move(interrompi));
    return db.apriRecordset(sql, {}, Dialetto::SQLite, {LimiteRigheStatistica, LimiteByteStatistica});
}

QString MessaggioLimiteStatistica(const QString &descrizione, const Recordset &rs)
{
    const QLocale &l = localeItaliano();
    // Reaching the row limit gives the row message; any other call is reported as the byte limit,
    // shown in whole megabytes.
    if (rs.recordCount() >= LimiteRigheStatistica)
        return QStringLiteral("La statistica \"%1\" supera il limite di %2 righe: sono mostrate le prime %2.")
            .arg(descrizione, l.toString(LimiteRigheStatistica));
    return QStringLiteral("La statistica \"%1\" supera il limite di %2 MB di dati: sono mostrate le prime %3 righe.")
        .arg(descrizione, l.toString(LimiteByteStatistica / (1024 * 1024)), l.toString(rs.recordCount()));
}

QStringList ColonneStatistica(const Recordset &rs)
{
    QStringList colonne;
    for (int c = 0; c < rs.fieldCount(); ++c)
        colonne << rs.fieldName(c);
    return colonne;
}

std::vector<QStringList> RigheStatistica(const Recordset &rs)
{
    std::vector<QStringList> righe;
    const int n = rs.recordCount();
    righe.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        QStringList riga;
        // Each cell goes through TestoValore, so nulls become empty text and doubles use the
        // Italian format.
        for (int c = 0; c < rs.fieldCount(); ++c)
            riga << TestoValore(rs.valoreInRiga(r, c));
        righe.push_back(riga);
    }
    return righe;
}

QByteArray CsvStatistica(const Recordset &rs)
{
    const auto campo = [](const QString &testo) -> QString {
        // Quotes a field that holds ';', '"', a line break, or leading or trailing whitespace, and
        // doubles any inner quotes, so a"b becomes "a""b".
        const bool virgolette = testo.contains(QLatin1Char(';')) || testo.contains(QLatin1Char('"'))
            || testo.contains(QLatin1Char('\n')) || testo.contains(QLatin1Char('\r'))
            || (!testo.isEmpty() && (testo.front().isSpace() || testo.back().isSpace()));
        if (!virgolette)
            return testo;
        return QLatin1Char('"') + QString(testo).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    const auto riga = [&campo](const QStringList &valori) -> QString {
        QStringList campi;
        for (const QString &v : valori)
            campi << campo(v);
        // Fields are separated by semicolons and lines end in CRLF; the first line holds the
        // column names.
        return campi.join(QLatin1Char(';')) + QLatin1String("\r\n");
    };
    QString testo = riga(ColonneStatistica(rs));
    for (const QStringList &r : RigheStatistica(rs))
        testo += riga(r);
    return QByteArray("\xEF\xBB\xBF") + testo.toUtf8();
}

std::vector<BarraGrafico> DatiGrafico(const Recordset &rs, int massimo)
{
    const int righe = std::min(rs.recordCount(), massimo);
    // the last column, after the first, whose values are all numbers
    int colonnaValore = -1;
    // Column 0 holds the labels and is never used for values; scanning down from the last column
    // picks the rightmost all-numeric column.
    for (int c = rs.fieldCount() - 1; c >= 1 && colonnaValore < 0; --c) {
        bool tutti = true, qualcuno = false;
        for (int r = 0; r < righe && tutti; ++r) {
            const QVariant v = rs.valoreInRiga(r, c);
            // Nulls are skipped, but a column that holds only nulls leaves qualcuno false and is
            // not chosen.
            if (v.isNull())
                continue;
            qualcuno = true;
            tutti = numerico(v);
        }
        if (tutti && qualcuno)
            colonnaValore = c;
    }
    std::vector<BarraGrafico> barre;
    if (colonnaValore < 0)
        return barre;
    for (int r = 0; r < righe; ++r)
        barre.push_back({TestoValore(rs.valoreInRiga(r, 0)), rs.valoreInRiga(r, colonnaValore).toDouble()});
    return barre;
}

} // namespace vel
