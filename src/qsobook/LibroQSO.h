#pragma once
// The book of stations in QSO: the callsigns recorded while the book window is open, each
// stamped in NominInQSO with the local date ("dd/mm/yyyy" text) and time ("hh:mm:ss" text) and
// with the instant itself, in UTC (IstanteUtc, "yyyy-mm-dd hh:mm:ss").
//
// A period runs from the instant the window opened on. Entries are compared by their instants,
// never by the wall-clock texts: a period passing midnight or the night summer time ends keeps
// every entry recorded after its opening; an entry of the very second the window opened
// belongs to the period. An entry whose instant is missing (written by another program) gets
// the instant of its local texts (see platform/Istante.h) before the book reads it. Every value
// is a bound parameter.
//
// A callsign is recorded as written on the air (portable and special forms such as IK3HQD/P,
// 9A/IK3HQD, up to 13 characters); the callbook is looked up by the home callsign inside it.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace vel {

class Database;
class Recordset;

// ---- the clock -------------------------------------------------------------------------------

// The book's clock: now. Empty: the system clock. Tests set it.
inline std::function<QDateTime()> orologioLibro;
// Now, from the book's clock, to the whole second, in local time.
QDateTime AdessoLibro();

// ---- stored moments ------------------------------------------------------------------------

// The date as NominInQSO stores it: "dd/mm/yyyy".
QString DataLibro(const QDate &data);
// The time as NominInQSO stores it: "hh:mm:ss".
QString OraLibro(const QTime &ora);
// The UTC instant of a stored local date and time (invalid when the texts are not a date and a
// time): the same instant every time, the doubled hour's first occurrence in summer time.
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

    // The opening, in local time, and its instant.
    const QDateTime &apertura() const { return m_apertura; }
    QDateTime istanteApertura() const { return m_apertura.toUTC(); }
    QString dataSessione() const { return DataLibro(m_apertura.date()); }
    QString oraInizio() const { return OraLibro(m_apertura.time()); }

    // "Book di nominativi in QSO   LUNEDÌ - 12/05/2003 Ore : 21:35:12"
    static QString Didascalia(const QDateTime &apertura);
    // The callsign as it is recorded: blanks around it dropped, in capitals.
    static QString Normalizza(const QString &testo);
    // Said when a text is not a callsign (nothing is recorded).
    static QString MessaggioNonNominativo(const QString &testo);

    // The callsign's home callsign has a callbook record.
    bool inArchivio(const QString &nominativo) const;
    // The callsign was recorded in this period.
    bool giaRegistrato(const QString &nominativo) const;

    enum class Esito { Registrato, Duplicato, Vuoto, NonValido };
    // Records the callsign at `adesso` unless it was recorded in this period already, it is
    // blank once normalized, or it is no callsign.
    Esito registra(const QString &nominativo, const QDateTime &adesso);
    // The entries of the period.
    ElencoLibro elenco() const;
    // Deletes one entry by its row key (the callbook record of the callsign stays).
    void elimina(qint64 riga);

private:
    Database *m_db;
    QDateTime m_apertura;
};

} // namespace vel
