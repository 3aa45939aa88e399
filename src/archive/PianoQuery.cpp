#include "archive/PianoQuery.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "archive/Database.h"

namespace vel {
namespace {

bool numero(const QString &testo)
{
    bool ok = false;
    testo.trimmed().toLongLong(&ok);
    return ok;
}

struct ColonnaIndice {
    QString nome, collazione;
    bool discendente = false;
};
struct IndiceScorso {
    QString tabella;   // the name or alias the plan reads the table by
    std::vector<ColonnaIndice> colonne;   // empty: unknown (an expression, or no such index)
};

// The index a step of the plan walks from end to end, with its key columns in order.
IndiceScorso indiceScorso(Database &db, const QStringList &piano)
{
    static const QRegularExpression scansione(
        QStringLiteral("^SCAN (?:TABLE )?(\\S+)(?: AS (\\S+))? USING INDEX (\\S+)"));
    static const QRegularExpression nomeSemplice(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    IndiceScorso indice;
    for (const QString &passo : piano) {
        const QRegularExpressionMatch m = scansione.match(passo);
        if (!m.hasMatch())
            continue;
        indice.tabella = m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
        const QString nome = m.captured(3);
        if (!nomeSemplice.match(nome).hasMatch() || !nomeSemplice.match(indice.tabella).hasMatch())
            return {};
        try {
            // the name comes from the engine's own plan and is checked above; a pragma takes no parameter
            Statement st = db.prepara(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(nome));
            while (st.passo()) {
                if (st.colonna(5).toInt() == 0)
                    break;   // past the key columns
                if (st.colonna(1).toInt() < 0)
                    return {};   // an expression
                indice.colonne.push_back({st.colonna(2).toString(), st.colonna(4).toString(), st.colonna(3).toInt() != 0});
            }
        } catch (const DbError &) {
            return {};
        }
        return indice;
    }
    return {};
}

// The name a term of ORDER BY names when it is a bare column ("T.A", "[A]", "\"A\""), else empty.
QString colonnaDelTermine(QString termine)
{
    termine = termine.trimmed();
    const int punto = static_cast<int>(termine.lastIndexOf(QLatin1Char('.')));
    if (punto >= 0)
        termine = termine.mid(punto + 1);
    if (termine.size() >= 2
        && ((termine.front() == QLatin1Char('[') && termine.back() == QLatin1Char(']'))
            || (termine.front() == QLatin1Char('"') && termine.back() == QLatin1Char('"'))
            || (termine.front() == QLatin1Char('`') && termine.back() == QLatin1Char('`'))))
        termine = termine.mid(1, termine.size() - 2);
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return nome.match(termine).hasMatch() ? termine : QString();
}

} // namespace

// Whether the select list (between SELECT and FROM) is plain: no DISTINCT, no alias (with or
// without AS), each item one expression word. An ORDER BY may name an alias, and +(term) would
// no longer see it; DISTINCT keeps one row of equal values, which another order would change.
bool ListaSemplice(const std::vector<SegnoSql> &segni)
{
    int parole = 0;
    for (size_t k = 1; k < segni.size(); ++k) {
        const QString &w = segni[k].parola;
        if (w == QLatin1String("FROM"))
            return true;
        if (w == QLatin1String("DISTINCT") || w == QLatin1String("AS"))
            return false;
        if (w.isEmpty())
            parole = 0;
        else if (++parole > 1)
            return false;
    }
    return true;
}

std::vector<SegnoSql> SegniInCima(const QString &s)
{
    std::vector<SegnoSql> segni;
    int livello = 0;
    for (int i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar chiusa = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < s.size() && s.at(j) != chiusa)
                ++j;
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')) {
            while (i < s.size() && s.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
            const int fine = static_cast<int>(s.indexOf(QLatin1String("*/"), i + 2));
            i = fine < 0 ? static_cast<int>(s.size()) : fine + 2;
        } else if (c == QLatin1Char('(')) {
            ++livello;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --livello;
            ++i;
        } else if (c == QLatin1Char(',')) {
            if (livello == 0)
                segni.push_back({QString(), i, i + 1});
            ++i;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            int j = i;
            while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_') || s.at(j) == QLatin1Char('.')))
                ++j;
            if (livello == 0)
                segni.push_back({s.mid(i, j - i).toUpper(), i, j});
            i = j;
        } else {
            ++i;
        }
    }
    return segni;
}

QStringList PianoQuery(Database &db, const QString &sql, const QVariantList &parametri)
{
    Statement st = db.prepara(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    st.lega(parametri);
    QStringList passi;
    while (st.passo())
        passi << st.colonna(st.colonne() - 1).toString();
    return passi;
}

bool ScorreIndiceLeggendoTabella(const QStringList &piano)
{
    // "SCAN TABLE T USING INDEX I" (engines before 3.24 write TABLE, later ones do not); a covering
    // index reads "USING COVERING INDEX", a range of an index starts with SEARCH.
    static const QRegularExpression scansione(QStringLiteral("^SCAN (TABLE )?\\S+( AS \\S+)? USING INDEX "));
    for (const QString &passo : piano)
        if (scansione.match(passo).hasMatch())
            return true;
    return false;
}

namespace {

// The terms of a clause, from the token after its keywords to `fine`, split at the top-level commas.
QStringList terminiTra(const QString &testo, const std::vector<SegnoSql> &segni, size_t primo, size_t ultimo, int inizio,
                       int fine)
{
    QStringList termini;
    int da = inizio;
    for (size_t k = primo; k <= ultimo; ++k) {
        const bool virgola = k < ultimo && segni[k].parola.isEmpty();
        if (k < ultimo && !virgola)
            continue;
        const int a = virgola ? segni[k].inizio : fine;
        termini << testo.mid(da, a - da).simplified();
        da = a + 1;
    }
    return termini;
}

} // namespace

std::optional<DuePassi> FiltroPoiIndice(Database &db, const QString &sql, const QVariantList &parametri,
                                        const QString &chiave, const QString &tabella)
{
    QString testo = sql.trimmed();
    while (testo.endsWith(QLatin1Char(';')))
        testo = testo.chopped(1).trimmed();
    const std::vector<SegnoSql> segni = SegniInCima(testo);
    if (segni.empty() || segni.front().parola != QLatin1String("SELECT"))
        return std::nullopt;
    size_t dove = segni.size(), ordine = segni.size();
    for (size_t k = 1; k < segni.size(); ++k) {
        const QString &w = segni[k].parola;
        if (w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") || w == QLatin1String("INTERSECT")
            || w == QLatin1String("GROUP") || w == QLatin1String("HAVING") || w == QLatin1String("LIMIT")
            || w == QLatin1String("JOIN") || (segni[k].parola.isEmpty() && dove == segni.size()))
            return std::nullopt;   // a LIMIT, more than one table, or more than the keys
        if (w == QLatin1String("WHERE") && dove == segni.size())
            dove = k;
        else if (w == QLatin1String("ORDER") && k + 1 < segni.size() && segni[k + 1].parola == QLatin1String("BY"))
            ordine = k;
    }
    if (dove == segni.size() || ordine == segni.size() || ordine < dove || !ListaSemplice(segni))
        return std::nullopt;
    const QString termini = testo.mid(segni[ordine + 1].fine).trimmed();
    // the order's terms take no parameter: the second pass has none
    for (const QChar c : termini)
        if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
            return std::nullopt;
    DuePassi d;
    d.filtro = testo.left(segni[ordine].inizio).trimmed();
    d.ordine = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(chiave, tabella, termini);
    d.comeUnaQuery = QStringLiteral("SELECT %1 FROM %2 WHERE +%1 IN (%3) ORDER BY %4").arg(chiave, tabella, d.filtro, termini);
    try {
        if (!ScorreIndiceLeggendoTabella(PianoQuery(db, testo, parametri)))
            return std::nullopt;
        // the second pass reads an index alone, already in order
        const QStringList piano = PianoQuery(db, d.ordine);
        if (piano.size() != 1 || !piano.front().contains(QLatin1String(" USING COVERING INDEX ")))
            return std::nullopt;
        db.prepara(d.filtro);
    } catch (const DbError &) {
        return std::nullopt;
    }
    return d;
}

std::vector<qint64> ChiaviInDuePassi(Database &db, const DuePassi &passi, const QVariantList &parametri, int limite,
                                     bool *troncato)
{
    // the ids the filter keeps, as a set of bits (row ids are small and dense in a callbook) or,
    // past 64 million, as a sorted list
    std::vector<qint64> trovati;
    {
        Statement st = db.prepara(passi.filtro);
        st.lega(parametri);
        while (st.passo())
            trovati.push_back(st.intero(0));
    }
    if (troncato)
        *troncato = false;
    std::vector<qint64> chiavi;
    if (trovati.empty())
        return chiavi;
    const auto [minimo, massimo] = std::minmax_element(trovati.begin(), trovati.end());
    const bool bit = *minimo >= 0 && *massimo < (qint64(1) << 26);
    std::vector<bool> insieme;
    if (bit) {
        insieme.assign(static_cast<size_t>(*massimo) + 1, false);
        for (const qint64 k : trovati)
            insieme[static_cast<size_t>(k)] = true;
    } else {
        std::sort(trovati.begin(), trovati.end());
    }
    const size_t quanti = trovati.size();
    chiavi.reserve(quanti);
    Statement st = db.prepara(passi.ordine);
    while (st.passo() && chiavi.size() < quanti) {
        const qint64 k = st.intero(0);
        const bool preso = bit ? k >= 0 && k < static_cast<qint64>(insieme.size()) && insieme[static_cast<size_t>(k)]
                               : std::binary_search(trovati.begin(), trovati.end(), k);
        if (!preso)
            continue;
        if (limite > 0 && static_cast<int>(chiavi.size()) >= limite) {
            if (troncato)
                *troncato = true;
            break;
        }
        chiavi.push_back(k);
    }
    return chiavi;
}

QString OrdinePerTuttoIlRaggruppamento(const QString &sql)
{
    QString testo = sql.trimmed();
    while (testo.endsWith(QLatin1Char(';')))
        testo = testo.chopped(1).trimmed();
    const std::vector<SegnoSql> segni = SegniInCima(testo);
    if (segni.empty() || segni.front().parola != QLatin1String("SELECT"))
        return sql;
    size_t gruppo = segni.size(), avere = segni.size(), ordine = segni.size(), limite = segni.size();
    for (size_t k = 1; k < segni.size(); ++k) {
        const QString &w = segni[k].parola;
        const bool by = k + 1 < segni.size() && segni[k + 1].parola == QLatin1String("BY");
        if (w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") || w == QLatin1String("INTERSECT"))
            return sql;
        if (w == QLatin1String("GROUP") && by)
            gruppo = k;
        else if (w == QLatin1String("HAVING"))
            avere = k;
        else if (w == QLatin1String("ORDER") && by)
            ordine = k;
        else if (w == QLatin1String("LIMIT"))
            limite = k;
    }
    if (gruppo == segni.size() || ordine == segni.size() || ordine < gruppo || (limite < segni.size() && limite < ordine))
        return sql;
    const size_t fineGruppo = avere < ordine && avere > gruppo ? avere : ordine;
    const QStringList raggruppati = terminiTra(testo, segni, gruppo + 2, fineGruppo, segni[gruppo + 1].fine,
                                               segni[fineGruppo].inizio);
    const int fineOrdine = limite < segni.size() ? segni[limite].inizio : static_cast<int>(testo.size());
    QStringList ordinati = terminiTra(testo, segni, ordine + 2, limite, segni[ordine + 1].fine, fineOrdine);
    if (ordinati.size() >= raggruppati.size())
        return sql;
    for (int i = 0; i < ordinati.size(); ++i) {
        QString termine = ordinati.at(i);
        if (termine.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
            termine.chop(4);
        if (termine.isEmpty() || termine.compare(raggruppati.at(i), Qt::CaseInsensitive) != 0)
            return sql;
    }
    QString nuovo = testo.left(segni[ordine + 1].fine) + QLatin1Char(' ') + raggruppati.join(QStringLiteral(", "));
    if (limite < segni.size())
        nuovo += QLatin1Char(' ') + testo.mid(segni[limite].inizio);
    return nuovo;
}

std::optional<QString> OrdinaDopoIlFiltro(Database &db, const QString &sql, const QVariantList &parametri,
                                          const QString &chiave)
{
    QString testo = sql.trimmed();
    while (testo.endsWith(QLatin1Char(';')))
        testo = testo.chopped(1).trimmed();
    const std::vector<SegnoSql> segni = SegniInCima(testo);
    if (segni.empty() || segni.front().parola != QLatin1String("SELECT"))
        return std::nullopt;
    size_t dove = segni.size(), ordine = segni.size(), limite = segni.size();
    for (size_t k = 1; k < segni.size(); ++k) {
        const QString &w = segni[k].parola;
        if (w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") || w == QLatin1String("INTERSECT")
            || w == QLatin1String("GROUP") || w == QLatin1String("HAVING"))
            return std::nullopt;
        if (w == QLatin1String("WHERE") && dove == segni.size())
            dove = k;
        else if (w == QLatin1String("ORDER") && k + 1 < segni.size() && segni[k + 1].parola == QLatin1String("BY"))
            ordine = k;
        else if (w == QLatin1String("LIMIT") && ordine < k)
            limite = k;
    }
    if (dove == segni.size() || ordine == segni.size() || ordine < dove || !ListaSemplice(segni))
        return std::nullopt;
    QStringList piano;
    try {
        piano = PianoQuery(db, testo, parametri);
        if (!ScorreIndiceLeggendoTabella(piano))
            return std::nullopt;
    } catch (const DbError &) {
        return std::nullopt;   // the statement itself fails: its own run reports it
    }

    // The ORDER BY terms, between "ORDER BY" and LIMIT (or the end), split at the commas.
    const int inizioTermini = segni[ordine + 1].fine;
    const int fineTermini = limite < segni.size() ? segni[limite].inizio : static_cast<int>(testo.size());
    QStringList termini;
    int da = inizioTermini;
    bool discendente = false, primoDiscendente = false;
    QStringList nomi;   // the column each term names, or empty
    for (size_t k = ordine + 2; k <= limite; ++k) {
        const bool virgola = k < limite && segni[k].parola.isEmpty();
        if (k < limite && !virgola)
            continue;
        const int a = virgola ? segni[k].inizio : fineTermini;
        QString termine = testo.mid(da, a - da).trimmed();
        // the direction is the term's last word
        discendente = false;
        QString direzione;
        for (const char *d : {"DESC", "ASC"}) {
            const QString parola = QLatin1String(d);
            if (termine.size() > parola.size() && termine.right(parola.size()).compare(parola, Qt::CaseInsensitive) == 0
                && termine.at(termine.size() - parola.size() - 1).isSpace()) {
                direzione = QLatin1Char(' ') + parola;
                discendente = parola == QLatin1String("DESC");
                termine = termine.left(termine.size() - parola.size()).trimmed();
                break;
            }
        }
        if (termine.isEmpty() || numero(termine))
            return std::nullopt;
        if (termini.isEmpty())
            primoDiscendente = discendente;
        nomi << colonnaDelTermine(termine);
        termini << QStringLiteral("+(") + termine + QLatin1Char(')') + direzione;
        da = a + 1;
    }
    if (termini.isEmpty())
        return std::nullopt;
    // Equal values came in the order of the walked index's further columns, then of the row id,
    // all read backwards when the walk went backwards: the same terms follow the ones written.
    bool indietro = discendente;
    const IndiceScorso indice = indiceScorso(db, piano);
    if (!indice.colonne.empty()) {
        indietro = primoDiscendente != indice.colonne.front().discendente;
        // the index serves the leading terms that name its leading columns; the engine sorts any
        // others keeping the walk's order among equal values
        size_t serviti = 0;
        while (serviti < indice.colonne.size() && serviti < static_cast<size_t>(nomi.size())
               && nomi.at(static_cast<qsizetype>(serviti)).compare(indice.colonne[serviti].nome, Qt::CaseInsensitive) == 0)
            ++serviti;
        const size_t primo = serviti > 0 ? serviti : static_cast<size_t>(nomi.size());
        for (size_t c = primo; c < indice.colonne.size(); ++c) {
            const ColonnaIndice &col = indice.colonne[c];
            termini << QStringLiteral("+(%1.\"%2\" COLLATE %3)%4")
                           .arg(indice.tabella, col.nome, col.collazione,
                                col.discendente != indietro ? QStringLiteral(" DESC") : QString());
        }
    }
    termini << chiave + (indietro ? QStringLiteral(" DESC") : QString());
    QString nuovo = testo.left(inizioTermini) + QLatin1Char(' ') + termini.join(QStringLiteral(", "));
    if (limite < segni.size())
        nuovo += QLatin1Char(' ') + testo.mid(segni[limite].inizio);
    try {
        db.prepara(nuovo);
    } catch (const DbError &) {
        return std::nullopt;
    }
    return nuovo;
}

} // namespace vel
