#include "archive/JetSql.h"

#include <QRegularExpression>

namespace vel::jet {
namespace {

bool iniziaParola(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool inParola(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

bool serveEscape(const QString &modello)
{
    return modello.contains(QLatin1Char('%')) || modello.contains(QLatin1Char('_')) || modello.contains(QLatin1Char('\\'));
}

// A Like literal written with Jet's wildcards (* and ?) is translated; one without them is
// already a LIKE pattern (the stored statistics are written that way) and stays as it is.
bool haJollyJet(const QString &corpo)
{
    return corpo.contains(QLatin1Char('*')) || corpo.contains(QLatin1Char('?'));
}

// Jet Like literal: the text between the apostrophes, with * ? as wildcards.
QString likeLetterale(const QString &corpo)
{
    QString testo = corpo;
    testo.replace(QLatin1String("''"), QLatin1String("'"));
    QString out = modelloLike(testo);
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out + (serveEscape(testo) ? QLatin1String("' ESCAPE '\\") : QLatin1String(""));
}

class Traduttore {
public:
    explicit Traduttore(const QString &s) : m_s(s) {}

    QString traduci(int fine = -1)
    {
        if (fine < 0)
            fine = static_cast<int>(m_s.size());
        QString out;
        bool dopoLike = false;
        while (m_i < fine) {
            const QChar c = m_s.at(m_i);
            if (c == QLatin1Char('\'')) {
                const int inizio = m_i++;
                while (m_i < fine) {
                    if (m_s.at(m_i) == QLatin1Char('\'')) {
                        if (m_i + 1 < fine && m_s.at(m_i + 1) == QLatin1Char('\'')) {
                            m_i += 2;
                            continue;
                        }
                        break;
                    }
                    ++m_i;
                }
                const QString corpo = m_s.mid(inizio + 1, m_i - inizio - 1);
                ++m_i;
                if (dopoLike && haJollyJet(corpo))
                    out += QLatin1Char('\'') + likeLetterale(corpo) + QLatin1Char('\'');
                else
                    out += QLatin1Char('\'') + corpo + QLatin1Char('\'');
                dopoLike = false;
                continue;
            }
            if (c == QLatin1Char('#')) {
                // #hh:mm:ss# or #dd/mm/yyyy#: a date/time literal becomes a text literal
                const int chiusa = m_s.indexOf(QLatin1Char('#'), m_i + 1);
                if (chiusa > 0 && chiusa < fine) {
                    out += QLatin1Char('\'') + m_s.mid(m_i + 1, chiusa - m_i - 1).trimmed() + QLatin1Char('\'');
                    m_i = chiusa + 1;
                    continue;
                }
            }
            if (c == QLatin1Char(']') && m_i + 2 < fine && m_s.at(m_i + 1) == QLatin1Char('!')
                && m_s.at(m_i + 2) == QLatin1Char('[')) {
                out += QLatin1String("].[");
                m_i += 3;
                continue;
            }
            if (c == QLatin1Char('&')) {
                out += QLatin1String("||");
                ++m_i;
                continue;
            }
            if (c == QLatin1Char('"')) {
                // Jet accepts double-quoted text literals
                const int chiusa = m_s.indexOf(QLatin1Char('"'), m_i + 1);
                if (chiusa > 0 && chiusa < fine) {
                    QString corpo = m_s.mid(m_i + 1, chiusa - m_i - 1);
                    corpo.replace(QLatin1Char('\''), QLatin1String("''"));
                    if (dopoLike && haJollyJet(corpo))
                        out += QLatin1Char('\'') + likeLetterale(corpo) + QLatin1Char('\'');
                    else
                        out += QLatin1Char('\'') + corpo + QLatin1Char('\'');
                    dopoLike = false;
                    m_i = chiusa + 1;
                    continue;
                }
            }
            if (iniziaParola(c) && (m_i == 0 || !inParola(m_s.at(m_i - 1)))) {
                int j = m_i;
                while (j < fine && inParola(m_s.at(j)))
                    ++j;
                const QString parola = m_s.mid(m_i, j - m_i);
                const QString p = parola.toUpper();
                int k = j;
                while (k < fine && m_s.at(k).isSpace())
                    ++k;
                const bool chiamata = k < fine && m_s.at(k) == QLatin1Char('(');
                if (chiamata && traduciFunzione(p, k, fine, out))
                    continue;
                m_i = j;
                if (p == QLatin1String("LIKE")) {
                    out += QLatin1String("LIKE");
                    dopoLike = true;
                    continue;
                }
                if (p == QLatin1String("DELETE")) {
                    // DELETE * FROM
                    int q = j;
                    while (q < fine && m_s.at(q).isSpace())
                        ++q;
                    if (q < fine && m_s.at(q) == QLatin1Char('*')) {
                        out += QLatin1String("DELETE");
                        m_i = q + 1;
                        continue;
                    }
                }
                if (p == QLatin1String("TRUE")) {
                    out += QLatin1String("1");
                    continue;
                }
                if (p == QLatin1String("FALSE")) {
                    out += QLatin1String("0");
                    continue;
                }
                if (p == QLatin1String("DISTINCTROW")) {
                    out += QLatin1String("DISTINCT");
                    continue;
                }
                out += parola;
                continue;
            }
            if (!c.isSpace())
                dopoLike = false;
            out += c;
            ++m_i;
        }
        return out;
    }

private:
    // Arguments of a call whose '(' is at aperta; leaves m_i after the ')'.
    QStringList argomenti(int aperta, int fine)
    {
        QStringList args;
        int livello = 0;
        int inizio = aperta + 1;
        int i = aperta;
        bool inTesto = false;
        for (; i < fine; ++i) {
            const QChar c = m_s.at(i);
            if (c == QLatin1Char('\'')) {
                inTesto = !inTesto;
                continue;
            }
            if (inTesto)
                continue;
            if (c == QLatin1Char('('))
                ++livello;
            else if (c == QLatin1Char(')')) {
                if (--livello == 0) {
                    args << m_s.mid(inizio, i - inizio);
                    break;
                }
            } else if (c == QLatin1Char(',') && livello == 1) {
                args << m_s.mid(inizio, i - inizio);
                inizio = i + 1;
            }
        }
        m_i = i + 1;
        for (QString &a : args)
            a = versoSqlite(a).trimmed();
        if (args.size() == 1 && args.first().isEmpty())
            args.clear();
        return args;
    }

    bool traduciFunzione(const QString &nome, int aperta, int fine, QString &out)
    {
        static const QStringList note = {
            QStringLiteral("LEFT$"), QStringLiteral("LEFT"), QStringLiteral("RIGHT$"), QStringLiteral("RIGHT"),
            QStringLiteral("MID$"), QStringLiteral("MID"), QStringLiteral("CSTR"), QStringLiteral("LEN"),
            QStringLiteral("UCASE$"), QStringLiteral("UCASE"), QStringLiteral("LCASE$"), QStringLiteral("LCASE"),
            QStringLiteral("TRIM$"), QStringLiteral("CINT"), QStringLiteral("CLNG"), QStringLiteral("CDBL")};
        if (!note.contains(nome))
            return false;
        const int salvato = m_i;
        const QStringList a = argomenti(aperta, fine);
        auto arg = [&](int i) { return i < a.size() ? a.at(i) : QString(); };
        QString base = nome;
        base.remove(QLatin1Char('$'));
        if (base == QLatin1String("LEFT") && a.size() == 2)
            out += QStringLiteral("substr(%1, 1, %2) COLLATE NOCASE").arg(arg(0), arg(1));
        else if (base == QLatin1String("RIGHT") && a.size() == 2)
            // substr(x, -0) would give the whole text: count from the left instead
            out += QStringLiteral("substr(%1, max(length(%1) - (%2) + 1, 1)) COLLATE NOCASE").arg(arg(0), arg(1));
        else if (base == QLatin1String("MID") && (a.size() == 2 || a.size() == 3))
            out += a.size() == 2 ? QStringLiteral("substr(%1, %2) COLLATE NOCASE").arg(arg(0), arg(1))
                                 : QStringLiteral("substr(%1, %2, %3) COLLATE NOCASE").arg(arg(0), arg(1), arg(2));
        else if (base == QLatin1String("CSTR") && a.size() == 1)
            out += QStringLiteral("CAST(%1 AS TEXT) COLLATE NOCASE").arg(arg(0));
        else if ((base == QLatin1String("CINT") || base == QLatin1String("CLNG")) && a.size() == 1)
            out += QStringLiteral("CAST(%1 AS INTEGER)").arg(arg(0));
        else if (base == QLatin1String("CDBL") && a.size() == 1)
            out += QStringLiteral("CAST(%1 AS REAL)").arg(arg(0));
        else if (base == QLatin1String("LEN") && a.size() == 1)
            out += QStringLiteral("length(%1)").arg(arg(0));
        else if (base == QLatin1String("UCASE") && a.size() == 1)
            out += QStringLiteral("upper(%1)").arg(arg(0));
        else if (base == QLatin1String("LCASE") && a.size() == 1)
            out += QStringLiteral("lower(%1)").arg(arg(0));
        else if (base == QLatin1String("TRIM") && a.size() == 1)
            out += QStringLiteral("trim(%1) COLLATE NOCASE").arg(arg(0));
        else {
            m_i = salvato;
            return false;
        }
        return true;
    }

    const QString &m_s;
    int m_i = 0;
};

} // namespace

QString versoSqlite(const QString &sqlJet)
{
    Traduttore t(sqlJet);
    QString out = t.traduci();
    // "A RIGHT JOIN B ON ..." is "B LEFT JOIN A ON ...": the engine has no right join.
    static const QRegularExpression destra(
        QStringLiteral("\\bFROM\\s+(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)\\s+RIGHT\\s+(?:OUTER\\s+)?JOIN\\s+"
                       "(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)\\s+ON\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (out.contains(QLatin1String("RIGHT"), Qt::CaseInsensitive))
        out.replace(destra, QStringLiteral("FROM \\2 LEFT JOIN \\1 ON"));
    return out;
}

QString modelloLike(const QString &modelloUtente)
{
    QString out;
    out.reserve(modelloUtente.size() + 4);
    for (const QChar c : modelloUtente) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('*')) {
            out += QLatin1Char('%');
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('_');
        } else {
            out += c;
        }
    }
    return out;
}

bool haJolly(const QString &valore) { return valore.contains(QLatin1Char('*')); }

QString confronto(const QString &colonna, const QString &valore, QVariantList &parametri, bool forzaLike)
{
    if (forzaLike || haJolly(valore)) {
        parametri << modelloLike(valore);
        // Without ESCAPE the engine can still use the column's index for a prefix pattern.
        return colonna + (serveEscape(valore) ? QStringLiteral(" LIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ?"));
    }
    parametri << valore;
    return colonna + QStringLiteral(" = ?");
}

bool corrispondeModello(const QString &valore, const QString &modelloUtente)
{
    QString re;
    for (const QChar c : modelloUtente) {
        if (c == QLatin1Char('*'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression r(QRegularExpression::anchoredPattern(re),
                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return r.match(valore).hasMatch();
}

} // namespace vel::jet
