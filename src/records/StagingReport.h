#pragma once
// The first stage of a print: a window's rows copied into the staging table VelmReport, which
// the report engine then reads (MotoreReport.h).
//
// Each column of VelmReport takes the field of the same name of the window's set, wherever it
// stands, so one function stages any window: the twelve callbook columns of a search's grid;
// the QSO book's listing (or a grid opened on it from its detail window) with its time, from
// Orario, written "hh.mm.ss", and each entry's own Data. A field that holds no value is staged
// as the empty text; a column the set lacks (Data and Ora of a grid) stays unset. The set's
// current row never moves: rows are read where they stand.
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
// Replaces the contents of VelmReport with the rows of the set (in one transaction), every
// value bound. A set with no rows, or with more than `limite` (LimiteReportGriglia for a grid,
// LimiteReportLibro for the QSO book), leaves the table as it was.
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
