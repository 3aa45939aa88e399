/*
 * Keeps the book of callsigns worked during a session in the NominInQSO table, with the rules that
 * normalise its band, mode and report values. A LibroQSO is tied to a database and an opening
 * instant cut to the second. registra checks a callsign, rejects a repeat of the same callsign,
 * band and mode since that instant, and inserts a row with local date and time texts plus an
 * instant text. elenco returns a recordset joined to the callbook by home callsign and,
 * separately, the row ids in the same order, so a shown row can be deleted through elimina.
 */
#include "qsobook/LibroQSO.h"

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "platform/Formato.h"
#include "platform/Istante.h"
#include "platform/Nominativo.h"
#include "platform/Testo.h"

namespace vel {
namespace {

// An instant to the whole second, in local time (taken from the instant: the doubled hour's
// second occurrence stays the second).
QDateTime alSecondo(const QDateTime &momento)
{
    // Milliseconds are dropped, so 10:15:30.900 becomes 10:15:30.
    return QDateTime::fromSecsSinceEpoch(momento.toSecsSinceEpoch()).toLocalTime();
}

// The modes of the book that are submodes in ADIF, with their mode.
struct Sottomodo {
    const char *nome, *modo;
};
// A book mode not listed here is passed on by ModoAdifDi as its own ADIF MODE, with no SUBMODE.
constexpr Sottomodo Sottomodi[] = {
    {"USB", "SSB"},   {"LSB", "SSB"},   {"PSK31", "PSK"},        {"PSK63", "PSK"},        {"FT4", "MFSK"},
    {"Q65", "MFSK"},  {"JS8", "MFSK"},  {"FST4", "MFSK"},        {"DSTAR", "DIGITALVOICE"}, {"DMR", "DIGITALVOICE"},
    {"C4FM", "DIGITALVOICE"}, {"FREEDV", "DIGITALVOICE"},
};

// Returns the list's own spelling, so " 70CM " gives 70cm; anything not listed gives an empty
// string, which registra stores as NULL.
QString inElenco(const QString &testo, const QStringList &elenco)
{
    const QString t = testo.trimmed();
    for (const QString &e : elenco)
        if (e.compare(t, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

} // namespace

const QStringList &BandeLibro()
{
    // From longest wavelength to shortest; no two entries differ only by case, so the
    // case-insensitive match in inElenco is never ambiguous.
    static const QStringList b = {
        QStringLiteral("2190m"), QStringLiteral("630m"), QStringLiteral("560m"), QStringLiteral("160m"),
        QStringLiteral("80m"),   QStringLiteral("60m"),  QStringLiteral("40m"),  QStringLiteral("30m"),
        QStringLiteral("20m"),   QStringLiteral("17m"),  QStringLiteral("15m"),  QStringLiteral("12m"),
        QStringLiteral("10m"),   QStringLiteral("8m"),   QStringLiteral("6m"),   QStringLiteral("5m"),
        QStringLiteral("4m"),    QStringLiteral("2m"),   QStringLiteral("1.25m"), QStringLiteral("70cm"),
        QStringLiteral("33cm"),  QStringLiteral("23cm"), QStringLiteral("13cm"), QStringLiteral("9cm"),
        QStringLiteral("6cm"),   QStringLiteral("3cm"),  QStringLiteral("1.25cm"), QStringLiteral("6mm"),
        QStringLiteral("4mm"),   QStringLiteral("2.5mm"), QStringLiteral("2mm"), QStringLiteral("1mm"),
    };
    return b;
}

const QStringList &ModiLibro()
{
    static const QStringList m = {
        QStringLiteral("SSB"),    QStringLiteral("USB"),    QStringLiteral("LSB"),   QStringLiteral("CW"),
        QStringLiteral("FM"),     QStringLiteral("AM"),     QStringLiteral("FT8"),   QStringLiteral("FT4"),
        QStringLiteral("RTTY"),   QStringLiteral("PSK31"),  QStringLiteral("PSK63"), QStringLiteral("JT65"),
        QStringLiteral("JT9"),    QStringLiteral("Q65"),    QStringLiteral("FST4"),  QStringLiteral("MSK144"),
        QStringLiteral("JS8"),    QStringLiteral("OLIVIA"), QStringLiteral("CONTESTI"), QStringLiteral("HELL"),
        QStringLiteral("SSTV"),   QStringLiteral("PKT"),    QStringLiteral("ATV"),   QStringLiteral("DIGITALVOICE"),
        QStringLiteral("DSTAR"),  QStringLiteral("DMR"),    QStringLiteral("C4FM"),  QStringLiteral("FREEDV"),
    };
    return m;
}

QString NormalizzaBanda(const QString &testo) { return inElenco(testo, BandeLibro()); }

QString NormalizzaModo(const QString &testo) { return inElenco(testo, ModiLibro()); }

QString NormalizzaRst(const QString &testo)
{
    const QString t = testo.trimmed().toUpper();
    // Anything longer than LunghezzaMassimaRst or holding a character other than A-Z, 0-9, + and -
    // becomes empty: "59+" passes, "5 9" does not.
    if (t.size() > LunghezzaMassimaRst)
        return QString();
    for (const QChar c : t) {
        const bool ammesso = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('+') || c == QLatin1Char('-');
        if (!ammesso)
            return QString();
    }
    return t;
}

ModoAdif ModoAdifDi(const QString &modo)
{
    const QString m = NormalizzaModo(modo);
    // USB gives MODE SSB with SUBMODE USB; FT8 is not a submode, so it gives MODE FT8 and no
    // SUBMODE; an unknown mode gives both empty.
    for (const Sottomodo &s : Sottomodi)
        if (m == QLatin1String(s.nome))
            return {QString::fromLatin1(s.modo), m};
    return {m, QString()};
}

// orologioLibro, when set, stands in for the system clock, and the result is cut to the second
// like every stored entry.
QDateTime AdessoLibro() { return alSecondo(orologioLibro ? orologioLibro() : QDateTime::currentDateTime()); }

QString DataLibro(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

QString OraLibro(const QTime &ora) { return ora.toString(QStringLiteral("hh:mm:ss")); }

// Both texts must match the exact formats DataLibro and OraLibro write; otherwise the date or time
// passed on is invalid.
QDateTime MomentoLibro(const QString &data, const QString &ora)
{
    return IstanteDaOraLocale(QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy")),
                              QTime::fromString(ora.trimmed(), QStringLiteral("hh:mm:ss")));
}

// The opening instant is cut to the second, as alSecondo also does for each entry registra stores.
LibroQSO::LibroQSO(Database &db, const QDateTime &apertura) : m_db(&db), m_apertura(alSecondo(apertura)) {}

QString LibroQSO::Didascalia(const QDateTime &apertura)
{
    const QString giorno = localeItaliano().toString(apertura.date(), QStringLiteral("dddd - dd/MM/yyyy"));
    return QStringLiteral("Book di nominativi in QSO   ") + maiuscolo(giorno) + QStringLiteral(" Ore : ")
        + OraLibro(apertura.time());
}

QString LibroQSO::Normalizza(const QString &testo) { return NormalizzaNominativo(testo); }

QString LibroQSO::MessaggioNonNominativo(const QString &testo)
{
    return QStringLiteral("\"%1\" non è un nominativo: sono ammesse lettere, cifre e \"/\", al massimo %2 caratteri "
                          "(per esempio IK3HQD o IK3HQD/P).")
        .arg(Normalizza(testo))
        .arg(LunghezzaMassimaNominativo);
}

// Looked up by home callsign, so IK3HQD/P counts as in the archive when IK3HQD is.
bool LibroQSO::inArchivio(const QString &nominativo) const
{
    const QString base = NominativoBase(Normalizza(nominativo));
    return !base.isEmpty()
        && m_db->valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE NOMINATIVO = ?"), {base}, Dialetto::SQLite)
                   .toInt()
            > 0;
}

bool LibroQSO::giaRegistrato(const QString &nominativo, const DatiQSO &dati) const
{
    // Duplicates are matched on the full normalised callsign, so IK3HQD/P and IK3HQD are separate
    // entries; band and mode are normalised as when stored, and NULL columns compare as empty.
    CompletaIstantiLibro(*m_db);
    return m_db->valore(QStringLiteral("SELECT count(*) FROM NominInQSO WHERE NOMINATIVO = ? AND IstanteUtc >= ? "
                                       "AND ifnull(Banda, '') = ? AND ifnull(Modo, '') = ?"),
                        {Normalizza(nominativo), TestoIstante(istanteApertura()), NormalizzaBanda(dati.banda),
                         NormalizzaModo(dati.modo)},
                        Dialetto::SQLite)
               .toInt()
        > 0;
}

LibroQSO::Esito LibroQSO::registra(const QString &nominativo, const QDateTime &adesso, const DatiQSO &dati)
{
    const QString n = Normalizza(nominativo);
    // Checks run in order: empty, invalid, duplicate; the row is inserted only after all three
    // pass.
    if (n.isEmpty())
        return Esito::Vuoto;
    if (!NominativoValido(n))
        return Esito::NonValido;
    if (giaRegistrato(n, dati))
        return Esito::Duplicato;
    // The one place an entry is written: its local texts and its instant; an empty band, mode
    // or report is no value at all.
    const QDateTime momento = alSecondo(adesso);
    // Values missing from the lists or rejected by NormalizzaRst are stored as NULL, which
    // giaRegistrato reads back as empty.
    const auto oNull = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    m_db->esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora, IstanteUtc, Banda, Modo, RST) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {n, DataLibro(momento.date()), OraLibro(momento.time()), TestoIstante(momento),
                  oNull(NormalizzaBanda(dati.banda)), oNull(NormalizzaModo(dati.modo)), oNull(NormalizzaRst(dati.rst))},
                 Dialetto::SQLite);
    return Esito::Registrato;
}

DatiQSO LibroQSO::ultimiDati() const
{
    DatiQSO d;
    // Reads the newest row by ColonnaChiave and normalises its values again; with an empty table
    // all three fields stay empty.
    auto st = m_db->prepara(QStringLiteral("SELECT Banda, Modo, RST FROM NominInQSO ORDER BY %1 DESC LIMIT 1").arg(ColonnaChiave));
    if (st.passo()) {
        d.banda = NormalizzaBanda(st.colonna(0).toString());
        d.modo = NormalizzaModo(st.colonna(1).toString());
        d.rst = NormalizzaRst(st.colonna(2).toString());
    }
    return d;
}

ElencoLibro LibroQSO::elenco() const
{
    CompletaIstantiLibro(*m_db);
    const QString dove = QStringLiteral(" WHERE q.IstanteUtc >= ?");
    const QVariantList valori = {TestoIstante(istanteApertura())};
    ElencoLibro e;
    // Both statements read the same rows in the same order (nothing writes in between).
    e.rs = m_db->apriRecordset(
        QStringLiteral("SELECT q.Ora AS Orario, q.NOMINATIVO, v.COGNOME, v.NOME, v.INDIRIZZO, v.CAP, v.CITTA, v.PR, "
                       "v.PRECEDENTE, v.TEL, v.QRA, v.BBS, v.EMAIL, q.Data AS Data, q.Banda AS Banda, q.Modo AS Modo, q.RST AS RST "
                       "FROM NominInQSO q LEFT JOIN VELMORIN v ON v.NOMINATIVO = nominativo_base(q.NOMINATIVO)")
            + dove + QStringLiteral(" ORDER BY q.velmorin_id"),
        valori, Dialetto::SQLite);
    // e.righe holds at index k the velmorin_id of the recordset's row k, the value elimina takes.
    auto st = m_db->prepara(QStringLiteral("SELECT q.velmorin_id FROM NominInQSO q") + dove
                            + QStringLiteral(" ORDER BY q.velmorin_id"));
    st.lega(valori);
    while (st.passo())
        e.righe.append(st.intero(0));
    return e;
}

void LibroQSO::elimina(qint64 riga)
{
    // Removes the entry whose velmorin_id matches, the id taken from ElencoLibro::righe.
    m_db->esegui(QStringLiteral("DELETE FROM NominInQSO WHERE velmorin_id = ?"), {riga}, Dialetto::SQLite);
}

} // namespace vel
