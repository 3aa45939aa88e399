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
//
// An entry may also keep the band, the mode and the report sent (Banda, Modo, RST; empty when
// not given). A book that never gives them works as before; one that does counts a callsign
// worked again on another band or in another mode as a new QSO.
#include <QDateTime>
#include <QString>
#include <QStringList>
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

// ---- band, mode and report ------------------------------------------------------------------

// The band, mode and report sent of an entry; empty texts when not given.
struct DatiQSO {
    QString banda;   // an ADIF band, in lower case ("20m", "70cm")
    QString modo;    // one of ModiLibro() ("SSB", "FT4")
    QString rst;     // as sent ("59", "599", "-10")
};

// The bands an entry may keep: the amateur bands of ADIF's Band enumeration, longest wave first.
const QStringList &BandeLibro();
// The modes an entry may keep: ADIF modes and the common names of their submodes ("FT4", "USB").
const QStringList &ModiLibro();
// The band as kept ("20M " -> "20m"); empty when it is no band of BandeLibro().
QString NormalizzaBanda(const QString &testo);
// The mode as kept ("ft8" -> "FT8"); empty when it is no mode of ModiLibro().
QString NormalizzaModo(const QString &testo);
// The report as kept: blanks dropped, capitals, at most LunghezzaMassimaRst characters of
// letters, digits, '+' and '-'; empty when the text is anything else.
constexpr int LunghezzaMassimaRst = 6;
QString NormalizzaRst(const QString &testo);
// The ADIF MODE and SUBMODE of a mode of the book ("FT4" -> MFSK, FT4; "CW" -> CW, empty).
struct ModoAdif {
    QString modo, sottomodo;
};
ModoAdif ModoAdifDi(const QString &modo);

// ---- the book of one period ----------------------------------------------------------------

// The listing of a period: the thirteen columns of the window (Orario, NOMINATIVO, the eleven
// callbook columns, Null without a callbook record) followed by the entry's own Data, Banda,
// Modo and RST, in the order the entries were recorded; and the row key of each entry, in the
// same order.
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
    // The callsign was recorded in this period (on that band and in that mode).
    bool giaRegistrato(const QString &nominativo, const DatiQSO &dati = {}) const;

    enum class Esito { Registrato, Duplicato, Vuoto, NonValido };
    // Records the callsign at `adesso`, with band, mode and report (normalized; what is no band,
    // mode or report is kept empty), unless it was recorded in this period already on the same
    // band and in the same mode, it is blank once normalized, or it is no callsign.
    Esito registra(const QString &nominativo, const QDateTime &adesso, const DatiQSO &dati = {});
    // Band, mode and report of the book's last entry, of any period (empty without entries).
    DatiQSO ultimiDati() const;
    // The entries of the period.
    ElencoLibro elenco() const;
    // Deletes one entry by its row key (the callbook record of the callsign stays).
    void elimina(qint64 riga);

private:
    Database *m_db;
    QDateTime m_apertura;
};

} // namespace vel
