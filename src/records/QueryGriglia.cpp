/*
 * Builds the grid's SQL from a base query, a stack of field = value filters and a sort field.
 * composta adds the filters as AND conditions, either after the base's top-level WHERE or as a new
 * WHERE. It then appends ORDER BY with the VELMORIN. prefix and the closing ';'. cercaParola does
 * the scanning of the SQL text.
 */
#include "records/QueryGriglia.h"

#include <functional>

#include "archive/JetSql.h"

namespace vel {
namespace {

const QString Prefisso = QStringLiteral("VELMORIN.");

bool carattereParola(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Calls trovata(start) for every word at the top level of the text (outside literals, brackets
// and parentheses) until it answers true; returns that start, or -1.
int cercaParola(const QString &s, const std::function<bool(const QString &, int)> &trovata)
{
    int livello = 0;
    for (int i = 0; i < s.size();) {
        const QChar c = s.at(i);
        // The quoted or bracketed text is jumped over whole. A doubled quote closes and at once
        // reopens the literal, so the literal is still skipped. An unclosed quote or bracket skips
        // to the end of the text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar chiusa = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < s.size() && s.at(j) != chiusa)
                ++j;
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++livello;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --livello;
            ++i;
            continue;
        }
        // A word starts only after a non-word character other than '.', so the parts of a
        // qualified name such as T.WHERE after the dot are never matched.
        if (carattereParola(c) && (i == 0 || !(carattereParola(s.at(i - 1)) || s.at(i - 1) == QLatin1Char('.')))) {
            int j = i;
            while (j < s.size() && carattereParola(s.at(j)))
                ++j;
            if (livello == 0 && trovata(s.mid(i, j - i), i))
                return i;
            i = j;
            continue;
        }
        ++i;
    }
    return -1;
}

} // namespace

int PosizioneWhere(const QString &sql)
{
    return cercaParola(sql, [](const QString &parola, int) {
        return parola.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0;
    });
}

bool HaOrInCima(const QString &condizione)
{
    return cercaParola(condizione, [](const QString &parola, int) {
               return parola.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
           }) >= 0;
}

QString DescrizioneFiltro(const QString &campo, const QString &valore)
{
    return QStringLiteral(", ") + campo + QStringLiteral(" = ") + valore;
}

QString TogliDescrizione(const QString &didascalia, const QString &descrizione)
{
    if (descrizione.isEmpty() || !didascalia.endsWith(descrizione))
        return didascalia;
    return didascalia.left(didascalia.size() - descrizione.size());
}

void QueryGriglia::impostaQuery(const QueryParametrica &query)
{
    // The searches close their statements with ';' (or a blank): the grid adds its own end.
    QString sql = query.sql;
    // "SELECT ... ; " becomes "SELECT ...". Without the chop, the ORDER BY that composta appends
    // would follow the statement's own end.
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    m_base = {sql, query.parametri};
}

void QueryGriglia::inizializza()
{
    m_filtro.clear();
    m_ordinamento = QStringLiteral("NOMINATIVO");
}

const CondizioneFiltro &QueryGriglia::aggiungiFiltro(const QString &campo, const QString &valore)
{
    m_filtro.append({campo, valore, DescrizioneFiltro(campo, valore)});
    return m_filtro.last();
}

std::optional<CondizioneFiltro> QueryGriglia::annullaUltimoFiltro()
{
    if (m_filtro.isEmpty())
        return std::nullopt;
    // The removed condition is handed back so the caller can strip its descrizione from a caption
    // with TogliDescrizione.
    return m_filtro.takeLast();
}

QString QueryGriglia::ordinePerCampo(const QString &campo, bool discendente)
{
    return discendente ? campo + QStringLiteral(" Desc") : campo;
}

QString QueryGriglia::ordinePerIntestazione(const QString &campo, bool discendente)
{
    const QString nome = QLatin1Char('[') + campo + QLatin1Char(']');
    return discendente ? nome + QStringLiteral(" desc") : nome;
}

QueryParametrica QueryGriglia::composta() const
{
    QueryParametrica q = m_base;
    if (!m_filtro.isEmpty()) {
        QStringList condizioni;
        for (const CondizioneFiltro &c : m_filtro)
            condizioni << jet::confronto(Prefisso + c.campo, c.valore, q.parametri);
        const int where = PosizioneWhere(q.sql);
        if (where < 0) {
            q.sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
        } else {
            // 5 is the length of "WHERE", so dopo points just past the keyword.
            const int dopo = where + 5;
            const QString condizione = q.sql.mid(dopo).trimmed();
            if (HaOrInCima(condizione))
                q.sql = q.sql.left(dopo) + QStringLiteral(" (") + condizione + QLatin1Char(')');
            for (const QString &c : condizioni)
                q.sql += QStringLiteral(" AND ") + c;
        }
    }
    // Whatever m_ordinamento holds gets the prefix, including the bracketed and "desc" forms built
    // by the static helpers.
    q.sql += QStringLiteral(" ORDER BY ") + Prefisso + m_ordinamento + QLatin1Char(';');
    return q;
}

} // namespace vel
