/*
 * Two kinds of helpers. Plain-text helpers (line numbering, whole-word and exact search, the line
 * of a position, time and date) work on a QString. Formatting helpers work on a cursor's
 * selection: perOgniFrammento visits each text run that overlaps it, and blocchiSelezionati lists
 * its paragraphs. The readers (attributoAttivo, famigliaSelezione, dimensioneSelezione,
 * puntiElencoAttivi) decide what formatoAlternato, formatoPerFont and alternaPuntiElenco produce.
 * alternaPuntiElenco, numeraDocumento and cambiaMaiuscole group their edits in one edit block, so
 * each is a single undo step.
 */
#include "editor/ComandiTesto.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "editor/FileDocumento.h"

namespace vel {
namespace {

// Blank as the rule reads it: only spaces, or a line break between spaces.
bool restoVuoto(QStringView resto)
{
    // Only spaces are trimmed: "  \n  " is blank, but "\t" or "\n\n" is not.
    while (!resto.isEmpty() && resto.front() == QLatin1Char(' '))
        resto = resto.mid(1);
    while (!resto.isEmpty() && resto.back() == QLatin1Char(' '))
        resto.chop(1);
    return resto.isEmpty() || resto == QLatin1String("\n");
}

bool carattereDiParola(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }

// Calls f with the format of each run of text inside the selection; false when there is none.
template <typename F>
bool perOgniFrammento(const QTextCursor &cursore, F &&f)
{
    const int inizio = cursore.selectionStart();
    const int fine = cursore.selectionEnd();
    const QTextDocument *doc = cursore.document();
    bool trovato = false;
    for (QTextBlock b = doc->findBlock(inizio); b.isValid() && b.position() < fine; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // A run that only touches the selection's start or end is left out; a selection over
            // no run at all returns false.
            if (fr.position() + fr.length() <= inizio || fr.position() >= fine)
                continue;
            trovato = true;
            f(fr);
        }
    return trovato;
}

bool attivo(const QTextCharFormat &f, Attributo a)
{
    switch (a) {
    // Any weight from DemiBold up counts as bold.
    case Attributo::Grassetto: return f.fontWeight() >= QFont::DemiBold;
    case Attributo::Corsivo: return f.fontItalic();
    case Attributo::Sottolineato: return f.fontUnderline();
    case Attributo::Barrato: return f.fontStrikeOut();
    }
    return false;
}

// The value every run of the selection shares, or the fallback when they differ.
template <typename T, typename Leggi>
T uniforme(const QTextCursor &cursore, Leggi &&leggi, T misto)
{
    const QTextDocument &doc = *cursore.document();
    if (!cursore.hasSelection())
        return leggi(fontEffettivo(doc, cursore.charFormat()));
    std::optional<T> valore;
    bool mescolato = false;
    const bool trovato = perOgniFrammento(cursore, [&](const QTextFragment &fr) {
        const T v = leggi(fontEffettivo(doc, fr.charFormat()));
        // Any two differing runs mark the selection as mixed; later runs cannot undo that.
        if (valore && *valore != v)
            mescolato = true;
        valore = v;
    });
    if (!trovato)
        return leggi(fontEffettivo(doc, cursore.charFormat()));
    return mescolato ? misto : *valore;
}

bool conPuntoElenco(const QTextBlock &b)
{
    // Only disc, circle and square lists count as bullets; numbered lists do not.
    const QTextList *l = b.textList();
    if (!l)
        return false;
    const auto stile = l->format().style();
    return stile == QTextListFormat::ListDisc || stile == QTextListFormat::ListCircle
           || stile == QTextListFormat::ListSquare;
}

QList<QTextBlock> blocchiSelezionati(const QTextCursor &cursore)
{
    const QTextDocument *doc = cursore.document();
    QList<QTextBlock> blocchi;
    const QTextBlock ultimo = doc->findBlock(cursore.selectionEnd());
    // Blocks run from the one holding the selection's start through the one holding its end, so a
    // selection ending at the start of a paragraph includes that paragraph.
    for (QTextBlock b = doc->findBlock(cursore.selectionStart()); b.isValid(); b = b.next()) {
        blocchi.append(b);
        if (b == ultimo)
            break;
    }
    return blocchi;
}

} // namespace

// ---- plain text rules --------------------------------------------------------------------------

QString numeraRighe(const QString &testo)
{
    // The added break makes the text always end in one. For "a\nb": "1. a\n", then the rest "b\n"
    // is not blank, so "2. b\n"; the rest is now empty, giving "1. a\n2. b\n". An empty text gives
    // "1. \n".
    const QString t = testo + QLatin1Char('\n');
    const QStringView v(t);
    QString risultato = QStringLiteral("1. ");
    // Room for about a tenth more for the numbers, so appending seldom reallocates.
    risultato.reserve(t.size() * 11 / 10 + 8);
    int n = 2;
    qsizetype da = 0;
    for (;;) {
        const qsizetype capo = t.indexOf(QLatin1Char('\n'), da);
        if (capo < 0) {
            risultato += v.mid(da);
            break;
        }
        risultato += v.mid(da, capo - da + 1);
        da = capo + 1;
        if (restoVuoto(v.mid(da))) {
            risultato += v.mid(da);
            break;
        }
        risultato += QString::number(n++) + QStringLiteral(". ");
    }
    return risultato;
}

qsizetype trovaParolaIntera(const QString &testo, const QString &parola, qsizetype da, qsizetype a)
{
    if (parola.isEmpty())
        return -1;
    // The bounds are clamped first: da to [0, size], then a to [da, size]. The characters around a
    // match are read from the whole text, even outside [da, a). For "cat" in "concat cat", the
    // match at 3 follows 'n' and is skipped; 7 is returned.
    da = qBound<qsizetype>(0, da, testo.size());
    a = qBound<qsizetype>(da, a, testo.size());
    // Stepping by one also tries overlapping matches.
    for (qsizetype p = testo.indexOf(parola, da, Qt::CaseInsensitive); p >= 0 && p + parola.size() <= a;
         p = testo.indexOf(parola, p + 1, Qt::CaseInsensitive)) {
        const qsizetype dopo = p + parola.size();
        if (p > 0 && carattereDiParola(testo.at(p - 1)))
            continue;
        if (dopo < testo.size() && carattereDiParola(testo.at(dopo)))
            continue;
        return p;
    }
    return -1;
}

int rigaDellaPosizione(const QString &testo, qsizetype posizione)
{
    return static_cast<int>(QStringView(testo).left(qBound<qsizetype>(0, posizione, testo.size())).count(QLatin1Char('\n')));
}

qsizetype prossimaOccorrenza(const QString &testo, const QString &cercato, qsizetype cursore)
{
    // The search starts after the caret: a caret of -1 searches from 0, and a caret at the end or
    // beyond finds nothing.
    const qsizetype da = cursore + 1;
    if (cercato.isEmpty() || da < 0 || da > testo.size())
        return -1;
    return testo.indexOf(cercato, da, Qt::CaseSensitive);
}

QString testoOraData(const QDateTime &quando, const QLocale &locale)
{
    return locale.toString(quando.time(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(quando.date(), QLocale::ShortFormat);
}

// ---- formatting ---------------------------------------------------------------------------------

bool attributoAttivo(const QTextCursor &cursore, Attributo attributo)
{
    if (!cursore.hasSelection())
        return attivo(cursore.charFormat(), attributo);
    bool tutti = true;
    const bool trovato = perOgniFrammento(cursore, [&](const QTextFragment &fr) {
        if (!attivo(fr.charFormat(), attributo))
            tutti = false;
    });
    return trovato ? tutti : attivo(cursore.charFormat(), attributo);
}

QTextCharFormat formatoAlternato(const QTextCursor &cursore, Attributo attributo)
{
    // A mixed selection is not active everywhere, so the toggle turns the attribute on for all of
    // it.
    const bool acceso = !attributoAttivo(cursore, attributo);
    // The format carries only the toggled property, so merging it leaves every other property of
    // the text as it is.
    QTextCharFormat f;
    switch (attributo) {
    case Attributo::Grassetto: f.setFontWeight(acceso ? QFont::Bold : QFont::Normal); break;
    case Attributo::Corsivo: f.setFontItalic(acceso); break;
    case Attributo::Sottolineato: f.setFontUnderline(acceso); break;
    case Attributo::Barrato: f.setFontStrikeOut(acceso); break;
    }
    return f;
}

QFont fontEffettivo(const QTextDocument &doc, const QTextCharFormat &formato)
{
    // Properties the format leaves unset are taken from the document's default font.
    return formato.font().resolve(doc.defaultFont());
}

QString famigliaSelezione(const QTextCursor &cursore)
{
    return uniforme<QString>(cursore, [](const QFont &f) { return f.family(); }, QString());
}

qreal dimensioneSelezione(const QTextCursor &cursore)
{
    return uniforme<qreal>(cursore, [](const QFont &f) { return f.pointSizeF(); }, 0.0);
}

QTextCharFormat formatoPerFont(const QTextCursor &cursore, const QString &famiglia, qreal dimensione)
{
    QTextCharFormat f;
    // A mixed selection reads as an empty name, which differs from any non-blank name, so the
    // family is set.
    if (!famiglia.trimmed().isEmpty() && famigliaSelezione(cursore) != famiglia)
        f.setFontFamilies(QStringList{famiglia});
    if (dimensione > 0 && !qFuzzyCompare(dimensioneSelezione(cursore), dimensione))
        f.setFontPointSize(dimensione);
    return f;
}

bool puntiElencoAttivi(const QTextCursor &cursore)
{
    const QList<QTextBlock> blocchi = blocchiSelezionati(cursore);
    return std::all_of(blocchi.begin(), blocchi.end(), conPuntoElenco);
}

void alternaPuntiElenco(const QTextCursor &cursore)
{
    QTextCursor c = cursore;
    c.beginEditBlock();
    // Works on a copy, since the caller's cursor is const.
    if (puntiElencoAttivi(c)) {
        for (const QTextBlock &b : blocchiSelezionati(c)) {
            if (QTextList *l = b.textList())
                l->remove(b);
            QTextBlockFormat f = b.blockFormat();
            // Each paragraph leaves its list, and its indent returns to 0.
            f.setIndent(0);
            QTextCursor(b).setBlockFormat(f);
        }
    } else {
        QTextListFormat formato;
        formato.setStyle(QTextListFormat::ListDisc);
        formato.setIndent(1);
        // Creates one disc list at indent 1 over the selected paragraphs.
        c.createList(formato);
    }
    c.endEditBlock();
}

void numeraDocumento(QTextDocument &doc)
{
    QString testo = doc.toPlainText();
    // Pictures are dropped: only their replacement characters would remain in the plain text.
    testo.remove(QChar::ObjectReplacementCharacter);
    const QString numerato = numeraRighe(testo);
    QTextCursor c(&doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // The one block left after clearing may still belong to a list. It leaves the list, and its
    // block and character formats are reset so the numbered text comes in plain.
    if (QTextList *l = c.currentList())
        l->remove(c.block());
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    c.insertText(numerato, QTextCharFormat());
    c.endEditBlock();
}

void cambiaMaiuscole(QTextCursor &cursore, bool maiuscole)
{
    if (!cursore.hasSelection())
        return;
    struct Tratto {
        int inizio;
        int fine;
        QTextCharFormat formato;
    };
    const int inizio = cursore.selectionStart();
    const int fine = cursore.selectionEnd();
    QList<Tratto> tratti;
    perOgniFrammento(cursore, [&](const QTextFragment &fr) {
        // Each run is clipped to the selection, so a run half inside is changed only in its
        // selected part.
        tratti.append({qMax(inizio, fr.position()), qMin(fine, fr.position() + fr.length()), fr.charFormat()});
    });
    QTextDocument *doc = cursore.document();
    int differenza = 0;
    QTextCursor c(doc);
    c.beginEditBlock();
    // From the last run back, so that a change of length leaves the earlier runs in place.
    for (auto it = tratti.crbegin(); it != tratti.crend(); ++it) {
        c.setPosition(it->inizio);
        c.setPosition(it->fine, QTextCursor::KeepAnchor);
        const QString prima = c.selectedText();
        const QString dopo = maiuscole ? prima.toUpper() : prima.toLower();
        // Runs whose case does not change and picture runs are left untouched.
        if (dopo == prima || it->formato.isImageFormat())
            continue;
        c.insertText(dopo, it->formato);
        // Case can change the length: "ß" in upper case becomes "SS", one character more.
        differenza += static_cast<int>(dopo.size() - prima.size());
    }
    c.endEditBlock();
    // The selection is restored in its original direction, with its end shifted by the change in
    // length.
    const bool inAvanti = cursore.position() >= cursore.anchor();
    cursore.setPosition(inAvanti ? inizio : fine + differenza);
    cursore.setPosition(inAvanti ? fine + differenza : inizio, QTextCursor::KeepAnchor);
}

void inserisciImmagine(QTextCursor &cursore, const QImage &immagine, qreal larghezzaMassima)
{
    const QString nome = urlDatiImmagine(immagine);
    // The picture is stored in the document under that name, so the image format can refer to it.
    cursore.document()->addResource(QTextDocument::ImageResource, QUrl(nome), immagine);
    QTextImageFormat f;
    f.setName(nome);
    // The height is scaled to keep the proportions: 800×600 with a limit of 400 is shown at
    // 400×300.
    if (larghezzaMassima > 0 && immagine.width() > larghezzaMassima) {
        f.setWidth(larghezzaMassima);
        f.setHeight(immagine.height() * larghezzaMassima / immagine.width());
    }
    cursore.insertImage(f);
}

} // namespace vel
