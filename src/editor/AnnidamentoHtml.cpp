/*
 * Walks an HTML text tag by tag and feeds each start and end tag to a Pila, a stack of the names
 * of the open elements. Comments, declarations, processing instructions and the bodies of style
 * and script are skipped. Before pushing, Pila applies the implied closings and openings: a p
 * closes an open p across inline elements, an li closes an li, a cell gets a row and a row gets a
 * table. It records the deepest stack and the deepest count of tables. The loop checks oltre()
 * before each tag, so it stops at the first tag that pushes past a limit.
 */
#include "editor/AnnidamentoHtml.h"

#include <QList>
#include <QString>

namespace vel {
namespace {

bool lettera(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool spazio(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool tra(QStringView nome, std::initializer_list<const char16_t *> nomi)
{
    for (const char16_t *n : nomi)
        if (nome == QStringView(n))
            return true;
    return false;
}

// Elements the engine never puts anything inside.
bool vuoto(QStringView n) { return tra(n, {u"br", u"img", u"hr", u"meta"}); }

// Elements inside a paragraph that a new paragraph closes.
bool inLinea(QStringView n)
{
    return tra(n, {u"a", u"b", u"i", u"u", u"s", u"em", u"strong", u"span", u"font", u"big", u"small", u"sub",
                   u"sup", u"code", u"tt", u"kbd", u"samp", u"var", u"cite", u"dfn", u"abbr", u"strike", u"del",
                   u"ins", u"nobr", u"q"});
}

// Text up to the end tag of a raw element (style, script): skipped whole.
qsizetype dopoElementoGrezzo(QStringView html, qsizetype da, QStringView nome)
{
    // Matches "</" followed by the name in any case and returns the position of that '<'. The main
    // loop then reads the end tag, which finds no open element of that name and is ignored. With
    // no end tag, the rest of the text is skipped.
    for (qsizetype i = html.indexOf(u"</", da); i >= 0; i = html.indexOf(u"</", i + 2))
        if (html.mid(i + 2, nome.size()).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return html.size();
}

class Pila {
public:
    Pila(int limite, int limiteTabelle) : m_limite(limite), m_limiteTabelle(limiteTabelle) {}

    int massimo() const { return m_massimo; }
    int tabelle() const { return m_tabelle; }
    // Strictly greater: a text that reaches the limit exactly is still within it.
    bool oltre() const { return m_massimo > m_limite || m_tabelle > m_limiteTabelle; }

    void apri(const QString &nome)
    {
        // Steps down over inline elements. If the first other element is a p, it is cut off
        // together with everything above it: [div, p, b, i] then <p> gives [div, p].
        if (nome == u"p") {
            qsizetype i = m_nomi.size() - 1;
            while (i >= 0 && inLinea(m_nomi.at(i)))
                --i;
            if (i >= 0 && m_nomi.at(i) == u"p")
                m_nomi.resize(i);
        } else if (nome == u"li") {
            // Only an li right on top is closed; an li nested in a ul inside another li stays
            // open.
            if (!m_nomi.isEmpty() && m_nomi.last() == u"li")
                m_nomi.removeLast();
        } else if (nome == u"td" || nome == u"th") {
            // A cell with no row open pushes an implied table and tr, so a stray <td> adds three
            // levels and one table.
            if (!scendiA({u"tr"})) {
                aggiungi(QStringLiteral("table"));
                aggiungi(QStringLiteral("tr"));
            }
        } else if (nome == u"tr") {
            if (!scendiA({u"table", u"thead", u"tbody", u"tfoot"}))
                aggiungi(QStringLiteral("table"));
        } else if (nome == u"thead" || nome == u"tbody" || nome == u"tfoot" || nome == u"caption") {
            // With no table open, the whole stack is emptied.
            if (!scendiA({u"table"}))
                m_nomi.clear();
        } else if (nome == u"dd") {
            if (!scendiA({u"dt", u"dl"}))
                m_nomi.clear();
        } else if (nome == u"dt") {
            if (!scendiA({u"dl"}))
                m_nomi.clear();
        }
        aggiungi(nome);
    }

    void chiudi(QStringView nome)
    {
        // Closes the nearest open element of that name and every element opened after it.
        for (qsizetype i = m_nomi.size() - 1; i >= 0; --i)
            if (m_nomi.at(i) == nome) {
                m_nomi.resize(i);
                return;
            }
        // an end tag without its start tag is ignored
    }

private:
    // Closes the elements above the nearest of those names; false when none is open.
    bool scendiA(std::initializer_list<const char16_t *> nomi)
    {
        for (qsizetype i = m_nomi.size() - 1; i >= 0; --i)
            if (tra(m_nomi.at(i), nomi)) {
                // Keeps the found element itself and drops only what is above it.
                m_nomi.resize(i + 1);
                return true;
            }
        return false;
    }

    void aggiungi(const QString &nome)
    {
        m_nomi.append(nome);
        m_massimo = qMax(m_massimo, static_cast<int>(m_nomi.size()));
        if (nome == u"table")
            m_tabelle = qMax(m_tabelle, static_cast<int>(m_nomi.count(nome)));
    }

    int m_limite;
    int m_limiteTabelle;
    int m_massimo = 0;
    int m_tabelle = 0;
    QList<QString> m_nomi;
};

} // namespace

MisuraHtml misuraHtml(QStringView html, int limite, int limiteTabelle)
{
    MisuraHtml misura;
    Pila pila(limite, limiteTabelle);
    const qsizetype n = html.size();
    qsizetype pos = 0;
    while (!pila.oltre()) {
        const qsizetype lt = html.indexOf(u'<', pos);
        // A '<' as the last character ends the scan.
        if (lt < 0 || lt + 1 >= n)
            break;
        qsizetype i = lt + 1;
        if (html.mid(i, 3) == u"!--") {
            const qsizetype fine = html.indexOf(u"-->", i + 3);
            // An unterminated comment swallows the rest of the text.
            pos = fine < 0 ? n : fine + 3;
            continue;
        }
        if (html.at(i) == u'!' || html.at(i) == u'?') {
            const qsizetype fine = html.indexOf(u'>', i);
            pos = fine < 0 ? n : fine + 1;
            continue;
        }
        const bool chiusura = html.at(i) == u'/';
        if (chiusura)
            ++i;
        // In "a < b" or "</ " the '<' is text; the search resumes just after it.
        if (i >= n || !lettera(html.at(i))) {
            pos = i;   // a '<' of the text
            continue;
        }
        const qsizetype inizioNome = i;
        while (i < n && (lettera(html.at(i)) || html.at(i).isDigit() || html.at(i) == u'-' || html.at(i) == u':'))
            ++i;
        const QString nome = html.mid(inizioNome, i - inizioNome).toString().toLower();
        // the attributes, with '>' inside quoted values; a '/' before the '>' closes the tag
        bool chiusoSubito = false;
        QChar virgolette;
        // Quotes are tracked so that a '>' inside a value does not end the tag. A '/' sets
        // chiusoSubito and any later non-blank character clears it, so <br /> self-closes but <a
        // href=x/y> does not.
        for (; i < n; ++i) {
            const QChar c = html.at(i);
            if (!virgolette.isNull()) {
                if (c == virgolette)
                    virgolette = QChar();
            } else if (c == u'"' || c == u'\'') {
                virgolette = c;
            } else if (c == u'>') {
                break;
            } else if (c == u'/') {
                chiusoSubito = true;
            } else if (!spazio(c)) {
                chiusoSubito = false;
            }
        }
        // An unterminated tag is still counted and applied; pos at the end stops the next round.
        pos = i < n ? i + 1 : n;
        if (chiusura) {
            pila.chiudi(nome);
            continue;
        }
        // Counts every start tag, including empty, self-closed, style and script elements.
        ++misura.elementi;
        if (nome == u"style" || nome == u"script") {
            pos = dopoElementoGrezzo(html, pos, nome);
            continue;
        }
        if (vuoto(nome) || chiusoSubito)
            continue;
        pila.apri(nome);
    }
    // After an early stop, the depth is one above the limit that was passed.
    misura.profondita = pila.massimo();
    misura.tabelle = pila.tabelle();
    return misura;
}

} // namespace vel
