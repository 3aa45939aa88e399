/*
 * Turns the main window's searches into parameterised queries on VELMORIN and runs them. Static
 * tables hold each field search's prompts, column and list query, each category's fixed condition,
 * and the advanced search's seven fields. CostruisciSelezione and RicercaAvanzata append a WHERE
 * clause to QueryBaseCallbook and pass the typed values to jet::confronto together with the
 * query's parametri. ApriSelezione, ScorriSelezione and ConOrdine then open, stream or reorder the
 * resulting query. Pick-list queries are written in the Jet dialect; SqlLista converts them to
 * SQLite before MatriceLista or ListaHaRighe run them.
 */
#include "search/Ricerca.h"

#include "archive/Database.h"
#include "archive/JetSql.h"
#include "archive/PianoQuery.h"
#include "archive/Recordset.h"

namespace vel {
namespace {

// Shared by the callsign row and the previous-callsign row.
const QString EsempioNominativo = QStringLiteral("(Es. : I0QQQ oppure I0Q* per una ricerca parziale)");

// The pick-list queries are in the Jet dialect and use GROUP BY so that each value appears once;
// SqlLista converts them before they run.
const QString ListaCitta = QStringLiteral(
    "SELECT VELMORIN.CITTA From Velmorin GROUP BY VELMORIN.CITTA ORDER BY VELMORIN.CITTA;");
const QString ListaProvince = QStringLiteral("SELECT PROVINCE.PR, PROVINCE.CITTA FROM PROVINCE;");
const QString ListaLocator = QStringLiteral(
    "SELECT VELMORIN.QRA, VELMORIN.CITTA From Velmorin GROUP BY VELMORIN.QRA, VELMORIN.CITTA ORDER BY VELMORIN.QRA;");
// The HAVING clause keeps null addresses out of the e-mail list.
const QString ListaEmail = QStringLiteral(
    "SELECT VELMORIN.EMAIL From Velmorin GROUP BY VELMORIN.EMAIL Having ((Not (VELMORIN.EMAIL) Is Null)) "
    "ORDER BY VELMORIN.EMAIL;");
const QString ListaCap = QStringLiteral(
    "SELECT VELMORIN.CAP, VELMORIN.CITTA From Velmorin GROUP BY VELMORIN.CAP, VELMORIN.CITTA ORDER BY VELMORIN.CAP;");

} // namespace

const QVector<RigaCampo> &RigheCampi()
{
    // Built once on first use. The position in the table is the CercaPer index 0 to 10. The fields
    // are, in order: title, prompt, example, length limit, list query, column and description
    // start. A trailing true sets listaAlBisogno; the CAP, locality, locator and e-mail rows set
    // it, and the province row does not.
    static const QVector<RigaCampo> righe = {
        {QStringLiteral("Ricerca per nominativo"), QStringLiteral("Inserisci il nominativo : "), EsempioNominativo, 6,
         QString(), QStringLiteral("NOMINATIVO"), QStringLiteral("Nominativo = ")},
        {QStringLiteral("Ricerca per cognome"), QStringLiteral("Inserisci il cognome : "),
         QStringLiteral("(Es. : Bianchi oppure Bian* per una ricerca parziale)"), 50, QString(),
         QStringLiteral("COGNOME"), QStringLiteral("Cognome = ")},
        {QStringLiteral("Ricerca per nome"), QStringLiteral("Inserisci il nome : "),
         QStringLiteral("(Es. : Ermete oppure Erme* per una ricerca parziale)"), 50, QString(), QStringLiteral("NOME"),
         QStringLiteral("Nome = ")},
        {QStringLiteral("Ricerca per CAP"), QStringLiteral("Inserisci il CAP : "),
         QStringLiteral("(Es. : 81034 oppure 8103* per una ricerca parziale.)"), 5, ListaCap, QStringLiteral("CAP"),
         QStringLiteral("CAP = "), true},
        {QStringLiteral("Ricerca per località"), QStringLiteral("Inserisci la località : "),
         QStringLiteral("(Es. : Roma per una ricerca puntuale, Mi*, *emilia per una ricerca parziale oppure clicca sul "
                        "quadratino per avere le località ordinate.)"),
         50, ListaCitta, QStringLiteral("CITTA"), QStringLiteral("Località = "), true},
        {QStringLiteral("Ricerca per provincia"), QStringLiteral("Inserisci la provincia : "),
         QStringLiteral("(Es. : RM oppure R* per una ricerca parziale oppure clicca sul quadratino per avere lo "
                        "provincie ordinate.)"),
         2, ListaProvince, QStringLiteral("PR"), QStringLiteral("Provincia = ")},
        {QStringLiteral("Ricerca per indirizzo"), QStringLiteral("Inserisci l'indirizzo : "),
         QStringLiteral("(Es. : Via degli Olmi per una ricerca puntuale, Piazza*, *Mazzini, oppure *Tuscolana* per "
                        "una ricerca parziale)"),
         50, QString(), QStringLiteral("INDIRIZZO"), QStringLiteral("Indirizzo = ")},
        {QStringLiteral("Ricerca per locator"), QStringLiteral("Inserisci il locator : "),
         QStringLiteral("(Es. : JN61FV per una ricerca puntuale, JN6*, ecc. per una ricerca parziale oppure clicca "
                        "sul quadratino per avere l'elenco dei locator in archivio)"),
         6, ListaLocator, QStringLiteral("QRA"), QStringLiteral("Locator = "), true},
        {QStringLiteral("Ricerca per NOMINATIVO precedente"), QStringLiteral("Inserisci il NOMINATIVO precedente : "),
         EsempioNominativo, 6, QString(), QStringLiteral("PRECEDENTE"), QStringLiteral("NOMINATIVO precedente = ")},
        {QStringLiteral("Ricerca per BBS"), QStringLiteral("Inserisci il BBS : "),
         QStringLiteral("(Es. : IK0ZZZ oppure IK0* per una ricerca parziale)"), 6, QString(), QStringLiteral("BBS"),
         QStringLiteral("BBS = ")},
        {QStringLiteral("Ricerca per E-MAIL"), QStringLiteral("Inserisci l' E-MAIL  : "),
         QStringLiteral("(Es. : mario.rossi@libero.it per una ricerca puntuale, mario*, *@tin.it oppure *rossi* per "
                        "una ricerca parziale oppure clicca sul quadratino per avere l'elenco delle E-MAIL in archivio)"),
         50, ListaEmail, QStringLiteral("EMAIL"), QStringLiteral("E-MAIL = "), true},
    };
    return righe;
}

int IndiceCampo(const QString &colonna)
{
    const QVector<RigaCampo> &righe = RigheCampi();
    // Linear search ignoring case; for example, "cap" gives 3, and a column not in the table gives
    // -1.
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).colonna.compare(colonna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVector<RigaCategoria> &RigheCategorie()
{
    // Element i is CercaPer index i + PrimaCategoria; for example, "OM deceduti" is element 10,
    // CercaPer 22. Each condition is appended as it stands right after "From VELMORIN", so each
    // one starts with a blank and ends with ';'. The YL row adds a join instead of a WHERE, and
    // "Elenco generale" adds only the ';'.
    static const QVector<RigaCategoria> righe = {
        {QStringLiteral("Elenco generale"), QStringLiteral(";")},
        {QStringLiteral("OM con licenza ordinaria I"), QStringLiteral(" WHERE (Left$([NOMINATIVO],2)<>'IW');")},
        {QStringLiteral("OM con licenza ord. IK"), QStringLiteral(" WHERE (Left$([NOMINATIVO],2)='IK');")},
        {QStringLiteral("OM con licenza ord. IZ"), QStringLiteral(" WHERE (((Left$([NOMINATIVO],2))='IZ'));")},
        {QStringLiteral("OM con licenza speciale"), QStringLiteral(" WHERE (((Left$([NOMINATIVO],2))='IW'));")},
        {QStringLiteral("OM della repubblica di S. Marino"), QStringLiteral(" WHERE (((Left$([NOMINATIVO],1))='T'));")},
        {QStringLiteral("OM con casella postale"), QStringLiteral(" WHERE (((VELMORIN.INDIRIZZO) Like '*C.P.*'));")},
        {QStringLiteral("OM che hanno cambiato Nominativo"),
         QStringLiteral(" WHERE ((VELMORIN.PRECEDENTE Is Not Null) AND (Velmorin.PRECEDENTE<>'') AND NOT "
                        "(VELMORIN.PRECEDENTE Like 'SCA*' Or VELMORIN.PRECEDENTE Like 'DECE*' Or VELMORIN.PRECEDENTE "
                        "Like 'REV*' Or VELMORIN.PRECEDENTE Like 'SOSP*'));")},
        {QStringLiteral("OM con modem"), QStringLiteral(" WHERE (VELMORIN.EMAIL Is Not Null) AND (Velmorin.EMAIL<>'');")},
        {QStringLiteral("OM con BBS/Packet"), QStringLiteral(" WHERE (VELMORIN.BBS Is Not Null) AND (Velmorin.BBS<>'');")},
        {QStringLiteral("OM deceduti"), QStringLiteral(" WHERE (((VELMORIN.PRECEDENTE) Like 'DECE*'));")},
        {QStringLiteral("YL"),
         QStringLiteral(" INNER JOIN TNomiPropriFemminili ON VELMORIN.NOME = TNomiPropriFemminili.Nome;")},
    };
    return righe;
}

Ricerca CostruisciSelezione(const QString &condizione, const QString &colonna, const QString &etichetta,
                            const std::optional<QString> &risposta)
{
    Ricerca r;
    r.query.sql = QueryBaseCallbook;
    // An empty answer is treated the same as no answer.
    const bool nulla = !risposta || risposta->isEmpty();
    // A category condition takes precedence: colonna and risposta are ignored, and the description
    // is just the label.
    if (!condizione.isEmpty()) {
        r.query.sql += condizione;
        r.descrizione = etichetta;
        return r;
    }
    const QString campo = QStringLiteral("VELMORIN.") + colonna;
    // With no answer, the query looks for rows where the column is null, and the description
    // reads, for example, "CAP = nulla".
    if (nulla)
        r.query.sql += QStringLiteral(" WHERE (") + campo + QStringLiteral(" is null);");
    else
        r.query.sql += QStringLiteral(" WHERE (") + jet::confronto(campo, *risposta, r.query.parametri)
            + QStringLiteral(");");
    r.descrizione = etichetta + (nulla ? QStringLiteral("nulla") : *risposta);
    return r;
}

Ricerca RicercaPerCampo(int indice, const QString &risposta)
{
    // indice must be a field row from 0 to 10.
    const RigaCampo &riga = RigheCampi().at(indice);
    return CostruisciSelezione(QString(), riga.colonna, riga.etichetta, risposta);
}

Ricerca RicercaPerCategoria(int indice)
{
    // CercaPer 12 to 23 maps to elements 0 to 11; for example, 12 is "Elenco generale".
    const RigaCategoria &riga = RigheCategorie().at(indice - PrimaCategoria);
    return CostruisciSelezione(riga.condizione, QString(), riga.etichetta, std::nullopt);
}

Matrice RecordsetInMatrice(Recordset &rs)
{
    // An empty set has no last record to move to: its matrix has the columns and no row.
    if (rs.eof() && rs.bof())
        return Matrice(rs.fieldCount());
    // Moving to the last row and back leaves the cursor on the first row, where getRows starts
    // reading recordCount rows.
    rs.moveLast();
    rs.moveFirst();
    return rs.getRows(rs.recordCount());
}

QString SqlLista(const QString &queryLista)
{
    // Converts the Jet text to SQLite, then orders it by its whole grouping.
    return OrdinePerTuttoIlRaggruppamento(Database::inSqlite(queryLista, Dialetto::Jet));
}

std::optional<Matrice> MatriceLista(Database &db, const QString &queryLista)
{
    // The statement is already in SQLite form, so it is opened in that dialect and not converted
    // again.
    const std::unique_ptr<Recordset> rs = db.apriRecordset(SqlLista(queryLista), {}, Dialetto::SQLite);
    // A list with no rows gives nullopt rather than an empty matrix.
    if (rs->recordCount() == 0)
        return std::nullopt;
    return RecordsetInMatrice(*rs);
}

bool ListaHaRighe(Database &db, const QString &queryLista)
{
    QString sql = SqlLista(queryLista).trimmed();
    // Trailing semicolons and blanks are stripped so the statement can sit inside the subquery;
    // for example, "... ORDER BY X;" becomes "... ORDER BY X".
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    // The lists group rows in the order of an index: the first group comes without reading the rest.
    return db.valore(QStringLiteral("SELECT 1 FROM (") + sql + QStringLiteral(") LIMIT 1"), {}, Dialetto::SQLite).isValid();
}

const std::array<RigaAvanzata, RigheRicercaAvanzata> &RigheAvanzate()
{
    // Row i matches criteri[i] in RicercaAvanzata; the number is the answer's length limit.
    static const std::array<RigaAvanzata, RigheRicercaAvanzata> righe = {{
        {QStringLiteral("NOMINATIVO"), 6},
        {QStringLiteral("COGNOME"), 50},
        {QStringLiteral("NOME"), 50},
        {QStringLiteral("CAP"), 5},
        {QStringLiteral("CITTA"), 50},
        {QStringLiteral("PR"), 2},
        {QStringLiteral("EMAIL"), 50},
    }};
    return righe;
}

int IndiceAvanzato(const QString &campo)
{
    for (int i = 0; i < RigheRicercaAvanzata; ++i)
        if (RigheAvanzate().at(static_cast<size_t>(i)).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<Ricerca> RicercaAvanzata(const std::array<CriterioAvanzato, RigheRicercaAvanzata> &criteri)
{
    Ricerca r;
    QString condizioni;
    // Rows with empty text are skipped, so the first condition comes from the first filled row,
    // which need not be row 0.
    for (size_t i = 0; i < criteri.size(); ++i) {
        const CriterioAvanzato &c = criteri.at(i);
        if (c.testo.isEmpty())
            continue;
        const QString &campo = RigheAvanzate().at(i).campo;
        // The first written condition takes WHERE, and its own connector is ignored. For example,
        // if only COGNOME and CITTA are filled and CITTA's connector is "or", the result is "WHERE
        // (...) OR (...) ".
        const bool primo = condizioni.isEmpty();
        // Only the two words of the connector list are ever written into the text.
        const QString unione = primo ? QStringLiteral("WHERE")
            : c.connettore.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OR")
                                                                                    : QStringLiteral("AND");
        // Each condition ends with a blank so the next connector can follow it directly.
        condizioni += unione + QStringLiteral(" (")
            + jet::confronto(QStringLiteral("VELMORIN.") + campo, c.testo, r.query.parametri, true)
            + QStringLiteral(") ");
        // The description repeats the connectors, as in "COGNOME = Rossi OR CITTA = Roma".
        if (!primo)
            r.descrizione += QLatin1Char(' ') + unione + QLatin1Char(' ');
        r.descrizione += campo + QStringLiteral(" = ") + c.testo;
    }
    // When every text is empty, no search is built.
    if (condizioni.isEmpty())
        return std::nullopt;
    // The base query has no trailing ';', so a single blank is enough to join it to the
    // conditions.
    r.query.sql = QueryBaseCallbook + QLatin1Char(' ') + condizioni;
    return r;
}

EsitoSelezione ApriSelezione(Database &db, const QueryParametrica &query)
{
    EsitoSelezione e;
    e.rs = db.apriRecordset(query.sql, query.parametri);
    // The count is read from the recordset straight after it is opened.
    e.conteggio = e.rs->recordCount();
    return e;
}

int ScorriSelezione(Database &db, const QueryParametrica &query, const std::function<void(const Statement &)> &riga)
{
    // Converted to SQLite; when OrdinaDopoIlFiltro returns a statement ordered by VELMORIN.rowid,
    // that statement is used instead.
    QString sql = Database::inSqlite(query.sql, Dialetto::Jet);
    if (const auto ordinata = OrdinaDopoIlFiltro(db, sql, query.parametri, QStringLiteral("VELMORIN.rowid")))
        sql = *ordinata;
    Statement st = db.prepara(sql);
    st.lega(query.parametri);
    int righe = 0;
    // Each row reached by passo goes to the callback while the statement stands on it; with no
    // rows, the result is 0.
    while (st.passo()) {
        riga(st);
        ++righe;
    }
    return righe;
}

QueryParametrica ConOrdine(const QueryParametrica &query, const QString &colonna)
{
    QueryParametrica q = query;
    // Trailing semicolons and whitespace are chopped so ORDER BY follows the condition; for
    // example, "... is null);" becomes "... is null) ORDER BY VELMORIN.CAP". The bound values are
    // carried over unchanged.
    while (!q.sql.isEmpty() && (q.sql.back() == QLatin1Char(';') || q.sql.back().isSpace()))
        q.sql.chop(1);
    q.sql += QStringLiteral(" ORDER BY VELMORIN.") + colonna;
    return q;
}

QString MessaggioNonInArchivio(const QString &descrizione)
{
    // For example, "CAP = 81034", then '\r', then "non in archivio!".
    return descrizione + QLatin1Char('\r') + NonInArchivio;
}

} // namespace vel
