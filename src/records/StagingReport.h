#pragma once
// The first stage of a print: a window's rows copied into the staging table VelmReport, which
// the report engine then reads (MotoreReport.h).
//
// Each column of VelmReport takes the field of the same name of the window's set, so a grid
// of any columns stages what it has: the twelve callbook columns from a search's grid, and
// also the time (from Orario, written "hh.mm.ss") and the entry's own date from the QSO book's
// listing or a grid opened on it. A field the set lacks, or that holds no value, is staged as
// the empty text. The set's current row never moves.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vel {

class Database;
class Recordset;

// Row limits of a print: the results grid and the QSO book.
inline constexpr int LimiteReportGriglia = 50;
inline constexpr int LimiteReportLibro = 100;
// "Non posso eseguire stampe con più di N nominativi"
QString MessaggioLimiteReport(int limite);
// Shown for a window with no rows.
QString MessaggioReportVuoto();

// The columns of VelmReport, in their order.
const QStringList &ColonneVelmReport();

struct EsitoStaging {
    enum Stato { Fatto, Vuoto, OltreLimite };
    Stato stato = Vuoto;
    int righe = 0;
};
// Replaces the contents of VelmReport with the rows of the set (in one transaction). A set
// with no rows, or with more than `limite`, leaves the table as it was.
EsitoStaging RiempiVelmReport(Database &db, const Recordset &rs, int limite);

// What the engine prints: the rows of VelmReport as texts, by column (ColonneVelmReport order),
// in the order they were staged; the title and the moment of the print.
struct DatiReport {
    QStringList colonne;
    QVector<QStringList> righe;
    QString titolo;
    QDateTime stampato;
};
DatiReport LeggiVelmReport(Database &db);

} // namespace vel
