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

// A SELECT's clauses at its top level: where each starts among its words (segni.size() when absent).
struct Clausole {
    QString testo;   // the statement without blanks and semicolons at its end
    std::vector<SegnoSql> segni;
    size_t dove, gruppo, avere, ordine, limite;
    bool composta = false;   // UNION, EXCEPT or INTERSECT
    bool valida() const { return !segni.empty() && segni.front().parola == QLatin1String("SELECT"); }
    bool manca(size_t k) const { return k == segni.size(); }
    // The clause's terms from the word after its keywords to where the next clause starts, split at
    // the top-level commas, trimmed.
    QStringList termini(size_t clausola, size_t parole, size_t fine) const
    {
        QStringList out;
        int da = segni[clausola + parole - 1].fine;
        const int a = manca(fine) ? static_cast<int>(testo.size()) : segni[fine].inizio;
        for (size_t k = clausola + parole; k <= fine && k <= segni.size(); ++k) {
            const bool virgola = k < fine && segni[k].parola.isEmpty();
            if (k < fine && !virgola)
                continue;
            const int finoA = virgola ? segni[k].inizio : a;
            out << testo.mid(da, finoA - da).trimmed();
            da = finoA + 1;
        }
        return out;
    }
};

Clausole clausole(const QString &sql)
{
    Clausole c;
    c.testo = sql.trimmed();
    while (c.testo.endsWith(QLatin1Char(';')))
        c.testo = c.testo.chopped(1).trimmed();
    c.segni = SegniInCima(c.testo);
    const size_t n = c.segni.size();
    c.dove = c.gruppo = c.avere = c.ordine = c.limite = n;
    for (size_t k = 1; k < n; ++k) {
        const QString &w = c.segni[k].parola;
        const bool by = k + 1 < n && c.segni[k + 1].parola == QLatin1String("BY");
        if (w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") || w == QLatin1String("INTERSECT"))
            c.composta = true;
        else if (w == QLatin1String("WHERE") && c.manca(c.dove))
            c.dove = k;
        else if (w == QLatin1String("GROUP") && by)
            c.gruppo = k;
        else if (w == QLatin1String("HAVING"))
            c.avere = k;
        else if (w == QLatin1String("ORDER") && by)
            c.ordine = k;
        else if (w == QLatin1String("LIMIT") && c.manca(c.limite))
            c.limite = k;
    }
    return c;
}

} // namespace

std::optional<DuePassi> FiltroPoiIndice(Database &db, const QString &sql, const QVariantList &parametri,
                                        const QString &chiave, const QString &tabella)
{
    const Clausole c = clausole(sql);
    const QString &testo = c.testo;
    const std::vector<SegnoSql> &segni = c.segni;
    if (!c.valida() || c.composta || !c.manca(c.gruppo) || !c.manca(c.avere) || !c.manca(c.limite) || c.manca(c.dove)
        || c.manca(c.ordine) || c.ordine < c.dove || !ListaSemplice(segni))
        return std::nullopt;
    // the keys of one table only: no JOIN, no comma before the WHERE
    for (size_t k = 1; k < c.dove; ++k)
        if (segni[k].parola.isEmpty() || segni[k].parola == QLatin1String("JOIN"))
            return std::nullopt;
    const size_t ordine = c.ordine;
    const QString termini = testo.mid(segni[ordine + 1].fine).trimmed();
    // the order's terms take no parameter: the second pass has none
    for (const QChar ch : termini)
        if (ch == QLatin1Char('?') || ch == QLatin1Char(':') || ch == QLatin1Char('@') || ch == QLatin1Char('$'))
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
    const Clausole c = clausole(sql);
    if (!c.valida() || c.composta || c.manca(c.gruppo) || c.manca(c.ordine) || c.ordine < c.gruppo
        || (!c.manca(c.limite) && c.limite < c.ordine))
        return sql;
    const size_t fineGruppo = c.avere < c.ordine && c.avere > c.gruppo ? c.avere : c.ordine;
    const QStringList raggruppati = c.termini(c.gruppo, 2, fineGruppo);
    const QStringList ordinati = c.termini(c.ordine, 2, c.limite);
    if (ordinati.size() >= raggruppati.size())
        return sql;
    for (int i = 0; i < ordinati.size(); ++i) {
        QString termine = ordinati.at(i);
        if (termine.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
            termine.chop(4);
        if (termine.isEmpty() || termine.simplified().compare(raggruppati.at(i).simplified(), Qt::CaseInsensitive) != 0)
            return sql;
    }
    QString nuovo = c.testo.left(c.segni[c.ordine + 1].fine) + QLatin1Char(' ') + raggruppati.join(QStringLiteral(", "));
    if (!c.manca(c.limite))
        nuovo += QLatin1Char(' ') + c.testo.mid(c.segni[c.limite].inizio);
    return nuovo;
}

std::optional<QString> OrdinaDopoIlFiltro(Database &db, const QString &sql, const QVariantList &parametri,
                                          const QString &chiave)
{
    const Clausole c = clausole(sql);
    const QString &testo = c.testo;
    if (!c.valida() || c.composta || !c.manca(c.gruppo) || !c.manca(c.avere) || c.manca(c.dove) || c.manca(c.ordine)
        || c.ordine < c.dove || (!c.manca(c.limite) && c.limite < c.ordine) || !ListaSemplice(c.segni))
        return std::nullopt;
    QStringList piano;
    try {
        piano = PianoQuery(db, testo, parametri);
        if (!ScorreIndiceLeggendoTabella(piano))
            return std::nullopt;
    } catch (const DbError &) {
        return std::nullopt;   // the statement itself fails: its own run reports it
    }

    // The ORDER BY terms, between "ORDER BY" and LIMIT (or the end).
    QStringList termini;
    bool discendente = false, primoDiscendente = false;
    QStringList nomi;   // the column each term names, or empty
    for (QString termine : c.termini(c.ordine, 2, c.limite)) {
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
    QString nuovo = testo.left(c.segni[c.ordine + 1].fine) + QLatin1Char(' ') + termini.join(QStringLiteral(", "));
    if (!c.manca(c.limite))
        nuovo += QLatin1Char(' ') + testo.mid(c.segni[c.limite].inizio);
    try {
        db.prepara(nuovo);
    } catch (const DbError &) {
        return std::nullopt;
    }
    return nuovo;
}

} // namespace vel
