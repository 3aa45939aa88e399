#include "archive/PianoQuery.h"

#include <QRegularExpression>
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

} // namespace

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
    if (dove == segni.size() || ordine == segni.size() || ordine < dove)
        return std::nullopt;
    try {
        if (!ScorreIndiceLeggendoTabella(PianoQuery(db, testo, parametri)))
            return std::nullopt;
    } catch (const DbError &) {
        return std::nullopt;   // the statement itself fails: its own run reports it
    }

    // The ORDER BY terms, between "ORDER BY" and LIMIT (or the end), split at the commas.
    const int inizioTermini = segni[ordine + 1].fine;
    const int fineTermini = limite < segni.size() ? segni[limite].inizio : static_cast<int>(testo.size());
    QStringList termini;
    int da = inizioTermini;
    bool discendente = false;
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
        termini << QStringLiteral("+(") + termine + QLatin1Char(')') + direzione;
        da = a + 1;
    }
    if (termini.isEmpty())
        return std::nullopt;
    termini << chiave + (discendente ? QStringLiteral(" DESC") : QString());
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
