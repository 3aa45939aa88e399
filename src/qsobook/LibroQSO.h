#pragma once
// The book of stations in QSO: the callsigns recorded while the book window is open, each
// stamped with the local date ("dd/mm/yyyy" text) and time ("hh:mm:ss" text) in NominInQSO.
//
// A period runs from the moment the window opened to now. Date and time are compared in a
// sortable form (yyyymmdd + hh:mm:ss), never the "dd/mm/yyyy" text itself, so that a period
// passing midnight keeps the entries recorded after it; an entry of the very second the window
// opened belongs to the period. Every value is a bound parameter.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace vel {

class Database;
class Recordset;

// ---- the clock -------------------------------------------------------------------------------

// The book's clock: local date and time. Empty: the system clock. Tests set it.
inline std::function<QDateTime()> orologioLibro;
// Now, from the book's clock, to the whole second.
QDateTime AdessoLibro();

// ---- stored moments ------------------------------------------------------------------------

// The date as NominInQSO stores it: "dd/mm/yyyy".
QString DataLibro(const QDate &data);
// The time as NominInQSO stores it: "hh:mm:ss".
QString OraLibro(const QTime &ora);
// SQL (SQLite dialect) of the sortable moment of a NominInQSO row: yyyymmddhh:mm:ss. `tabella`
// is the name or alias the statement gives the table.
QString EspressioneMomento(const QString &tabella);
// A moment in the same sortable form, as a bound value.
QString ChiaveMomento(const QDateTime &momento);
// A stored date and time read back (invalid when the texts are not a date and a time).
QDateTime MomentoLibro(const QString &data, const QString &ora);

// ---- the book of one period ----------------------------------------------------------------

// The listing of a period: the thirteen columns of the window (Orario, NOMINATIVO, the eleven
// callbook columns, Null without a callbook record) followed by the entry's own Data, in the
// order the entries were recorded; and the row key of each entry, in the same order.
struct ElencoLibro {
    std::shared_ptr<Recordset> rs;
    QVector<qint64> righe;
};

class LibroQSO {
public:
    LibroQSO(Database &db, const QDateTime &apertura);

    const QDateTime &apertura() const { return m_apertura; }
    QString dataSessione() const { return DataLibro(m_apertura.date()); }
    QString oraInizio() const { return OraLibro(m_apertura.time()); }

    // "Book di nominativi in QSO   LUNEDÌ - 12/05/2003 Ore : 21:35:12"
    static QString Didascalia(const QDateTime &apertura);
    // The callsign as it is recorded: blanks around it dropped, in capitals.
    static QString Normalizza(const QString &testo);

    // The callsign has a callbook record.
    bool inArchivio(const QString &nominativo) const;
    // The callsign was recorded in this period.
    bool giaRegistrato(const QString &nominativo) const;

    enum class Esito { Registrato, Duplicato, Vuoto };
    // Records the callsign at `adesso` unless it was recorded in this period already (or it is
    // blank once normalized).
    Esito registra(const QString &nominativo, const QDateTime &adesso);
    // The entries of the period.
    ElencoLibro elenco() const;
    // Deletes one entry by its row key (the callbook record of the callsign stays).
    void elimina(qint64 riga);

private:
    Database &m_db;
    QDateTime m_apertura;
};

} // namespace vel
