// The translation of the Jet dialect, and its Like patterns.
//
// Each input is translated as a statement: a translation or an engine error (DbError), never a
// crash, a hang or a runaway allocation. The same bytes, split at the first NUL into a pattern
// and a value, are matched three ways that must agree: the program's Like match, a plain glob
// matcher written here from the rules of Jet's patterns (dynamic programming over pattern and
// value), and, for the patterns LIKE can express, the engine's LIKE on the translated pattern.
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

#include "archive/Database.h"
#include "archive/JetSql.h"
#include "platform/Testo.h"

namespace {

sqlite3 *g_db = nullptr;
sqlite3_stmt *g_like = nullptr;

[[noreturn]] void fallito(const char *perche, const QString &modello, const QString &valore)
{
    std::fprintf(stderr, "fuzz_jetsql: %s\npattern: %s\nvalue: %s\n", perche, qPrintable(modello), qPrintable(valore));
    std::abort();
}

// ---- the plain glob matcher ----------------------------------------------------------------

// One element of a pattern: a character, any one (?), a digit (#), any run (*), or a list.
struct Elemento {
    enum Tipo { Char, Uno, Cifra, Tutto, Lista } tipo = Char;
    char32_t c = 0;
    bool no = false;
    std::u32string lista;   // pairs of bounds
};

Elemento elemento(Elemento::Tipo tipo, char32_t c = 0)
{
    Elemento e;
    e.tipo = tipo;
    e.c = c;
    return e;
}

// The rules: * ? # as wildcards; [list] one character of the list (a-z a range, a leading !
// negates a list of more than one character), [] nothing at all, a [ without ] itself;
// anything else itself. The pattern's letters are folded as the archive folds stored text.
std::vector<Elemento> elementi(const QString &modello)
{
    const std::u32string p = vel::piegaTesto(modello).toStdU32String();
    std::vector<Elemento> out;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == U'*')
            out.push_back(elemento(Elemento::Tutto));
        else if (p[i] == U'?')
            out.push_back(elemento(Elemento::Uno));
        else if (p[i] == U'#')
            out.push_back(elemento(Elemento::Cifra));
        else if (p[i] == U'[' && p.find(U']', i + 1) != std::u32string::npos) {
            const size_t fine = p.find(U']', i + 1);
            std::u32string dentro = p.substr(i + 1, fine - i - 1);
            i = fine;
            if (dentro.empty())
                continue;
            Elemento e = elemento(Elemento::Lista);
            if (dentro.size() > 1 && dentro[0] == U'!') {
                e.no = true;
                dentro.erase(0, 1);
            }
            for (size_t k = 0; k < dentro.size(); ++k) {
                if (k + 2 < dentro.size() && dentro[k + 1] == U'-') {
                    e.lista += {dentro[k], dentro[k + 2]};
                    k += 2;
                } else {
                    e.lista += {dentro[k], dentro[k]};
                }
            }
            out.push_back(e);
        } else {
            out.push_back(elemento(Elemento::Char, p[i]));
        }
    }
    return out;
}

char32_t minuscola(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
char32_t maiuscola(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

bool uno(const Elemento &e, char32_t c)
{
    switch (e.tipo) {
    case Elemento::Char:
        return minuscola(e.c) == minuscola(c);
    case Elemento::Uno:
        return true;
    case Elemento::Cifra:
        return c >= U'0' && c <= U'9';
    case Elemento::Lista:
        for (size_t k = 0; k < e.lista.size(); k += 2)
            for (const char32_t x : {c, minuscola(c), maiuscola(c)})
                if (x >= e.lista[k] && x <= e.lista[k + 1])
                    return !e.no;
        return e.no;
    case Elemento::Tutto:
        break;
    }
    return false;
}

// m[i][j]: the first i elements match the first j characters.
bool glob(const std::vector<Elemento> &p, const std::u32string &v)
{
    std::vector<std::vector<char>> m(p.size() + 1, std::vector<char>(v.size() + 1, 0));
    m[0][0] = 1;
    for (size_t i = 1; i <= p.size(); ++i)
        for (size_t j = 0; j <= v.size(); ++j) {
            if (p[i - 1].tipo == Elemento::Tutto)
                m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
            else
                m[i][j] = j > 0 && m[i - 1][j - 1] && uno(p[i - 1], v[j - 1]);
        }
    return m[p.size()][v.size()];
}

// ---- the engine's LIKE -----------------------------------------------------------------------

bool likeMotore(const QString &like, const QString &valore)
{
    const QByteArray l = like.toUtf8(), v = valore.toUtf8();
    sqlite3_reset(g_like);
    sqlite3_bind_text(g_like, 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(g_like, 2, l.constData(), static_cast<int>(l.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(g_like) != SQLITE_ROW)
        fallito(sqlite3_errmsg(g_db), like, valore);
    return sqlite3_column_int(g_like, 0) != 0;
}

void modelli(const uint8_t *dati, size_t n)
{
    const std::string testo(reinterpret_cast<const char *>(dati), n);
    const size_t nul = testo.find('\0');
    if (nul == std::string::npos)
        return;
    // short enough for the dynamic programming; NULs out, as the engine's texts end at one
    QString modello = QString::fromUtf8(testo.substr(0, nul)).left(200);
    QString valore = QString::fromUtf8(testo.substr(nul + 1)).left(200);
    modello.remove(QChar(0));
    valore.remove(QChar(0));
    const bool programma = vel::jet::corrispondeModello(valore, modello);
    if (programma != glob(elementi(modello), valore.toStdU32String()))
        fallito(programma ? "Like matches, the glob matcher does not" : "the glob matcher matches, Like does not", modello, valore);
    const QString like = vel::jet::modelloLike(modello);
    if (!like.isNull() && likeMotore(like, valore) != programma)
        fallito(programma ? "Like matches, the engine's LIKE does not" : "the engine's LIKE matches, Like does not", like, valore);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (sqlite3_open(":memory:", &g_db) != SQLITE_OK)
        std::abort();
    vel::jet::registraFunzioni(g_db);
    if (sqlite3_prepare_v2(g_db, "SELECT ?1 LIKE ?2 ESCAPE '\\'", -1, &g_like, nullptr) != SQLITE_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    try {
        vel::jet::versoSqlite(QString::fromUtf8(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(n)));
    } catch (const vel::DbError &) {
    }
    modelli(dati, n);
    return 0;
}
