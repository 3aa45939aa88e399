#include "archive/JetSql.h"

#include <QDate>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <limits>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

#include "archive/Database.h"
#include "platform/Nominativo.h"
#include "platform/Testo.h"

namespace vel::jet {
namespace {

const QString FunzioneLike = QStringLiteral("velmorin_like");

// A set of words written one after the other.
QSet<QString> insiemeParole(const char *elenco)
{
    QSet<QString> out;
    for (const QString &p : QString::fromLatin1(elenco).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << p;
    return out;
}

// ---- Like patterns ----------------------------------------------------------------------------

// One element of a Jet pattern.
struct Segno {
    enum Tipo { Sequenza, Uno, Cifra, Lista, Carattere } tipo = Carattere;
    char32_t carattere = 0;
    bool negata = false;                                 // [!...]
    std::vector<std::pair<char32_t, char32_t>> intervalli; // [a-z], a single character as [a-a]
};
using Modello = std::vector<Segno>;

Segno segno(Segno::Tipo tipo)
{
    Segno s;
    s.tipo = tipo;
    return s;
}

Segno carattere(char32_t c)
{
    Segno s;
    s.carattere = c;
    return s;
}

// * any run, ? one character, # one digit, [abc] [a-z] [!a-z] one character of (not of) the list,
// anything else itself. [] is the empty text, an unclosed [ stands for itself, [*] is a plain *.
// Letters are folded like the archive's texts.
Modello leggiModello(const QString &modelloUtente)
{
    const std::u32string s = piegaTesto(modelloUtente).toStdU32String();
    Modello m;
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c == U'*') {
            if (m.empty() || m.back().tipo != Segno::Sequenza)
                m.push_back(segno(Segno::Sequenza));
        } else if (c == U'?') {
            m.push_back(segno(Segno::Uno));
        } else if (c == U'#') {
            m.push_back(segno(Segno::Cifra));
        } else if (c == U'[' && s.find(U']', i + 1) != std::u32string::npos) {
            const size_t chiusa = s.find(U']', i + 1);
            std::u32string lista = s.substr(i + 1, chiusa - i - 1);
            i = chiusa;
            Segno g = segno(Segno::Lista);
            if (lista.size() > 1 && lista.front() == U'!') {
                g.negata = true;
                lista.erase(0, 1);
            }
            for (size_t k = 0; k < lista.size(); ++k) {
                if (k + 2 < lista.size() && lista[k + 1] == U'-') {
                    g.intervalli.emplace_back(lista[k], lista[k + 2]);
                    k += 2;
                } else {
                    g.intervalli.emplace_back(lista[k], lista[k]);
                }
            }
            if (g.intervalli.empty())
                continue;
            if (!g.negata && g.intervalli.size() == 1 && g.intervalli.front().first == g.intervalli.front().second)
                m.push_back(carattere(g.intervalli.front().first));
            else
                m.push_back(g);
        } else {
            m.push_back(carattere(c));
        }
    }
    return m;
}

// LIKE can express runs, single characters and plain characters.
bool soloLike(const Modello &m)
{
    for (const Segno &s : m)
        if (s.tipo == Segno::Cifra || s.tipo == Segno::Lista)
            return false;
    return true;
}

// The LIKE pattern of a pattern soloLike() accepts; escape tells whether it needs ESCAPE '\'.
QString testoLike(const Modello &m, bool &escape)
{
    QString out;
    escape = false;
    for (const Segno &s : m) {
        if (s.tipo == Segno::Sequenza) {
            out += QLatin1Char('%');
        } else if (s.tipo == Segno::Uno) {
            out += QLatin1Char('_');
        } else {
            if (s.carattere == U'%' || s.carattere == U'_' || s.carattere == U'\\') {
                out += QLatin1Char('\\');
                escape = true;
            }
            out += QString::fromUcs4(&s.carattere, 1);
        }
    }
    return out;
}

// Letters compare like LIKE's: ASCII ones without regard to case, the others as they are.
char32_t minuscolaAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
char32_t maiuscolaAscii(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

bool combacia(const Segno &s, char32_t c)
{
    switch (s.tipo) {
    case Segno::Uno:
        return true;
    case Segno::Cifra:
        return c >= U'0' && c <= U'9';
    case Segno::Carattere:
        return minuscolaAscii(c) == minuscolaAscii(s.carattere);
    case Segno::Lista: {
        bool dentro = false;
        for (const char32_t x : {c, minuscolaAscii(c), maiuscolaAscii(c)})
            for (const auto &[da, a] : s.intervalli)
                dentro = dentro || (x >= da && x <= a);
        return dentro != s.negata;
    }
    case Segno::Sequenza:
        break;
    }
    return false;
}

bool corrisponde(const Modello &m, const std::u32string &v)
{
    // Only * is of variable length: on a mismatch the last * takes one character more.
    size_t p = 0, i = 0, stella = std::u32string::npos, segnato = 0;
    while (i < v.size()) {
        if (p < m.size() && m[p].tipo == Segno::Sequenza) {
            stella = p++;
            segnato = i;
        } else if (p < m.size() && combacia(m[p], v[i])) {
            ++p;
            ++i;
        } else if (stella != std::u32string::npos) {
            p = stella + 1;
            i = ++segnato;
        } else {
            return false;
        }
    }
    while (p < m.size() && m[p].tipo == Segno::Sequenza)
        ++p;
    return p == m.size();
}

QString letterale(const QString &testo)
{
    return QLatin1Char('\'') + QString(testo).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// ---- Date and time literals -------------------------------------------------------------------

// Jet's two-digit years: 00-29 are 2000-2029, 30-99 1930-1999.
int anno(const QString &cifre)
{
    const int a = cifre.toInt();
    if (cifre.size() > 2)
        return a;
    return a < 30 ? 2000 + a : 1900 + a;
}

int meseInglese(const QString &nome)
{
    static const char *const mesi[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    const QString n = nome.toUpper();
    for (int i = 0; i < 12; ++i) {
        const QLatin1String m(mesi[i]);
        if (n == m || (n.size() >= 3 && m.startsWith(n)))
            return i + 1;
    }
    return 0;
}

std::optional<QDate> data(int a, int m, int g)
{
    const QDate d(a, m, g);
    if (a < 100 || !d.isValid())
        return std::nullopt;
    return d;
}

// m/d/y (the month first; a first number above 12 is the day), m-d-y, m/d (this year),
// y-m-d, y/m/d, d-mmm-y, d mmm y, mmm d y (English month names).
std::optional<QDate> leggiData(const QString &s)
{
    static const QRegularExpression numeri(QStringLiteral("^(\\d{1,4})([/-])(\\d{1,2})(?:\\2(\\d{1,4}))?$"));
    static const QRegularExpression giornoMese(
        QStringLiteral("^(\\d{1,2})[ -]([A-Za-z]+)\\.?(?:[ ,-]+(\\d{1,4}))?$"));
    static const QRegularExpression meseGiorno(QStringLiteral("^([A-Za-z]+)\\.?[ -](\\d{1,2})(?:[ ,-]+(\\d{1,4}))?$"));
    const int questoAnno = QDate::currentDate().year();
    if (const auto r = numeri.match(s); r.hasMatch()) {
        if (r.captured(1).size() > 2)
            return r.captured(4).isEmpty() || r.captured(4).size() > 2
                ? std::nullopt
                : data(r.captured(1).toInt(), r.captured(3).toInt(), r.captured(4).toInt());
        int m = r.captured(1).toInt();
        int g = r.captured(3).toInt();
        if (m > 12 && g <= 12)
            std::swap(m, g);
        return data(r.captured(4).isEmpty() ? questoAnno : anno(r.captured(4)), m, g);
    }
    if (const auto r = giornoMese.match(s); r.hasMatch() && meseInglese(r.captured(2)))
        return data(r.captured(3).isEmpty() ? questoAnno : anno(r.captured(3)), meseInglese(r.captured(2)),
                    r.captured(1).toInt());
    if (const auto r = meseGiorno.match(s); r.hasMatch() && meseInglese(r.captured(1)))
        return data(r.captured(3).isEmpty() ? questoAnno : anno(r.captured(3)), meseInglese(r.captured(1)),
                    r.captured(2).toInt());
    return std::nullopt;
}

// h:mm:ss, h:mm, with or without AM/PM, or h AM/PM.
std::optional<QTime> leggiOra(const QString &s)
{
    static const QRegularExpression ora(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))? ?([AP]M?)?$"), QRegularExpression::CaseInsensitiveOption);
    const auto r = ora.match(s);
    if (!r.hasMatch() || (r.captured(2).isEmpty() && r.captured(4).isEmpty()))
        return std::nullopt;
    int h = r.captured(1).toInt();
    const int m = r.captured(2).toInt();
    const int sec = r.captured(3).toInt();
    if (!r.captured(4).isEmpty()) {
        if (h > 12)
            return std::nullopt;
        const bool pomeriggio = r.captured(4).startsWith(QLatin1Char('P'), Qt::CaseInsensitive);
        h = h % 12 + (pomeriggio ? 12 : 0);
    }
    if (h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    return QTime(h, m, sec);
}

// The text of a #...# literal as the archive stores it.
QString dataOra(const QString &corpo)
{
    const QString s = corpo.simplified();
    if (const auto o = leggiOra(s))
        return o->toString(QStringLiteral("hh:mm:ss"));
    if (const auto d = leggiData(s))
        return d->toString(QStringLiteral("dd/MM/yyyy"));
    for (int k = s.indexOf(QLatin1Char(' ')); k > 0; k = s.indexOf(QLatin1Char(' '), k + 1)) {
        const auto d = leggiData(s.left(k));
        const auto o = leggiOra(s.mid(k + 1));
        if (d && o)
            return d->toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + o->toString(QStringLiteral("hh:mm:ss"));
    }
    throw DbError(ErrCriterio, QStringLiteral("Data o ora non valida: #%1#").arg(corpo));
}

// ---- Tokens -----------------------------------------------------------------------------------

// A token of the statement, or a parenthesised group of them.
struct Nodo {
    enum Tipo { Spazio, Parola, Nome, Testo, Numero, Simbolo, Parametro, Virgola, Fine, Gruppo, Grezzo } tipo = Spazio;
    QString testo;              // as written; Testo: the text itself (a date literal: its stored form)
    QString chiave;             // Parola: in upper case
    std::vector<Nodo> figli;    // Gruppo
    bool chiuso = true;         // Gruppo: its ')' was written
    bool join = false;          // Gruppo of joins inside a FROM clause
};
using Nodi = std::vector<Nodo>;

Nodo nodo(Nodo::Tipo tipo, const QString &testo)
{
    Nodo n;
    n.tipo = tipo;
    n.testo = testo;
    if (tipo == Nodo::Parola)
        n.chiave = testo.toUpper();
    return n;
}

// Parentheses, calls and joins turned round nest at most this deep: a statement of the
// callbook's needs a few levels, and every level is a step of recursion in the translation.
constexpr int LimiteAnnidamento = 100;

DbError troppoComplessa()
{
    return DbError(ErrTroppoComplessa, QStringLiteral("Istruzione SQL troppo complessa: più di %1 livelli annidati.")
                                           .arg(LimiteAnnidamento));
}

// Digits of the dialect's numbers: ASCII only (QChar::isDigit also takes other scripts' digits).
bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool iniziaParola(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool inParola(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

Nodi leggiNodi(const QString &s, int &i, int profondita, bool &chiusa)
{
    const bool annidata = profondita > 0;
    Nodi out;
    const int n = static_cast<int>(s.size());
    chiusa = false;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            int j = i;
            while (j < n && s.at(j).isSpace())
                ++j;
            out.push_back(nodo(Nodo::Spazio, s.mid(i, j - i)));
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // the quote doubled stands for itself
            QString testo;
            int j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    throw DbError(ErrCriterio, QStringLiteral("Testo non chiuso: %1").arg(s.mid(i)));
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        testo += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                testo += s.at(j);
            }
            out.push_back(nodo(Nodo::Testo, testo));
            i = j + 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const int chiusura = s.indexOf(c == QLatin1Char('[') ? QLatin1Char(']') : c, i + 1);
            const int j = chiusura < 0 ? n : chiusura + 1;
            out.push_back(nodo(Nodo::Nome, s.mid(i, j - i)));
            i = j;
        } else if (c == QLatin1Char('#')) {
            const int chiusura = s.indexOf(QLatin1Char('#'), i + 1);
            if (chiusura < 0)
                throw DbError(ErrCriterio, QStringLiteral("Data o ora non valida: %1").arg(s.mid(i)));
            out.push_back(nodo(Nodo::Testo, dataOra(s.mid(i + 1, chiusura - i - 1))));
            i = chiusura + 1;
        } else if (c == QLatin1Char('(')) {
            if (profondita >= LimiteAnnidamento)
                throw troppoComplessa();
            ++i;
            Nodo g = nodo(Nodo::Gruppo, QString());
            g.figli = leggiNodi(s, i, profondita + 1, g.chiuso);
            out.push_back(std::move(g));
        } else if (c == QLatin1Char(')') && annidata) {
            ++i;
            chiusa = true;
            return out;
        } else if (c == QLatin1Char(',')) {
            out.push_back(nodo(Nodo::Virgola, QStringLiteral(",")));
            ++i;
        } else if (c == QLatin1Char(';')) {
            out.push_back(nodo(Nodo::Fine, QStringLiteral(";")));
            ++i;
        } else if (c == QLatin1Char('?')) {
            int j = i + 1;
            while (j < n && cifra(s.at(j)))
                ++j;
            out.push_back(nodo(Nodo::Parametro, s.mid(i, j - i)));
            i = j;
        } else if (iniziaParola(c)) {
            int j = i;
            while (j < n && inParola(s.at(j)))
                ++j;
            out.push_back(nodo(Nodo::Parola, s.mid(i, j - i)));
            i = j;
        } else if (cifra(c) || (c == QLatin1Char('.') && i + 1 < n && cifra(s.at(i + 1)))) {
            static const QRegularExpression numero(QStringLiteral("[0-9]*\\.?[0-9]*(?:[eE][-+]?[0-9]+)?"));
            const auto m = numero.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            // the match holds at least the digit that led here
            const int lunghezza = std::max(1, static_cast<int>(m.capturedLength()));
            out.push_back(nodo(Nodo::Numero, s.mid(i, lunghezza)));
            i += lunghezza;
        } else {
            static const QStringList doppi = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("!="), QStringLiteral("=="), QStringLiteral("||")};
            const QString due = s.mid(i, 2);
            const int lunghezza = doppi.contains(due) ? 2 : 1;
            out.push_back(nodo(Nodo::Simbolo, s.mid(i, lunghezza)));
            i += lunghezza;
        }
    }
    return out;
}

bool spazio(const Nodo &n) { return n.tipo == Nodo::Spazio; }
bool parola(const Nodo &n, const char *chiave) { return n.tipo == Nodo::Parola && n.chiave == QLatin1String(chiave); }
bool simbolo(const Nodo &n, const char *testo) { return n.tipo == Nodo::Simbolo && n.testo == QLatin1String(testo); }

// The first node from k that is not blank (or fine).
size_t prossimo(const Nodi &nodi, size_t k, size_t fine)
{
    while (k < fine && spazio(nodi[k]))
        ++k;
    return k;
}

std::vector<size_t> significativi(const Nodi &nodi, size_t da, size_t a)
{
    std::vector<size_t> out;
    for (size_t k = da; k < a; ++k)
        if (!spazio(nodi[k]))
            out.push_back(k);
    return out;
}

// LEFT and RIGHT are functions when a '(' follows them.
bool chiamata(const Nodi &nodi, size_t k)
{
    const size_t g = prossimo(nodi, k + 1, nodi.size());
    return g < nodi.size() && nodi[g].tipo == Nodo::Gruppo;
}

bool subquery(const Nodo &g)
{
    const size_t k = prossimo(g.figli, 0, g.figli.size());
    return k < g.figli.size() && parola(g.figli[k], "SELECT");
}

bool parolaChiave(const Nodi &nodi, size_t k, const QSet<QString> &insieme)
{
    const Nodo &n = nodi[k];
    if (n.tipo != Nodo::Parola || !insieme.contains(n.chiave))
        return false;
    return !((n.chiave == QLatin1String("LEFT") || n.chiave == QLatin1String("RIGHT")) && chiamata(nodi, k));
}

// Words that end a FROM clause.
bool fineClausolaDa(const Nodi &nodi, size_t k)
{
    static const QSet<QString> parole = insiemeParole("WHERE GROUP HAVING ORDER UNION EXCEPT INTERSECT LIMIT");
    return nodi[k].tipo == Nodo::Fine || parolaChiave(nodi, k, parole);
}

size_t fineDa(const Nodi &nodi, size_t k)
{
    while (k < nodi.size() && !fineClausolaDa(nodi, k))
        ++k;
    return k;
}

// ---- FROM clauses: joins --------------------------------------------------------------------

bool parolaJoin(const Nodi &nodi, size_t k)
{
    static const QSet<QString> parole = insiemeParole("INNER LEFT RIGHT FULL CROSS NATURAL OUTER JOIN");
    return parolaChiave(nodi, k, parole);
}

bool parolaOn(const Nodi &nodi, size_t k) { return parola(nodi[k], "ON") || parola(nodi[k], "USING"); }

// One join of a chain: its words, its table, its condition (ON or USING, possibly empty).
struct Giunzione {
    size_t inizio = 0, fineParole = 0, fineTabella = 0, fine = 0;
    bool destra = false;
};

// A FROM item without commas: table [joins]. valida is false when it does not read as one.
struct Catena {
    bool valida = false;
    size_t inizio = 0, fineTabella = 0, fine = 0;   // first table: [inizio, fineTabella)
    std::vector<Giunzione> giunzioni;
};

Catena leggiCatena(const Nodi &nodi, size_t da, size_t a)
{
    Catena c;
    const std::vector<size_t> sig = significativi(nodi, da, a);
    if (sig.empty())
        return c;
    c.inizio = sig.front();
    c.fine = sig.back() + 1;
    size_t k = c.inizio;
    auto fineTabella = [&](size_t p) {
        while (p < c.fine && !parolaJoin(nodi, p) && !parolaOn(nodi, p))
            ++p;
        return p;
    };
    c.fineTabella = fineTabella(k);
    k = c.fineTabella;
    while (k < c.fine) {
        Giunzione g;
        g.inizio = k;
        g.destra = parola(nodi[k], "RIGHT");
        while (k < c.fine && (spazio(nodi[k]) || (parolaJoin(nodi, k) && !parola(nodi[k], "JOIN"))))
            ++k;
        if (k >= c.fine || !parola(nodi[k], "JOIN"))
            return c;
        g.fineParole = k + 1;
        g.fineTabella = fineTabella(g.fineParole);
        k = g.fineTabella;
        if (k < c.fine && parolaOn(nodi, k)) {
            ++k;
            while (k < c.fine && !parolaJoin(nodi, k))
                ++k;
        }
        g.fine = k;
        if (significativi(nodi, g.fineParole, g.fineTabella).empty())
            return c;
        c.giunzioni.push_back(g);
    }
    c.valida = !significativi(nodi, c.inizio, c.fineTabella).empty();
    return c;
}

// Splits [da, a) at its commas.
std::vector<std::pair<size_t, size_t>> elementi(const Nodi &nodi, size_t da, size_t a)
{
    std::vector<std::pair<size_t, size_t>> out;
    size_t inizio = da;
    for (size_t k = da; k < a; ++k) {
        if (nodi[k].tipo == Nodo::Virgola) {
            out.emplace_back(inizio, k);
            inizio = k + 1;
        }
    }
    out.emplace_back(inizio, a);
    return out;
}

// A table of a FROM clause: the name the query calls it by (its alias, else its name), empty
// for a subquery without alias; gruppo when it is a parenthesised join.
struct Tabella {
    QString nome;
    bool gruppo = false;
};

Tabella tabella(const Nodi &nodi, size_t da, size_t a)
{
    const std::vector<size_t> sig = significativi(nodi, da, a);
    Tabella t;
    if (sig.empty())
        return t;
    const Nodo &primo = nodi[sig.front()];
    if (sig.size() == 1 && primo.tipo == Nodo::Gruppo) {
        t.gruppo = !subquery(primo);
        return t;
    }
    const Nodo &ultimo = nodi[sig.back()];
    if (ultimo.tipo == Nodo::Parola || ultimo.tipo == Nodo::Nome)
        t.nome = ultimo.testo;
    return t;
}

// The tables of a FROM clause in the order written, the parenthesised joins opened;
// destra when a RIGHT JOIN is among them; completa when every table has a name.
struct TabelleDa {
    QStringList nomi;
    QStringList radice;   // the tables outside parenthesised joins (those whose rowid a query can read)
    bool destra = false;
    bool completa = true;
};

void tabelleDa(const Nodi &nodi, size_t da, size_t a, TabelleDa &out, bool radice)
{
    for (const auto &[i, f] : elementi(nodi, da, a)) {
        const Catena c = leggiCatena(nodi, i, f);
        if (!c.valida) {
            out.completa = false;
            continue;
        }
        std::vector<std::pair<size_t, size_t>> tabelle = {{c.inizio, c.fineTabella}};
        for (const Giunzione &g : c.giunzioni) {
            out.destra = out.destra || g.destra;
            tabelle.emplace_back(g.fineParole, g.fineTabella);
        }
        for (const auto &[ti, tf] : tabelle) {
            const Tabella t = tabella(nodi, ti, tf);
            if (t.gruppo) {
                const Nodo &g = nodi[significativi(nodi, ti, tf).front()];
                tabelleDa(g.figli, 0, g.figli.size(), out, false);
            } else if (t.nome.isEmpty()) {
                out.completa = false;
            } else {
                out.nomi << t.nome;
                if (radice)
                    out.radice << t.nome;
            }
        }
    }
}

Nodi::const_iterator posizione(const Nodi &nodi, size_t k) { return nodi.begin() + static_cast<std::ptrdiff_t>(k); }

// The nodes [da, fine).
Nodi parte(const Nodi &nodi, size_t da, size_t fine) { return Nodi(posizione(nodi, da), posizione(nodi, fine)); }

// The nodes [da, fine) without the blanks around them.
Nodi copia(const Nodi &nodi, size_t da, size_t fine)
{
    const std::vector<size_t> sig = significativi(nodi, da, fine);
    return sig.empty() ? Nodi() : parte(nodi, sig.front(), sig.back() + 1);
}

void aggiungi(Nodi &a, const Nodi &b) { a.insert(a.end(), b.begin(), b.end()); }

// A RIGHT JOIN B ON c is B LEFT JOIN A ON c: the engine has no right join. What stands left of
// the right join (a table or the joins so far) goes into brackets when it is more than a table.
Nodi riscriviCatena(Nodi nodi)
{
    const Catena c = leggiCatena(nodi, 0, nodi.size());
    if (!c.valida || c.giunzioni.empty())
        return nodi;
    // parenthesised joins among the tables translate their own joins
    auto segnaGruppi = [&](size_t da, size_t a) {
        for (size_t k = da; k < a; ++k)
            if (nodi[k].tipo == Nodo::Gruppo && !subquery(nodi[k]))
                nodi[k].join = true;
    };
    segnaGruppi(c.inizio, c.fineTabella);
    for (const Giunzione &g : c.giunzioni)
        segnaGruppi(g.fineParole, g.fineTabella);
    const Nodo uno = nodo(Nodo::Spazio, QStringLiteral(" "));
    Nodi acc = copia(nodi, c.inizio, c.fineTabella);
    bool accGiunto = false;
    int annidate = 0;   // the joins so far put in brackets: each one a level more
    for (const Giunzione &g : c.giunzioni) {
        const Nodi condizione = copia(nodi, g.fineTabella, g.fine);
        if (g.destra && !condizione.empty()) {
            if (accGiunto && ++annidate > LimiteAnnidamento)
                throw troppoComplessa();
            Nodi nuovo = copia(nodi, g.fineParole, g.fineTabella);
            aggiungi(nuovo, {uno, nodo(Nodo::Parola, QStringLiteral("LEFT")), uno, nodo(Nodo::Parola, QStringLiteral("JOIN")), uno});
            if (accGiunto) {
                Nodo gruppo = nodo(Nodo::Gruppo, QString());
                gruppo.figli = acc;
                gruppo.join = true;
                nuovo.push_back(std::move(gruppo));
            } else {
                aggiungi(nuovo, acc);
            }
            nuovo.push_back(uno);
            aggiungi(nuovo, condizione);
            acc = std::move(nuovo);
        } else {
            acc.push_back(uno);
            aggiungi(acc, copia(nodi, g.inizio, g.fine));
        }
        accGiunto = true;
    }
    Nodi out = parte(nodi, 0, c.inizio);
    aggiungi(out, acc);
    aggiungi(out, parte(nodi, c.fine, nodi.size()));
    return out;
}

// The joins of a FROM clause (or of a parenthesised join), item by item.
Nodi riscriviJoin(const Nodi &nodi)
{
    Nodi out;
    for (const auto &[i, f] : elementi(nodi, 0, nodi.size())) {
        if (i > 0)
            out.push_back(nodi[i - 1]);
        aggiungi(out, riscriviCatena(parte(nodi, i, f)));
    }
    return out;
}

// Words that may stand before the select list's first column.
bool prefissoLista(const Nodo &n)
{
    return parola(n, "DISTINCT") || parola(n, "DISTINCTROW") || parola(n, "ALL") || parola(n, "TOP") || n.tipo == Nodo::Numero;
}

// The * of the select list [da, a) becomes T1.*, T2.* ... in the order of the FROM clause: once
// the joins are turned round, the engine's * would give the columns in another order.
void espandiAsterisco(Nodi &nodi, size_t da, size_t a, const QStringList &tabelle)
{
    QStringList colonne;
    for (const QString &t : tabelle)
        colonne << t + QStringLiteral(".*");
    for (const auto &[i, f] : elementi(nodi, da, a)) {
        std::vector<size_t> sig = significativi(nodi, i, f);
        while (sig.size() > 1 && prefissoLista(nodi[sig.front()]))
            sig.erase(sig.begin());
        if (sig.size() == 1 && simbolo(nodi[sig.front()], "*"))
            nodi[sig.front()] = nodo(Nodo::Grezzo, colonne.join(QStringLiteral(", ")));
    }
}

// ---- DISTINCTROW ------------------------------------------------------------------------------

QString senzaParentesi(QString nome)
{
    if (nome.startsWith(QLatin1Char('[')) || nome.startsWith(QLatin1Char('`')))
        nome = nome.mid(1, nome.size() - 2);
    return nome.toUpper();
}

// The tables whose columns the select list shows; nullopt when that cannot be told (a column
// without its table's name, *, an aggregate).
std::optional<QSet<QString>> tabelleMostrate(const Nodi &nodi, size_t da, size_t a)
{
    static const QSet<QString> aggregati = insiemeParole("COUNT SUM AVG MIN MAX FIRST LAST STDEV STDEVP VAR VARP TOTAL GROUP_CONCAT");
    static const QSet<QString> parole = insiemeParole("AS DISTINCTROW TRUE FALSE NULL AND OR NOT LIKE IS IN BETWEEN MOD");
    QSet<QString> out;
    const std::vector<size_t> sig = significativi(nodi, da, a);
    for (size_t s = 0; s < sig.size(); ++s) {
        const Nodo &n = nodi[sig[s]];
        const Nodo *prima = s > 0 ? &nodi[sig[s - 1]] : nullptr;
        const Nodo *dopo = s + 1 < sig.size() ? &nodi[sig[s + 1]] : nullptr;
        const bool punto = dopo && (simbolo(*dopo, ".") || simbolo(*dopo, "!"));
        const bool dopoPunto = prima && (simbolo(*prima, ".") || simbolo(*prima, "!"));
        if (n.tipo == Nodo::Gruppo) {
            const auto dentro = tabelleMostrate(n.figli, 0, n.figli.size());
            if (!dentro)
                return std::nullopt;
            out += *dentro;
        } else if (simbolo(n, "*") && !dopoPunto) {
            if ((!prima || prima->tipo == Nodo::Virgola || prefissoLista(*prima))
                && (!dopo || dopo->tipo == Nodo::Virgola))
                return std::nullopt;
        } else if (n.tipo == Nodo::Parola || n.tipo == Nodo::Nome) {
            if (n.tipo == Nodo::Parola && dopo && dopo->tipo == Nodo::Gruppo) {
                if (aggregati.contains(n.chiave))
                    return std::nullopt;
            } else if (punto) {
                out << senzaParentesi(n.testo);
            } else if (!dopoPunto && !(prima && parola(*prima, "AS")) && !parole.contains(n.chiave)) {
                return std::nullopt;
            }
        }
    }
    return out;
}

// DISTINCTROW drops the records that repeat one of the tables the query shows columns of. With
// one table (or columns of every table) no record repeats: the word goes. When the query shows
// columns of some of its tables only, the rows are grouped by those tables' records (their rowid);
// where that cannot be told or written (a column without its table, a table inside a parenthesised
// join), the word goes too.
void distinctRow(Nodi &nodi)
{
    for (size_t s = 0; s < nodi.size(); ++s) {
        if (!parola(nodi[s], "SELECT"))
            continue;
        const size_t d = prossimo(nodi, s + 1, nodi.size());
        if (d >= nodi.size() || !parola(nodi[d], "DISTINCTROW"))
            continue;
        size_t da = d + 1;
        while (da < nodi.size() && !parola(nodi[da], "FROM") && !parola(nodi[da], "UNION") && nodi[da].tipo != Nodo::Fine)
            ++da;
        QStringList gruppi;
        if (da < nodi.size() && parola(nodi[da], "FROM")) {
            const size_t fine = fineDa(nodi, da + 1);
            TabelleDa t;
            tabelleDa(nodi, da + 1, fine, t, true);
            const auto mostrate = tabelleMostrate(nodi, d + 1, da);
            size_t dove = fine;
            if (dove < nodi.size() && parola(nodi[dove], "WHERE"))
                dove = fineDa(nodi, dove + 1);
            const bool raggruppata = dove < nodi.size() && (parola(nodi[dove], "GROUP") || parola(nodi[dove], "HAVING"));
            QSet<QString> tutte;
            for (const QString &n : t.nomi)
                tutte << senzaParentesi(n);
            if (t.completa && mostrate && !raggruppata && !mostrate->isEmpty() && *mostrate != tutte) {
                for (const QString &n : t.radice)
                    if (mostrate->contains(senzaParentesi(n)))
                        gruppi << n + QStringLiteral(".rowid");
                if (gruppi.size() == mostrate->size()) {
                    size_t ultimo = dove;
                    while (ultimo > da && spazio(nodi[ultimo - 1]))
                        --ultimo;
                    nodi.insert(posizione(nodi, ultimo),
                                {nodo(Nodo::Spazio, QStringLiteral(" ")),
                                 nodo(Nodo::Grezzo, QStringLiteral("GROUP BY ") + gruppi.join(QStringLiteral(", ")))});
                }
            }
        }
        const size_t dopo = prossimo(nodi, d + 1, nodi.size());
        nodi.erase(posizione(nodi, d), posizione(nodi, dopo));
    }
}

// ---- Statements -------------------------------------------------------------------------------

// DELETE *, the FROM clauses (joins, the * they change) and DISTINCTROW of one level.
Nodi struttura(const Nodi &nodi)
{
    constexpr size_t nessuna = std::numeric_limits<size_t>::max();
    Nodi out;
    size_t select = nessuna;   // the SELECT whose list is being read, in out
    for (size_t k = 0; k < nodi.size(); ++k) {
        const Nodo &n = nodi[k];
        if (parola(n, "DELETE")) {
            out.push_back(n);
            const size_t q = prossimo(nodi, k + 1, nodi.size());
            if (q < nodi.size() && simbolo(nodi[q], "*")) {
                aggiungi(out, parte(nodi, k + 1, q));
                k = prossimo(nodi, q + 1, nodi.size()) - 1;
            }
            continue;
        }
        if (parola(n, "SELECT"))
            select = out.size();
        if (parola(n, "UNION") || n.tipo == Nodo::Fine)
            select = nessuna;
        if (parola(n, "FROM")) {
            const size_t fine = fineDa(nodi, k + 1);
            TabelleDa t;
            tabelleDa(nodi, k + 1, fine, t, true);
            if (t.destra && t.completa && select != nessuna)
                espandiAsterisco(out, select + 1, out.size(), t.nomi);
            out.push_back(n);
            aggiungi(out, riscriviJoin(parte(nodi, k + 1, fine)));
            k = fine - 1;
            continue;
        }
        out.push_back(n);
    }
    distinctRow(out);
    return out;
}

class Traduttore {
public:
    // One level of nodes: a statement, a group, a function's argument.
    QString sequenza(Nodi nodi, bool join, bool piegaLista)
    {
        if (m_profondita >= LimiteAnnidamento)
            throw troppoComplessa();
        ++m_profondita;
        const auto esci = qScopeGuard([this] { --m_profondita; });
        nodi = join ? riscriviJoin(nodi) : struttura(nodi);
        return espressioni(nodi, piegaLista);
    }

private:
    int m_profondita = 0;   // levels of sequenza() open

    // Operators and words that bound the operands at a level: comparisons, logic, clauses, commas.
    static bool confine(const Nodi &nodi, size_t k)
    {
        static const QSet<QString> parole = insiemeParole(
            "SELECT DISTINCT DISTINCTROW ALL TOP FROM WHERE GROUP BY HAVING ORDER ASC DESC "
            "UNION EXCEPT INTERSECT AS ON USING JOIN INNER LEFT RIGHT OUTER CROSS FULL "
            "NATURAL SET VALUES INTO INSERT UPDATE DELETE AND OR NOT XOR EQV IMP LIKE GLOB "
            "MATCH REGEXP IN IS BETWEEN ESCAPE CASE WHEN THEN ELSE END EXISTS LIMIT OFFSET");
        const Nodo &n = nodi[k];
        return n.tipo == Nodo::Virgola || n.tipo == Nodo::Fine || operatoreConfronto(n) || parolaChiave(nodi, k, parole);
    }

    static bool operatoreConfronto(const Nodo &n)
    {
        return n.tipo == Nodo::Simbolo
            && (n.testo == QLatin1String("=") || n.testo == QLatin1String("<>") || n.testo == QLatin1String("<")
                || n.testo == QLatin1String(">") || n.testo == QLatin1String("<=") || n.testo == QLatin1String(">=")
                || n.testo == QLatin1String("!=") || n.testo == QLatin1String("=="));
    }

    static QString bordo(const Nodi &nodi, size_t da, size_t a, bool iniziale)
    {
        QString out;
        if (iniziale)
            for (size_t k = da; k < a && spazio(nodi[k]); ++k)
                out += nodi[k].testo;
        else
            for (size_t k = a; k > da && spazio(nodi[k - 1]); --k)
                out.prepend(nodi[k - 1].testo);
        return out;
    }

    // A level split at its bounds; comparisons fold their text operands, Like patterns translate.
    QString espressioni(const Nodi &nodi, bool piegaLista)
    {
        std::vector<size_t> confini;
        for (size_t k = 0; k < nodi.size(); ++k)
            if (confine(nodi, k))
                confini.push_back(k);
        const size_t nc = confini.size();
        auto inizioSeg = [&](size_t i) { return i == 0 ? size_t(0) : confini[i - 1] + 1; };
        auto fineSeg = [&](size_t i) { return i == nc ? nodi.size() : confini[i]; };
        auto chiave = [&](size_t j) { return nodi[confini[j]].tipo == Nodo::Parola ? nodi[confini[j]].chiave : nodi[confini[j]].testo; };

        // which operands are compared with stored text
        std::vector<bool> piega(nc + 1, piegaLista);
        QString clausola;
        bool traBetween = false;
        for (size_t j = 0; j < nc; ++j) {
            const QString c = chiave(j);
            static const QSet<QString> clausole = insiemeParole("SELECT FROM WHERE SET VALUES HAVING ON GROUP ORDER");
            if (clausole.contains(c))
                clausola = c;
            const bool assegna = clausola == QLatin1String("SET") && c == QLatin1String("=");
            const bool traBetweenAnd = traBetween && c == QLatin1String("AND");
            if ((operatoreConfronto(nodi[confini[j]]) && !assegna) || c == QLatin1String("LIKE") || c == QLatin1String("IN")
                || c == QLatin1String("BETWEEN")) {
                piega[j] = true;
                piega[j + 1] = true;
            } else if (traBetweenAnd) {
                piega[j + 1] = true;
            }
            if (c == QLatin1String("BETWEEN"))
                traBetween = true;
            else if (traBetweenAnd)
                traBetween = false;
        }

        std::vector<QString> pezzi(2 * nc + 1);
        for (size_t i = 0; i <= nc; ++i)
            pezzi[2 * i] = segmento(nodi, inizioSeg(i), fineSeg(i), piega[i]);
        for (size_t j = 0; j < nc; ++j)
            pezzi[2 * j + 1] = nodi[confini[j]].testo;

        for (size_t j = 0; j < nc; ++j) {
            if (chiave(j) != QLatin1String("LIKE") || (j + 1 < nc && chiave(j + 1) == QLatin1String("ESCAPE")))
                continue;
            const size_t ri = inizioSeg(j + 1), rf = fineSeg(j + 1);
            const std::vector<size_t> destro = significativi(nodi, ri, rf);
            if (destro.empty() || (destro.size() == 1 && nodi[destro.front()].tipo == Nodo::Parametro))
                continue;   // LIKE ? : a pattern already in LIKE's form (confronto())
            QString modello;
            if (destro.size() == 1 && nodi[destro.front()].tipo == Nodo::Testo) {
                const QString &testo = nodi[destro.front()].testo;
                const Modello m = leggiModello(testo);
                if (soloLike(m)) {
                    bool escape = false;
                    const QString like = testoLike(m, escape);
                    pezzi[2 * j + 1] = QStringLiteral("LIKE");
                    pezzi[2 * (j + 1)] = bordo(nodi, ri, rf, true) + letterale(like)
                        + (escape ? QStringLiteral(" ESCAPE '\\'") : QString()) + bordo(nodi, ri, rf, false);
                    continue;
                }
                modello = letterale(piegaTesto(testo));
            } else {
                modello = pezzi[2 * (j + 1)].trimmed();
            }
            // X [NOT] LIKE pattern -> [NOT] velmorin_like(pattern, X)
            size_t sinistro = j;
            const bool negato = j > 0 && significativi(nodi, inizioSeg(j), fineSeg(j)).empty() && chiave(j - 1) == QLatin1String("NOT");
            if (negato)
                sinistro = j - 1;
            const size_t li = inizioSeg(sinistro), lf = fineSeg(sinistro);
            if (significativi(nodi, li, lf).empty())
                continue;
            pezzi[2 * sinistro] = bordo(nodi, li, lf, true) + (negato ? QStringLiteral("NOT ") : QString()) + FunzioneLike
                + QLatin1Char('(') + modello + QStringLiteral(", ") + pezzi[2 * sinistro].trimmed() + QLatin1Char(')');
            for (size_t p = 2 * sinistro + 1; p < 2 * (j + 1); ++p)
                pezzi[p].clear();
            pezzi[2 * (j + 1)] = bordo(nodi, ri, rf, false);
        }
        QString out;
        for (const QString &p : pezzi)
            out += p;
        return out;
    }

    static bool soloLetterale(const Nodi &nodi, size_t da, size_t a)
    {
        const std::vector<size_t> sig = significativi(nodi, da, a);
        return sig.size() == 1 && (nodi[sig.front()].tipo == Nodo::Testo || nodi[sig.front()].tipo == Nodo::Numero);
    }

    // An operand between bounds: a & b & c at Jet's precedence (looser than arithmetic, tighter than
    // comparisons), a Null operand counting as ''.
    QString segmento(const Nodi &nodi, size_t da, size_t a, bool piega)
    {
        std::vector<std::pair<size_t, size_t>> operandi;
        size_t inizio = da;
        for (size_t k = da; k < a; ++k) {
            if (simbolo(nodi[k], "&")) {
                operandi.emplace_back(inizio, k);
                inizio = k + 1;
            }
        }
        if (operandi.empty())
            return termini(nodi, da, a, piega);
        operandi.emplace_back(inizio, a);
        QStringList parti;
        for (const auto &[i, f] : operandi) {
            const QString t = termini(nodi, i, f, piega).trimmed();
            parti << (soloLetterale(nodi, i, f) ? t : QStringLiteral("ifnull(%1, '')").arg(t));
        }
        // the result compares without regard to case, like the columns
        return bordo(nodi, da, a, true) + QLatin1Char('(') + parti.join(QStringLiteral(" || ")) + QStringLiteral(") COLLATE NOCASE")
            + bordo(nodi, da, a, false);
    }

    // The terms of an operand: literals, names, calls, groups. piega: the operand is compared with
    // stored text, so a text literal that makes all of it is folded.
    QString termini(const Nodi &nodi, size_t da, size_t a, bool piega)
    {
        const bool unico = significativi(nodi, da, a).size() == 1;
        QString out;
        for (size_t k = da; k < a; ++k) {
            const Nodo &n = nodi[k];
            switch (n.tipo) {
            case Nodo::Testo:
                out += letterale(piega && unico ? piegaTesto(n.testo) : n.testo);
                break;
            case Nodo::Simbolo:
                // [T]![C]: a column of a table
                if (n.testo == QLatin1String("!") && k > da && k + 1 < a
                    && (nodi[k - 1].tipo == Nodo::Nome || nodi[k - 1].tipo == Nodo::Parola)
                    && (nodi[k + 1].tipo == Nodo::Nome || nodi[k + 1].tipo == Nodo::Parola))
                    out += QLatin1Char('.');
                else
                    out += n.testo;
                break;
            case Nodo::Parola: {
                const size_t g = prossimo(nodi, k + 1, a);
                if (g < a && nodi[g].tipo == Nodo::Gruppo && nodi[g].chiuso) {
                    const QString chiamata = funzione(n.chiave, nodi[g].figli);
                    if (!chiamata.isNull()) {
                        out += chiamata;
                        k = g;
                        break;
                    }
                }
                if (n.chiave == QLatin1String("TRUE"))
                    out += QLatin1Char('1');
                else if (n.chiave == QLatin1String("FALSE"))
                    out += QLatin1Char('0');
                else
                    out += n.testo;
                break;
            }
            case Nodo::Gruppo:
                out += QLatin1Char('(') + sequenza(n.figli, n.join, piega && unico && !subquery(n))
                    + (n.chiuso ? QStringLiteral(")") : QString());
                break;
            default:
                out += n.testo;
            }
        }
        return out;
    }

    // Jet's functions; a null QString for the others (they pass as written).
    QString funzione(const QString &nome, const Nodi &figli)
    {
        static const QSet<QString> note = insiemeParole("LEFT$ LEFT RIGHT$ RIGHT MID$ MID CSTR LEN UCASE$ UCASE LCASE$ LCASE TRIM$ CINT CLNG CDBL");
        if (!note.contains(nome))
            return QString();
        QStringList a;
        for (const auto &[i, f] : elementi(figli, 0, figli.size()))
            a << sequenza(parte(figli, i, f), false, false).trimmed();
        if (a.size() == 1 && a.first().isEmpty())
            a.clear();
        QString base = nome;
        base.remove(QLatin1Char('$'));
        const auto n = a.size();
        if (base == QLatin1String("LEFT") && n == 2)
            return QStringLiteral("substr(%1, 1, %2) COLLATE NOCASE").arg(a[0], a[1]);
        if (base == QLatin1String("RIGHT") && n == 2)
            // substr(x, -0) would give the whole text: count from the left instead
            return QStringLiteral("substr(%1, max(length(%1) - (%2) + 1, 1)) COLLATE NOCASE").arg(a[0], a[1]);
        if (base == QLatin1String("MID") && n == 2)
            return QStringLiteral("substr(%1, %2) COLLATE NOCASE").arg(a[0], a[1]);
        if (base == QLatin1String("MID") && n == 3)
            return QStringLiteral("substr(%1, %2, %3) COLLATE NOCASE").arg(a[0], a[1], a[2]);
        if (base == QLatin1String("CSTR") && n == 1)
            return QStringLiteral("CAST(%1 AS TEXT) COLLATE NOCASE").arg(a[0]);
        if ((base == QLatin1String("CINT") || base == QLatin1String("CLNG")) && n == 1)
            return QStringLiteral("CAST(%1 AS INTEGER)").arg(a[0]);
        if (base == QLatin1String("CDBL") && n == 1)
            return QStringLiteral("CAST(%1 AS REAL)").arg(a[0]);
        if (base == QLatin1String("LEN") && n == 1)
            return QStringLiteral("length(%1)").arg(a[0]);
        if (base == QLatin1String("UCASE") && n == 1)
            return QStringLiteral("upper(%1)").arg(a[0]);
        if (base == QLatin1String("LCASE") && n == 1)
            return QStringLiteral("lower(%1)").arg(a[0]);
        if (base == QLatin1String("TRIM") && n == 1)
            return QStringLiteral("trim(%1) COLLATE NOCASE").arg(a[0]);
        return QString();
    }
};

// ---- SQL functions ----------------------------------------------------------------------------

QString testoDi(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

// velmorin_like(pattern, value): Jet's Like; Null when either is Null, like LIKE.
void funzioneLike(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // the pattern is read once per statement
    const auto *m = static_cast<const Modello *>(sqlite3_get_auxdata(ctx, 0));
    Modello letto;
    if (!m) {
        letto = leggiModello(testoDi(argv[0]));
        m = &letto;
        sqlite3_set_auxdata(ctx, 0, new Modello(letto), [](void *p) { delete static_cast<Modello *>(p); });
    }
    // the value folded too: a text kept as typed (an e-mail address) matches whatever the case
    // of its accented letters
    sqlite3_result_int(ctx, corrisponde(*m, piegaTesto(testoDi(argv[1])).toStdU32String()) ? 1 : 0);
}

// nominativo_base(callsign): the home callsign of a portable or special form (Nominativo.h).
void funzioneNominativoBase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = NominativoBase(NormalizzaNominativo(testoDi(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

template <bool Maiuscole>
void funzioneCaso(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString t = testoDi(argv[0]);
    const QByteArray u = (Maiuscole ? maiuscolo(t) : minuscolo(t)).toUtf8();
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

} // namespace

QString versoSqlite(const QString &sqlJet)
{
    int i = 0;
    bool chiusa = false;
    return Traduttore().sequenza(leggiNodi(sqlJet, i, 0, chiusa), false, false);
}

QString modelloLike(const QString &modelloUtente)
{
    const Modello m = leggiModello(modelloUtente);
    if (!soloLike(m))
        return QString();
    bool escape = false;
    return testoLike(m, escape);
}

bool haJolly(const QString &valore) { return valore.contains(QLatin1Char('*')); }

namespace {

// The e-mail address is the one text the archive keeps as typed (TestoArchiviato): its letters
// outside ASCII may be in either case.
bool colonnaComeScritta(const QString &colonna)
{
    QString nome = colonna.section(QLatin1Char('.'), -1);
    nome.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return nome.compare(QLatin1String("EMAIL"), Qt::CaseInsensitive) == 0;
}

bool haLettereNonAscii(const QString &valore)
{
    for (const QChar c : valore)
        if (c.unicode() > 127 && c.isLetter())
            return true;
    return false;
}

// A value as a pattern that matches only itself.
QString comeModello(const QString &valore)
{
    QString m;
    for (const QChar c : valore) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            m += QLatin1Char('[') + c + QLatin1Char(']');
        else
            m += c;
    }
    return m;
}

} // namespace

QString uguaglianza(const QString &colonna, const QString &valore, QVariantList &parametri)
{
    if (colonnaComeScritta(colonna) && haLettereNonAscii(valore)) {
        parametri << comeModello(valore);
        return FunzioneLike + QStringLiteral("(?, ") + colonna + QLatin1Char(')');
    }
    parametri << piegaTesto(valore);
    return colonna + QStringLiteral(" = ?");
}

QString confronto(const QString &colonna, const QString &valore, QVariantList &parametri, bool forzaLike)
{
    if (forzaLike || haJolly(valore)) {
        const Modello m = leggiModello(valore);
        if (!soloLike(m) || (colonnaComeScritta(colonna) && haLettereNonAscii(valore))) {
            parametri << piegaTesto(valore);
            return FunzioneLike + QStringLiteral("(?, ") + colonna + QLatin1Char(')');
        }
        bool escape = false;
        parametri << testoLike(m, escape);
        // Without ESCAPE the engine can still use the column's index for a prefix pattern.
        return colonna + (escape ? QStringLiteral(" LIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ?"));
    }
    return uguaglianza(colonna, valore, parametri);
}

bool corrispondeModello(const QString &valore, const QString &modelloUtente)
{
    return corrisponde(leggiModello(modelloUtente), piegaTesto(valore).toStdU32String());
}

void registraFunzioni(sqlite3 *db)
{
    const int modo = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "velmorin_like", 2, modo, nullptr, funzioneLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, modo, nullptr, funzioneCaso<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, modo, nullptr, funzioneCaso<false>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "nominativo_base", 1, modo, nullptr, funzioneNominativoBase, nullptr, nullptr, nullptr);
}

} // namespace vel::jet
