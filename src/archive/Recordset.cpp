/*
 * Opens a query as a recordset and moves through it. apri translates the Jet text and splits the
 * SELECT. When the rows come from one table, or from a first table joined only to choose them, it
 * keeps a keyset of row ids and reads each row by its id; these recordsets take AddNew, Edit,
 * Update and Delete. Otherwise it copies the rows. Every access goes through verificaAperto, so
 * sincronizza first applies deletions, table emptyings and rolled-back transactions recorded by
 * the Database. m_pos runs from -1 (BOF) to the row count (EOF), and m_eliminato marks standing on
 * a deleted row.
 */
#include "archive/Recordset.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <unordered_set>

#include <sqlcipher/sqlite3.h>

#include "archive/Archivio.h"
#include "archive/JetSql.h"
#include "archive/PianoQuery.h"
#include "platform/Testo.h"

namespace vel {
namespace {

// Positions of the top-level clauses of a SELECT (outside brackets, quotes and parentheses).
struct PartiSelect {
    // False when the statement does not start with SELECT or has no top-level FROM. The other
    // fields are then left empty.
    bool valida = false;
    bool distinta = false;
    QString lista;      // select list
    QString da;         // FROM clause
    QString resto;      // from WHERE/GROUP/ORDER on, as written
    // Set by a GROUP or HAVING anywhere at the top level.
    bool raggruppa = false;
    // Set by a top-level UNION, EXCEPT or INTERSECT, so a compound select never counts as a plain
    // one.
    bool unione = false;
};

// "SELECT DISTINCT A, B FROM T WHERE X = 1 ORDER BY A;" gives distinta true, lista "A, B", da "T"
// and resto "WHERE X = 1 ORDER BY A". The trailing semicolon is removed first. Offsets come from
// SegniInCima on the same trimmed text, so they index into s.
PartiSelect scomponi(const QString &sql)
{
    PartiSelect p;
    const QString s = sql.trimmed().remove(QRegularExpression(QStringLiteral(";\\s*$")));
    // the words at depth 0
    std::vector<SegnoSql> parole;
    for (SegnoSql &segno : SegniInCima(s))
        if (!segno.parola.isEmpty())
            parole.push_back(std::move(segno));
    // Commas have no word and were dropped above, so parole.front() is the first real word.
    if (parole.empty() || parole.front().parola != QLatin1String("SELECT"))
        return p;
    int posDa = -1, posResto = static_cast<int>(s.size());
    int inizioLista = parole.front().fine;
    for (size_t k = 1; k < parole.size(); ++k) {
        const QString &w = parole[k].parola;
        // DISTINCT or ALL count only as the second word; the list then starts after it.
        if (k == 1 && (w == QLatin1String("DISTINCT") || w == QLatin1String("ALL"))) {
            p.distinta = w == QLatin1String("DISTINCT");
            inizioLista = parole[k].fine;
        } else if (w == QLatin1String("FROM") && posDa < 0) {
            posDa = static_cast<int>(k);
        } else if (posDa >= 0 && posResto == s.size()
                   && (w == QLatin1String("WHERE") || w == QLatin1String("GROUP") || w == QLatin1String("ORDER")
                       || w == QLatin1String("HAVING") || w == QLatin1String("LIMIT"))) {
            // The clause after FROM ends at the first of these words following it, and everything
            // from there on goes into resto unsplit.
            posResto = parole[k].inizio;
        }
        if (w == QLatin1String("GROUP") || w == QLatin1String("HAVING"))
            p.raggruppa = true;
        if (w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") || w == QLatin1String("INTERSECT"))
            p.unione = true;
    }
    // Without FROM the result keeps valida false.
    if (posDa < 0)
        return p;
    p.lista = s.mid(inizioLista, parole[posDa].inizio - inizioLista).trimmed();
    p.da = s.mid(parole[posDa].fine, posResto - parole[posDa].fine).trimmed();
    p.resto = s.mid(posResto).trimmed();
    p.valida = true;
    return p;
}

// Returns the name when the FROM clause is exactly one table name: bracketed, double-quoted or
// bare. "[Velmorin]" gives "Velmorin". A join, an alias or "T AS X" gives an empty string.
QString nomeSemplice(const QString &da)
{
    static const QRegularExpression re(QStringLiteral("^(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_]*))$"));
    const auto m = re.match(da);
    if (!m.hasMatch())
        return QString();
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    return QString();
}

// A text search of the select list for an aggregate name followed by '(', case-insensitive. Any
// match makes the query a snapshot.
bool haAggregati(const QString &lista)
{
    static const QRegularExpression re(QStringLiteral("\\b(count|sum|min|max|avg|total|group_concat)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(lista).hasMatch();
}

// The first parenthesised number of a declared type: "TEXT(50)" gives 50. "INTEGER" gives 0, and
// so does "DECIMAL(10,2)", because the pattern needs the ')' right after the digits.
int dimensioneDa(const QString &tipo)
{
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = re.match(tipo);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A table or column name of our own statements. Brackets, not double quotes: the statements
// pass through the Jet translation, where a double-quoted text is a text literal.
QString identificatore(const QString &nome)
{
    // Every ']' is removed so the name cannot close the brackets early: "a]b" becomes "[ab]".
    return QLatin1Char('[') + QString(nome).remove(QLatin1Char(']')) + QLatin1Char(']');
}

// A null value never equals anything. Otherwise values are compared as text, ignoring case, so a
// number matches its written form.
bool uguali(const QVariant &a, const QString &b)
{
    if (a.isNull())
        return false;
    return a.toString().compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

Recordset::Recordset(Database *db, const QString &sql, const QVariantList &parametri, Dialetto dialetto)
    : m_db(db), m_sqlJet(sql), m_parametri(parametri), m_dialetto(dialetto)
{
    // close() undoes this registration, but stacca() does not.
    m_db->registra(this);
}

Recordset::~Recordset() { close(); }

// The read statement is dropped before leaving the database. A null m_db then makes verificaAperto
// throw on every later access.
void Recordset::close()
{
    m_stLettura.reset();
    if (m_db)
        m_db->deregistra(this);
    m_db = nullptr;
}

// Same as close() except that the database's registration is left untouched.
void Recordset::stacca()
{
    m_stLettura.reset();
    m_db = nullptr;
}

// Every navigation and read passes through here, so each one first brings the keyset up to date.
void Recordset::verificaAperto() const
{
    if (!m_db)
        throw DbError(ErrRecordsetChiuso, QStringLiteral("Il recordset è chiuso."));
    sincronizza();
}

namespace {

// Texts in quotes and brackets blanked out, so that words inside them are not taken for SQL.
QString senzaLetterali(const QString &sql)
{
    // Each quoted or bracketed text is replaced by spaces. Its quote characters and the total
    // length stay, so positions match the original. An unclosed quote blanks everything up to the
    // end.
    QString out = sql;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('['))
            continue;
        const QChar chiusa = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        int j = i + 1;
        while (j < out.size() && out.at(j) != chiusa)
            out[j++] = QLatin1Char(' ');
        i = j;
    }
    return out;
}

// ORDER BY naming a column by its number (ORDER BY 2): the key query must keep the select list.
bool ordinaPerNumero(const QString &resto)
{
    // "ORDER BY Nome, 2 DESC LIMIT 10": the LIMIT tail is cut, the terms are "Nome" and " 2 DESC
    // ", and the second one makes the result true.
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression numero(QStringLiteral("^\\s*\\d+\\s*(?:\\b(?:ASC|DESC)\\b\\s*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = orderBy.match(senzaLetterali(resto));
    if (!m.hasMatch())
        return false;
    QString termini = m.captured(1);
    termini.remove(QRegularExpression(QStringLiteral("\\b(LIMIT|OFFSET)\\b.*$"), QRegularExpression::CaseInsensitiveOption));
    for (const QString &t : termini.split(QLatin1Char(',')))
        if (numero.match(t).hasMatch())
            return true;
    return false;
}

bool chiaveNascosta(const Statement &st, int i)
{
    // A column counts as the hidden key only when it comes straight from a table column named
    // ColonnaChiave. An expression given that name stays visible.
    return !st.tabellaOrigine(i).isEmpty() && st.colonnaOrigine(i).compare(ColonnaChiave, Qt::CaseInsensitive) == 0;
}

} // namespace

// Clears all state and reads the query again, so requery and a rollback seen by sincronizza both
// come through here. The recordset ends on the first row, or at EOF when it is empty.
void Recordset::apri()
{
    const QString sql = Database::inSqlite(m_sqlJet, m_dialetto);
    const PartiSelect p = scomponi(sql);
    // Only a plain single-select without DISTINCT, grouping or aggregates can become a keyset;
    // anything else is copied.
    const bool semplice = p.valida && !p.distinta && !p.raggruppa && !p.unione && !haAggregati(p.lista);
    QString tabella = semplice ? nomeSemplice(p.da) : QString();
    m_campi.clear();
    m_chiavi.clear();
    m_righe.clear();
    m_sqlChiavi.clear();
    m_troncato = false;
    // -2 matches no position, so the next caricaRiga always reads.
    m_rigaCaricata = -2;
    m_stLettura.reset();
    // The database's deletion and emptying counters as they stand now: only changes after this
    // point are applied by sincronizza.
    m_eliminazioniLette = m_db->fineEliminazioni();
    m_svuotamentiVisti = m_db->svuotamenti();
    m_primaTransazione.reset();
    m_apertoInTransazione.reset();
    // Opened inside a transaction: if that transaction is rolled back, sincronizza reads the whole
    // query again.
    if (m_db->inTransazione())
        m_apertoInTransazione = m_db->fineTransazioni();

    // A table joined only to choose rows ("FROM VELMORIN INNER JOIN X ON ...") with every column
    // taken from the first table is a dynaset of that table too.
    std::optional<Statement> lettura;
    if (tabella.isEmpty() && semplice) {
        // The first name before an optional INNER and JOIN. Any other join kind leaves the query a
        // snapshot.
        static const QRegularExpression unione(
            QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)\\s+(?:INNER\\s+)?JOIN\\b"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = unione.match(p.da);
        if (m.hasMatch()) {
            const QString prima = nomeSemplice(m.captured(1));
            try {
                // every column of the whole query must come from the first table
                const Statement intera = m_db->prepara(sql);
                // A query with no columns, or any column from another table, stays a snapshot.
                bool tutte = intera.colonne() > 0;
                for (int i = 0; i < intera.colonne(); ++i)
                    tutte = tutte && intera.tabellaOrigine(i).compare(prima, Qt::CaseInsensitive) == 0;
                if (tutte) {
                    // The row is read from the first table alone, so the join only decides which
                    // ids enter the keyset. If the list does not prepare against that table, the
                    // DbError below makes the query a snapshot.
                    Statement prova =
                        m_db->prepara(QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?").arg(p.lista, m.captured(1)));
                    tabella = prima;
                    m_daLettura = m.captured(1);
                    lettura.emplace(std::move(prova));
                }
            } catch (const DbError &) {
                // columns of the other tables: a snapshot
            }
        }
    } else if (!tabella.isEmpty()) {
        // Kept as written, brackets included, because it qualifies rowid in the statements built
        // from it.
        m_daLettura = p.da;
        lettura.emplace(m_db->prepara(QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?").arg(p.lista, p.da)));
    }

    if (lettura) {
        // Dynaset: the keyset, then one statement that reads a row by its id.
        for (int i = 0; i < lettura->colonne(); ++i) {
            if (chiaveNascosta(*lettura, i))
                continue;
            Campo c;
            c.nome = lettura->nomeColonna(i);
            // Only columns of the recordset's own table get colonnaTabella. setValue refuses the
            // others.
            if (lettura->tabellaOrigine(i).compare(tabella, Qt::CaseInsensitive) == 0)
                c.colonnaTabella = lettura->colonnaOrigine(i);
            c.dimensione = dimensioneDa(lettura->tipoDichiarato(i));
            c.colonna = i;
            m_campi.push_back(c);
        }
        m_stLettura = std::make_unique<Statement>(std::move(*lettura));
        m_tabella = tabella;
        m_listaCampi = p.lista;
        // The keyset asks for the row ids only; ORDER BY a column number or an alias of the
        // select list needs the list itself, with the row id after it.
        std::unique_ptr<Statement> chiavi;
        std::optional<DuePassi> passi;
        int colonnaChiave = 0;
        // (an alias of the list, too: "SELECT B AS C ... ORDER BY C" orders by B)
        if (!ordinaPerNumero(p.resto) && ListaSemplice(SegniInCima(sql))) {
            try {
                // The row ids only, in the query's own order, with its WHERE and ORDER BY as
                // written.
                m_sqlChiavi = QStringLiteral("SELECT %1.rowid FROM %2 %3").arg(m_daLettura, p.da, p.resto);
                // An order the planner would serve by walking an index and reading the table at
                // every entry: on one table, the ids the WHERE keeps, then the index alone in its
                // order; otherwise the rows the WHERE finds, sorted.
                const QString chiave = m_daLettura + QStringLiteral(".rowid");
                // Two passes only when FROM is the table alone. With a join, m_daLettura is just
                // the first name of p.da.
                if (m_daLettura == p.da)
                    passi = FiltroPoiIndice(*m_db, m_sqlChiavi, m_parametri, chiave, p.da);
                if (passi)
                    m_sqlChiavi = passi->comeUnaQuery;
                else if (const auto ordinata = OrdinaDopoIlFiltro(*m_db, m_sqlChiavi, m_parametri, chiave))
                    m_sqlChiavi = *ordinata;
                // In two passes the keys are read by ChiaviInDuePassi. m_sqlChiavi keeps the
                // one-statement form only as the keyset's text.
                if (!passi)
                    chiavi = std::make_unique<Statement>(m_db->prepara(m_sqlChiavi));
            } catch (const DbError &) {
                // A failure anywhere above leaves chiavi null, so the fallback below is used.
                passi.reset();
            }
        }
        // The two-pass keyset is complete here, so the state is set and the function returns
        // before the one-statement reading.
        if (passi) {
            m_chiavi = ChiaviInDuePassi(*m_db, *passi, m_parametri, m_limite.righe, &m_troncato);
            m_pos = 0;
            m_eliminato = false;
            m_modo = NessunaModifica;
            return;
        }
        if (!chiavi) {
            // Fallback: the full select list, so ORDER BY a column number or alias still works,
            // with the row id as the last column. %4 is the FROM clause, so a join keeps working.
            m_sqlChiavi = QStringLiteral("SELECT %2, %1.rowid AS velmorin_chiave FROM %4 %3").arg(m_daLettura, p.lista, p.resto, p.da);
            chiavi = std::make_unique<Statement>(m_db->prepara(m_sqlChiavi));
            colonnaChiave = chiavi->colonne() - 1;
        }
        chiavi->lega(m_parametri);
        m_chiavi.reserve(1024);
        while (chiavi->passo()) {
            // The limit is checked before the key is added. With righe 100, a 101st row sets
            // m_troncato and is dropped, so m_troncato is set only when a row beyond the limit
            // exists.
            if (m_limite.righe > 0 && static_cast<int>(m_chiavi.size()) >= m_limite.righe) {
                m_troncato = true;
                break;
            }
            m_chiavi.push_back(chiavi->intero(colonnaChiave));
        }
    } else {
        // A cleared m_tabella keeps edits and sincronizza away from a copied result.
        m_tabella.clear();
        Statement st = m_db->prepara(sql);
        st.lega(m_parametri);
        std::vector<int> visibili;
        for (int i = 0; i < st.colonne(); ++i) {
            if (chiaveNascosta(st, i))
                continue;
            Campo c;
            c.nome = st.nomeColonna(i);
            c.dimensione = dimensioneDa(st.tipoDichiarato(i));
            // Here colonna is the index in the stored row, not in the statement, because the
            // hidden key columns are skipped.
            c.colonna = static_cast<int>(visibili.size());
            visibili.push_back(i);
            m_campi.push_back(c);
        }
        const int n = static_cast<int>(visibili.size());
        // Counted over all rows read. For example, with byte 1000, rows of two 300-byte texts and
        // a number take 608 each: the second row brings the total to 1216 and is not kept.
        qint64 byte = 0;
        while (st.passo()) {
            if (m_limite.righe > 0 && static_cast<int>(m_righe.size()) >= m_limite.righe) {
                m_troncato = true;
                break;
            }
            // the size of the row's texts and blobs before they are copied
            if (m_limite.byte > 0) {
                for (int i = 0; i < n; ++i) {
                    const int c = visibili[static_cast<size_t>(i)];
                    // only texts and blobs are asked their size: a number would be converted
                    const int tipo = sqlite3_column_type(st.handle(), c);
                    byte += tipo == SQLITE_TEXT || tipo == SQLITE_BLOB ? sqlite3_column_bytes(st.handle(), c) : 8;
                }
                if (byte > m_limite.byte) {
                    m_troncato = true;
                    break;
                }
            }
            QVector<QVariant> riga(n);
            for (int i = 0; i < n; ++i)
                riga[i] = st.colonna(visibili[static_cast<size_t>(i)]);
            m_righe.push_back(std::move(riga));
        }
    }
    m_pos = 0;
    m_eliminato = false;
    m_modo = NessunaModifica;
}

// The keyset and counters are saved only once per transaction, just before the first change to
// them inside it. ripristina brings them back if the transaction is rolled back.
void Recordset::salvaPrimaTransazione() const
{
    if (m_primaTransazione || !m_db->inTransazione())
        return;
    m_primaTransazione = PrimaTransazione{m_chiavi, m_eliminazioniLette, m_svuotamentiVisti, m_db->fineTransazioni()};
}

// The transaction was rolled back: the rows held before it come back, the position stays on
// its row, and the deletions since then that did happen are applied again.
void Recordset::ripristina() const
{
    const bool suRiga = m_pos >= 0 && m_pos < static_cast<int>(m_chiavi.size());
    const qint64 corrente = suRiga ? m_chiavi[static_cast<size_t>(m_pos)] : 0;
    m_chiavi = std::move(m_primaTransazione->chiavi);
    m_eliminazioniLette = m_primaTransazione->eliminazioniLette;
    m_svuotamentiVisti = m_primaTransazione->svuotamentiVisti;
    m_primaTransazione.reset();
    if (suRiga) {
        const auto it = std::find(m_chiavi.begin(), m_chiavi.end(), corrente);
        if (it != m_chiavi.end())
            m_pos = static_cast<int>(it - m_chiavi.begin());
    }
    // When the saved keyset lacks the current row, the position is kept but clamped, ending at EOF
    // past the last row.
    m_pos = std::min(m_pos, static_cast<int>(m_chiavi.size()));
    m_rigaCaricata = -2;
}

void Recordset::sincronizza() const
{
    // A copied result never changes, so only a keyset is checked.
    if (!m_db || !isUpdatable())
        return;
    m_db->verificaEliminazioni();
    // The transaction open at apri has ended. A rollback may have removed rows it read, and only a
    // new reading is certain.
    if (m_apertoInTransazione && *m_apertoInTransazione != m_db->fineTransazioni()) {
        const bool annullata = m_db->annullataDopo(*m_apertoInTransazione);
        m_apertoInTransazione.reset();
        // If the transaction was committed, the saved counter is dropped and the checks below go
        // on as usual.
        if (annullata) {
            // read again, staying on the same row when it is still there
            const bool suRiga = m_pos >= 0 && m_pos < static_cast<int>(m_chiavi.size());
            const qint64 corrente = suRiga ? m_chiavi[static_cast<size_t>(m_pos)] : 0;
            const_cast<Recordset *>(this)->apri();
            if (suRiga) {
                const auto it = std::find(m_chiavi.begin(), m_chiavi.end(), corrente);
                if (it != m_chiavi.end())
                    m_pos = static_cast<int>(it - m_chiavi.begin());
            }
            return;
        }
    }
    // A transaction that began after opening has ended. A rollback restores the saved keyset; a
    // commit discards it.
    if (m_primaTransazione && m_primaTransazione->fineTransazioni != m_db->fineTransazioni()) {
        if (m_db->annullataDopo(m_primaTransazione->fineTransazioni))
            ripristina();
        else
            m_primaTransazione.reset();   // committed
    }
    // The save point is taken before the keyset changes, so a later rollback can undo these
    // changes too.
    if (m_svuotamentiVisti != m_db->svuotamenti() || m_eliminazioniLette != m_db->fineEliminazioni())
        salvaPrimaTransazione();
    if (m_svuotamentiVisti != m_db->svuotamenti()) {
        // Rows went without being named: keep the ids the table still holds.
        m_svuotamentiVisti = m_db->svuotamenti();
        m_eliminazioniLette = m_db->fineEliminazioni();
        m_db->eliminazioniLette();
        std::unordered_set<qint64> presenti;
        // An emptying names no rows, so every id still in the table is read. This also covers any
        // named deletions, which is why the counter is moved up and the function returns.
        Statement st = m_db->prepara(QStringLiteral("SELECT rowid FROM %1").arg(identificatore(m_tabella)));
        while (st.passo())
            presenti.insert(st.intero(0));
        togliChiavi([&](qint64 k) { return presenti.count(k) == 0; });
        return;
    }
    // Nothing new since the last check.
    if (m_eliminazioniLette == m_db->fineEliminazioni())
        return;
    size_t quante = 0;
    // Only the deletions recorded since m_eliminazioniLette, and only those of this recordset's
    // table (name compared ignoring case).
    const Database::Eliminazione *e = m_db->eliminazioniDa(m_eliminazioniLette, quante);
    std::unordered_set<qint64> via;
    for (size_t i = 0; i < quante; ++i)
        if (e[i].tabella.compare(m_tabella, Qt::CaseInsensitive) == 0)
            via.insert(e[i].rowid);
    m_eliminazioniLette = m_db->fineEliminazioni();
    m_db->eliminazioniLette();
    if (!via.empty())
        togliChiavi([&](qint64 k) { return via.count(k) != 0; });
}

// The position follows its row; when the current row itself went, the recordset stands on a
// deleted row (reads fail) with the position naming the next one, as after its own Delete.
void Recordset::togliChiavi(const std::function<bool(qint64)> &eliminata) const
{
    // Removes the keys in place and keeps their order. Keys [10,20,30,40] at position 2, losing 20
    // and 30, become [10,40] at position 1 (row 40), with m_eliminato set.
    const int n = static_cast<int>(m_chiavi.size());
    int scritte = 0;
    int nuovaPos = m_pos;
    bool correnteVia = false;
    for (int i = 0; i < n; ++i) {
        const qint64 k = m_chiavi[static_cast<size_t>(i)];
        const bool via = eliminata(k);
        // nuovaPos is the number of kept keys before the current row, which is the current row's
        // new index, or the next row's when it went.
        if (i == m_pos) {
            nuovaPos = scritte;
            correnteVia = via;
        }
        if (!via)
            m_chiavi[static_cast<size_t>(scritte++)] = k;
    }
    // Nothing removed: the position and the cached row stay as they are.
    if (scritte == n)
        return;
    // At EOF the position follows the shorter keyset. A BOF of -1 matches no index and stays -1.
    if (m_pos >= n)
        nuovaPos = scritte;
    m_chiavi.resize(static_cast<size_t>(scritte));
    m_pos = nuovaPos;
    if (correnteVia)
        m_eliminato = true;
    m_rigaCaricata = -2;
}

// Synchronises on every call, so eof(), bof() and the move methods always see the current keyset.
int Recordset::recordCount() const
{
    sincronizza();
    return static_cast<int>(isUpdatable() ? m_chiavi.size() : m_righe.size());
}

// An empty recordset is at BOF and EOF at once.
bool Recordset::eof() const { return recordCount() == 0 || m_pos >= recordCount(); }
bool Recordset::bof() const { return recordCount() == 0 || m_pos < 0; }

void Recordset::moveFirst()
{
    verificaAperto();
    m_pos = 0;
    m_eliminato = false;
    m_modo = NessunaModifica;
}

void Recordset::moveLast()
{
    verificaAperto();
    // On an empty recordset the position becomes 0, which is both BOF and EOF.
    m_pos = recordCount() == 0 ? 0 : recordCount() - 1;
    m_eliminato = false;
    m_modo = NessunaModifica;
}

void Recordset::moveNext()
{
    verificaAperto();
    // After a deletion the position already names the next row, so the move only clears the flag.
    // From BOF (-1) the move goes to 0. At EOF it throws.
    if (m_eliminato)
        m_eliminato = false;
    else if (m_pos < recordCount())
        ++m_pos;
    else
        throw DbError(ErrNessunRecordCorrente, QStringLiteral("Nessun record corrente."));
    m_modo = NessunaModifica;
}

void Recordset::movePrevious()
{
    verificaAperto();
    m_eliminato = false;
    // From a deleted row, -1 goes to the row before the deleted one, because the position named
    // the row after it.
    if (m_pos >= 0)
        --m_pos;
    else
        throw DbError(ErrNessunRecordCorrente, QStringLiteral("Nessun record corrente."));
    m_modo = NessunaModifica;
}

int Recordset::absolutePosition() const
{
    // -1 on a deleted row and outside the rows, never a position that reads nothing.
    if (m_eliminato || eof() || bof())
        return -1;
    return m_pos;
}

void Recordset::setAbsolutePosition(int posizione)
{
    verificaAperto();
    if (posizione < 0 || posizione >= recordCount())
        throw DbError(ErrNessunRecordCorrente, QStringLiteral("Posizione non valida."));
    m_pos = posizione;
    m_eliminato = false;
    m_modo = NessunaModifica;
}

QVariant Recordset::bookmark() const
{
    verificaCorrente();
    // A keyset bookmark is the row id, so it survives deletions of other rows. A copy's bookmark
    // is its position.
    return isUpdatable() ? QVariant(m_chiavi[m_pos]) : QVariant(m_pos);
}

void Recordset::setBookmark(const QVariant &b)
{
    verificaAperto();
    if (isUpdatable()) {
        const qint64 k = b.toLongLong();
        // A linear search of the keyset. An id no longer in it throws instead of moving.
        const auto it = std::find(m_chiavi.begin(), m_chiavi.end(), k);
        if (it == m_chiavi.end())
            throw DbError(ErrNessunRecordCorrente, QStringLiteral("Segnalibro non valido."));
        m_pos = static_cast<int>(it - m_chiavi.begin());
    } else {
        setAbsolutePosition(b.toInt());
    }
    m_eliminato = false;
    m_modo = NessunaModifica;
}

void Recordset::verificaCorrente() const
{
    verificaAperto();
    // Standing on a deleted row is reported first, even when the position it names is EOF.
    if (m_eliminato)
        throw DbError(ErrRecordEliminato, QStringLiteral("Il record è stato eliminato."));
    if (eof() || bof())
        throw DbError(ErrNessunRecordCorrente, QStringLiteral("Nessun record corrente."));
}

void Recordset::caricaRiga(int posizione) const
{
    // A copied row is read once. A keyset row is read again when the database's generazione
    // differs from the one at the last read.
    if (m_rigaCaricata == posizione && (!isUpdatable() || m_generazioneCaricata == m_db->generazione()))
        return;
    const int n = fieldCount();
    if (!isUpdatable()) {
        m_valori = m_righe[posizione];
        m_rigaPresente = true;
    } else {
        m_valori = QVector<QVariant>(n);
        // The statement is reset before binding, so any earlier step is cleared, and reset again
        // after reading so it is ready for the next row.
        m_stLettura->azzera();
        m_stLettura->lega(1, QVariant(m_chiavi[posizione]));
        // No row means the id has left the table. Callers report that as a deleted record or as a
        // null value.
        m_rigaPresente = m_stLettura->passo();
        if (m_rigaPresente) {
            for (int i = 0; i < n; ++i)
                m_valori[i] = m_stLettura->colonna(m_campi[static_cast<size_t>(i)].colonna);
        }
        m_stLettura->azzera();
    }
    m_rigaCaricata = posizione;
    m_generazioneCaricata = m_db->generazione();
}

QString Recordset::fieldName(int i) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(ErrCampoSconosciuto, QStringLiteral("Campo inesistente: %1").arg(i));
    return m_campi[i].nome;
}

int Recordset::fieldIndex(const QString &nome) const
{
    QString n = nome;
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // Brackets are removed and only the part after the last dot is kept: "[T].[Nome]" looks up
    // "Nome". The first match ignoring case wins, and -1 means none.
    const int punto = n.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0)
        n = n.mid(punto + 1);
    for (int i = 0; i < fieldCount(); ++i)
        if (m_campi[i].nome.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::indiceObbligato(const QString &nome) const
{
    const int i = fieldIndex(nome);
    if (i < 0)
        throw DbError(ErrCampoSconosciuto, QStringLiteral("Campo inesistente: %1").arg(nome));
    return i;
}

int Recordset::fieldSize(int i) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(ErrCampoSconosciuto, QStringLiteral("Campo inesistente: %1").arg(i));
    return m_campi[i].dimensione;
}

QVariant Recordset::value(int i) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(ErrCampoSconosciuto, QStringLiteral("Campo inesistente: %1").arg(i));
    // During AddNew or Edit the value being entered is returned, with no current row needed.
    if (m_modo != NessunaModifica)
        return m_buffer[i];
    verificaCorrente();
    caricaRiga(m_pos);
    if (!m_rigaPresente)
        throw DbError(ErrRecordEliminato, QStringLiteral("Il record è stato eliminato."));
    return m_valori[i];
}

QVariant Recordset::valoreInRiga(int posizione, int campo) const
{
    verificaAperto();
    if (campo < 0 || campo >= fieldCount())
        throw DbError(ErrCampoSconosciuto, QStringLiteral("Campo inesistente: %1").arg(campo));
    // Out of range gives a null value, not an error. The call moves no position but replaces the
    // cached row.
    if (posizione < 0 || posizione >= recordCount())
        return QVariant();
    caricaRiga(posizione);
    return m_rigaPresente ? m_valori[campo] : QVariant();
}

void Recordset::setValue(int i, const QVariant &v)
{
    verificaAperto();
    if (i < 0 || i >= fieldCount())
        throw DbError(ErrCampoSconosciuto, QStringLiteral("Campo inesistente: %1").arg(i));
    if (m_modo == NessunaModifica)
        throw DbError(ErrNessunaModifica, QStringLiteral("Aggiornamento senza AddNew o Edit."));
    // Only a column of the recordset's own table can be written back, so computed columns and
    // columns of a joined table throw.
    if (m_campi[i].colonnaTabella.isEmpty())
        throw DbError(ErrNonAggiornabile, QStringLiteral("Il campo %1 non è aggiornabile.").arg(m_campi[i].nome));
    m_buffer[i] = v;
    m_modificato[i] = true;
}

void Recordset::addNew()
{
    verificaAperto();
    if (!isUpdatable())
        throw DbError(ErrNonAggiornabile, QStringLiteral("Il recordset non è aggiornabile."));
    // Every field starts unmodified. An Update with no setValue then inserts DEFAULT VALUES.
    m_buffer = QVector<QVariant>(fieldCount());
    m_modificato = QVector<bool>(fieldCount(), false);
    m_modo = InAggiunta;
}

void Recordset::edit()
{
    verificaCorrente();
    if (!isUpdatable())
        throw DbError(ErrNonAggiornabile, QStringLiteral("Il recordset non è aggiornabile."));
    caricaRiga(m_pos);
    if (!m_rigaPresente)
        throw DbError(ErrRecordEliminato, QStringLiteral("Il record è stato eliminato."));
    m_buffer = m_valori;
    m_modificato = QVector<bool>(fieldCount(), false);
    // The id is held apart, so Update writes this row even if deletions shift the position before
    // then.
    m_chiaveModifica = m_chiavi[static_cast<size_t>(m_pos)];
    m_modo = InModifica;
}

void Recordset::cancelUpdate()
{
    m_modo = NessunaModifica;
    m_buffer.clear();
    m_modificato.clear();
}

void Recordset::update()
{
    verificaAperto();
    if (m_modo == NessunaModifica)
        throw DbError(ErrNessunaModifica, QStringLiteral("Aggiornamento senza AddNew o Edit."));
    QStringList colonne;
    QVariantList valori;
    for (int i = 0; i < fieldCount(); ++i) {
        // Only fields given by setValue are written. Edit's untouched fields keep the row's own
        // values.
        if (m_modificato[i]) {
            colonne << identificatore(m_campi[i].colonnaTabella);
            valori << TestoArchiviato(m_tabella, m_campi[i].colonnaTabella, m_buffer[i]);
        }
    }
    if (m_modo == InAggiunta) {
        // Saved before the INSERT, so a rollback restores a keyset without the new id.
        salvaPrimaTransazione();
        if (colonne.isEmpty()) {
            m_db->esegui(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(identificatore(m_tabella)));
        } else {
            QStringList segni;
            for (int i = 0; i < colonne.size(); ++i)
                segni << QStringLiteral("?");
            m_db->esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(identificatore(m_tabella), colonne.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                         valori);
        }
        // Five keys at EOF (position 5) become six with the position at 6, so the recordset stays
        // at EOF. Any other current row keeps its position.
        const qint64 nuovo = m_db->ultimoRowid();
        // The new row joins the end of the keyset; the row that was current stays current
        // (at the end of the rows the recordset stays at EOF).
        const bool allaFine = m_pos >= recordCount();
        m_chiavi.push_back(nuovo);
        if (allaFine)
            m_pos = recordCount();
        m_ultimoModificato = nuovo;
    } else {
        // the row being edited, even if rows before it went meanwhile
        const qint64 chiave = m_chiaveModifica;
        if (!colonne.isEmpty()) {
            QStringList assegna;
            for (const QString &c : colonne)
                assegna << c + QStringLiteral(" = ?");
            valori << chiave;
            // The row id is bound as the last value, after the values of the SET list.
            const int cambiate = m_db->esegui(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                  .arg(identificatore(m_tabella), assegna.join(QStringLiteral(", "))),
                                              valori);
            // the row went meanwhile (deleted through another recordset): the edit is not saved
            if (cambiate == 0)
                throw DbError(ErrRecordEliminato, QStringLiteral("Il record è stato eliminato."));
        }
        m_ultimoModificato = chiave;
    }
    // The next read shows the values as written.
    m_rigaCaricata = -2;
    cancelUpdate();
}

void Recordset::remove()
{
    verificaCorrente();
    if (!isUpdatable())
        throw DbError(ErrNonAggiornabile, QStringLiteral("Il recordset non è aggiornabile."));
    // Saved before the DELETE, so a rollback brings the id back.
    salvaPrimaTransazione();
    m_db->esegui(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(identificatore(m_tabella)), {m_chiavi[m_pos]});
    // The position now names the row after the deleted one, as moveNext and findNext expect.
    m_chiavi.erase(m_chiavi.begin() + m_pos);
    m_eliminato = true;
    m_rigaCaricata = -2;
    m_modo = NessunaModifica;
}

QVector<QVector<QVariant>> Recordset::getRows(int n)
{
    verificaAperto();
    // Column-major: out[c] holds field c's values, one for each row taken.
    QVector<QVector<QVariant>> out(fieldCount());
    cancelUpdate();
    if (m_eliminato)
        m_eliminato = false;
    int presi = 0;
    // Starts at the current position and leaves it just after the last row read. From BOF nothing
    // is taken.
    while (presi < n && m_pos >= 0 && m_pos < recordCount()) {
        caricaRiga(m_pos);
        ++m_pos;
        if (!m_rigaPresente)
            continue;   // gone meanwhile (another program's write): not a row any more
        for (int c = 0; c < fieldCount(); ++c)
            out[c].append(m_valori[c]);
        ++presi;
    }
    return out;
}

// An in-memory test for copied rows and computed fields. A null value matches none of LIKE, <> and
// =, and the others compare as text, ignoring case.
bool Recordset::corrisponde(int posizione, const QString &colonna, const QString &op, const QVariant &valore) const
{
    caricaRiga(posizione);
    const QVariant v = m_valori[indiceObbligato(colonna)];
    if (op == QLatin1String("LIKE"))
        return !v.isNull() && jet::corrispondeModello(v.toString(), valore.toString());
    if (op == QLatin1String("<>"))
        return !v.isNull() && !uguali(v, valore.toString());
    return uguali(v, valore.toString());
}

// A find that succeeds moves like any other move: an edit in progress on the old row is
// dropped, so that it can never be saved over the row found.
void Recordset::vaiA(int posizione)
{
    m_pos = posizione;
    m_eliminato = false;
    m_noMatch = false;
    cancelUpdate();
}

void Recordset::cerca(int da, const QString &colonna, const QString &op, const QVariant &valore)
{
    verificaAperto();
    // Stays true, and the position unmoved, unless vaiA finds a row.
    m_noMatch = true;
    const int idx = indiceObbligato(colonna);
    const int n = recordCount();
    if (da < 0)
        da = 0;
    // A column of the table: one query lets the table's indexes pick the ids, instead of reading
    // every row of the keyset.
    if (isUpdatable() && !m_campi[idx].colonnaTabella.isEmpty()) {
        // Ask the table (its indexes) for the matching ids, then walk the keyset in order.
        QVariantList par;
        QString cond;
        const QString col = identificatore(m_campi[idx].colonnaTabella);
        if (op == QLatin1String("LIKE"))
            cond = jet::confronto(col, valore.toString(), par, true);
        else if (op == QLatin1String("<>"))
            cond = col + QStringLiteral(" <> ?"), par << piegaTesto(valore.toString());
        else
            cond = jet::uguaglianza(col, valore.toString(), par);
        Statement st = m_db->prepara(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(identificatore(m_tabella), cond));
        st.lega(par);
        std::unordered_set<qint64> trovati;
        while (st.passo())
            trovati.insert(st.intero(0));
        if (trovati.empty())
            return;
        // The first keyset position at or after da whose id was found, so the recordset's order
        // decides which match comes first.
        for (int i = da; i < n; ++i) {
            if (trovati.count(m_chiavi[i])) {
                vaiA(i);
                return;
            }
        }
        return;
    }
    for (int i = da; i < n; ++i) {
        if (corrisponde(i, colonna, op, valore)) {
            vaiA(i);
            return;
        }
    }
}

namespace {
// Parses "column op value" with =, <> or Like. "[Cognome] Like 'D''A*'" gives "[Cognome]", "LIKE"
// and "D'A*". A number-like value stays a string, and anything else, such as AND or >, returns
// false.
bool leggiCriterio(const QString &criterio, QString &colonna, QString &op, QVariant &valore)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([\\[\\]A-Za-z0-9_.!]+)\\s*(=|<>|\\bLike\\b)\\s*(?:'((?:[^']|'')*)'|\"([^\"]*)\"|([-+0-9.,]+))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(criterio);
    if (!m.hasMatch())
        return false;
    colonna = m.captured(1);
    op = m.captured(2).toUpper();
    if (m.capturedStart(3) >= 0)
        valore = QString(m.captured(3)).replace(QLatin1String("''"), QLatin1String("'"));
    else if (m.capturedStart(4) >= 0)
        valore = m.captured(4);
    else
        valore = m.captured(5);
    return true;
}
} // namespace

void Recordset::findFirst(const QString &criterio)
{
    QString colonna, op;
    QVariant valore;
    if (!leggiCriterio(criterio, colonna, op, valore))
        throw DbError(ErrCriterio, QStringLiteral("Criterio non valido: %1").arg(criterio));
    cerca(0, colonna, op, valore);
}

void Recordset::findNext(const QString &criterio)
{
    QString colonna, op;
    QVariant valore;
    if (!leggiCriterio(criterio, colonna, op, valore))
        throw DbError(ErrCriterio, QStringLiteral("Criterio non valido: %1").arg(criterio));
    // On a deleted row the position already names the next row, so the search starts there.
    cerca(m_eliminato ? m_pos : m_pos + 1, colonna, op, valore);
}

void Recordset::findFirst(const QString &colonna, const QVariant &valore, bool like)
{
    cerca(0, colonna, like ? QStringLiteral("LIKE") : QStringLiteral("="), valore);
}

std::unique_ptr<Recordset> Recordset::openRecordset() const
{
    verificaAperto();
    // The constructor registers the copy with the database. Its state is then copied instead of
    // running the query again.
    std::unique_ptr<Recordset> rs(new Recordset(m_db, m_sqlJet, m_parametri, m_dialetto));
    rs->m_tabella = m_tabella;
    rs->m_listaCampi = m_listaCampi;
    rs->m_campi = m_campi;
    // The fields are copied before synchronising and the keyset after, so the copied keys and
    // counters agree with each other.
    sincronizza();
    rs->m_chiavi = m_chiavi;
    rs->m_righe = m_righe;
    rs->m_limite = m_limite;
    rs->m_troncato = m_troncato;
    rs->m_eliminazioniLette = m_eliminazioniLette;
    rs->m_svuotamentiVisti = m_svuotamentiVisti;
    rs->m_primaTransazione = m_primaTransazione;
    rs->m_apertoInTransazione = m_apertoInTransazione;
    rs->m_pos = 0;
    if (isUpdatable()) {
        rs->m_daLettura = m_daLettura;
        // The copy needs its own read statement, prepared from the saved list and FROM name.
        rs->m_stLettura = std::make_unique<Statement>(
            m_db->prepara(QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?").arg(m_listaCampi, m_daLettura)));
    }
    return rs;
}

void Recordset::requery()
{
    verificaAperto();
    // A full new reading with apri; the position goes back to the first row.
    apri();
}

} // namespace vel
