#pragma once
// The callbook's statistics. Each is a stored query of the table QryStat (SQLite's dialect):
// NumSeq below 100 are the main statistics (a description, a number and a percentage of the
// whole archive each), above 99 the particular ones (any table, shown as a grid).
// The windows and velmorin-tool read, run and format them through these functions.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace vel {

class Database;
class ErroreMotore;
class Recordset;

struct QueryStatistica {
    int numSeq = 0;
    QString descrizione;   // DescQry
    QString sql;           // Qry
};

// A main statistic as its row shows it.
struct VoceStatistica {
    QString descrizione;
    QString numero;        // first column of the result
    QString percentuale;   // second column over the archive total, "0.##%"; "-" with an empty archive
    double frazione = -1;  // the same as a fraction (the row's bar); -1 when there is none
    bool vuota() const { return descrizione.isEmpty(); }
};

// The main statistics' figures, kept until the program ends and shown again at the next
// opening (unless FlagRistat asks for a new calculation). Empty, or its first entry without a
// description: not calculated yet.
inline std::vector<VoceStatistica> TabellaStatistiche;

// Called with the text of every stored query just before it runs (tests count them).
inline std::function<void(const QString &sql)> queryStatisticaEseguita;

// The main statistics (NumSeq below 100) and the particular ones (above 99), in NumSeq order.
std::vector<QueryStatistica> StatisticheMain(Database &db);
std::vector<QueryStatistica> StatisticheParticolari(Database &db);

// Number of callbook records.
qint32 ContaNominativi(Database &db);
// "Statistiche su N OM presenti in archivio".
QString TitoloStatistiche(qint64 totale);

// A fraction in the "0.##%" form with the Italian decimal comma: 0.1234 "12,34%", 0.125
// "12,5%", 0.5 "50,%" (the comma stays when no decimal follows).
QString FormatoPercentuale(double frazione);
// A value as a row or a grid shows it: whole numbers plain, others with the decimal comma.
QString TestoValore(const QVariant &valore);
// Message shown when a stored query fails: it names the statistic and gives the engine's error.
QString MessaggioErroreStatistica(const QString &descrizione, const ErroreMotore &e);

struct EsitoStatistiche {
    std::vector<VoceStatistica> voci;   // one per main statistic, in NumSeq order
    QStringList errori;                 // one message per stored query that failed
    bool calcolate = false;             // the stored queries ran (false: taken from the table)
};

// Fills the rows of the main statistics, percentages over totale (ContaNominativi, counted
// afresh at every opening): from their stored queries when ricalcola is true or
// TabellaStatistiche holds nothing for them, otherwise from TabellaStatistiche. rigaPronta(i)
// runs after row i is done, so that a window shows the rows one by one. A query that fails
// leaves its row with the description alone; the others still run, and the table is not kept,
// so the next opening tries again.
EsitoStatistiche CalcolaStatistiche(Database &db, const std::vector<QueryStatistica> &statistiche, qint64 totale,
                                    bool ricalcola,
                                    const std::function<void(int indice, const VoceStatistica &voce)> &rigaPronta = {});

// ---- particular statistics -----------------------------------------------------------------

// What the result of a particular statistic may hold: beyond either bound it keeps its first
// rows (Recordset::troncato) and the user is told (MessaggioLimiteStatistica).
inline constexpr int LimiteRigheStatistica = 100000;
inline constexpr qint64 LimiteByteStatistica = 64 * 1024 * 1024;

// Opens the result of a particular statistic's stored query (read only), within the limits
// above. interrompi, when given, runs every few thousand steps of the engine while the query
// runs; true stops it (DbError ErrAnnullata).
std::unique_ptr<Recordset> ApriStatistica(Database &db, const QString &sql, std::function<bool()> interrompi = {});
// "La statistica "..." supera il limite di 100.000 righe: sono mostrate le prime 100.000." (or the
// limit of its data, with the rows kept).
QString MessaggioLimiteStatistica(const QString &descrizione, const Recordset &rs);

// The rows of a result as text: every field through TestoValore, without moving the recordset.
std::vector<QStringList> RigheStatistica(const Recordset &rs);
QStringList ColonneStatistica(const Recordset &rs);

// The result as CSV for an Italian spreadsheet: UTF-8 with its byte-order mark, fields
// separated by ';', a header of field names, CRLF line ends; a field holding ';', '"', a line
// end or blanks at its ends is quoted, with its quotes doubled.
QByteArray CsvStatistica(const Recordset &rs);

// A bar of the chart: the label (first column) and the value (last numeric column).
struct BarraGrafico {
    QString etichetta;
    double valore = 0;
};
// The chart of a result: its first massimo rows. Empty when the result has no numeric column
// after the first, or no rows.
std::vector<BarraGrafico> DatiGrafico(const Recordset &rs, int massimo = 20);

} // namespace vel
