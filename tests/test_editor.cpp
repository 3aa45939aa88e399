// The editor's rules without its window: numbering, find and replace positions, letter case,
// formatting toggles, bullets, the font of a selection, plain text decoding, file formats,
// the RTF and OpenDocument readers, saving through a save file.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QtTest>

#include "editor/ComandiTesto.h"
#include "editor/FileDocumento.h"
#include "editor/LettoreRtf.h"

using namespace vel;

namespace {

// A run of text of the document: where it starts, its text and format.
struct Tratto {
    QString testo;
    QTextCharFormat formato;
};

QList<Tratto> tratti(const QTextDocument &doc)
{
    QList<Tratto> t;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            t.append({it.fragment().text(), it.fragment().charFormat()});
    return t;
}

// The format of the run holding that text.
QTextCharFormat formatoDi(const QTextDocument &doc, const QString &testo)
{
    const int p = static_cast<int>(doc.toPlainText().indexOf(testo));
    if (p < 0)
        return {};
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(p + 1);
    return c.charFormat();
}

QTextCursor seleziona(QTextDocument &doc, int da, int a)
{
    QTextCursor c(&doc);
    c.setPosition(da);
    c.setPosition(a, QTextCursor::KeepAnchor);
    return c;
}

// Plain text, then bold text, then plain text again.
void conGrassetto(QTextDocument &doc, const QString &prima, const QString &grassetto, const QString &dopo = QString())
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat g;
    g.setFontWeight(QFont::Bold);
    c.insertText(prima, QTextCharFormat());
    c.insertText(grassetto, g);
    c.insertText(dopo, QTextCharFormat());
}

QImage immagineDiProva()
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    return img;
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QList<QTextImageFormat> immagini(const QTextDocument &doc)
{
    QList<QTextImageFormat> l;
    for (const Tratto &t : tratti(doc))
        if (t.formato.isImageFormat())
            l.append(t.formato.toImageFormat());
    return l;
}

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // ---- numbering ------------------------------------------------------------------------------

    void numerazione_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("three lines") << "alpha\nbeta\ngamma" << "1. alpha\n2. beta\n3. gamma\n";
        QTest::newRow("empty box") << "" << "1. \n";
        QTest::newRow("one line") << "alpha" << "1. alpha\n";
        QTest::newRow("last line empty stays unnumbered") << "alpha\n" << "1. alpha\n\n";
        QTest::newRow("empty line inside") << "a\n\nb" << "1. a\n2. \n3. b\n";
        QTest::newRow("blank rest stops") << "a\n   " << "1. a\n   \n";
        QTest::newRow("blank line then text goes on") << "a\n  \nb" << "1. a\n2.   \n3. b\n";
    }
    void numerazione()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QCOMPARE(numeraRighe(testo), atteso);
    }

    void numerazioneDelDocumento()
    {
        QTextDocument doc;
        conGrassetto(doc, QString(), QStringLiteral("alpha"));
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(QStringLiteral("beta"));
        inserisciImmagine(c, immagineDiProva());
        doc.setModified(false);
        numeraDocumento(doc);
        QCOMPARE(doc.toPlainText(), QString("1. alpha\n2. beta\n"));
        // plain text now: no bold, no picture
        for (const Tratto &t : tratti(doc)) {
            QVERIFY(t.formato.fontWeight() < QFont::DemiBold);
            QVERIFY(!t.formato.isImageFormat());
        }
        QVERIFY(doc.isModified());
        doc.undo();   // one step
        QCOMPARE(doc.toPlainText(), QString("alpha\nbeta") + QChar::ObjectReplacementCharacter);
    }

    // ---- find and replace ----------------------------------------------------------------------

    void parolaIntera_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("atteso");
        const QString gatti = QStringLiteral("catalogue\ncat");
        QTest::newRow("second line, not inside catalogue") << gatti << "cat" << 0 << 13 << 10;
        QTest::newRow("case-insensitive") << gatti << "CAT" << 0 << 13 << 10;
        QTest::newRow("inside the found word only") << gatti << "cat" << 10 << 13 << 10;
        QTest::newRow("selection without it") << gatti << "cat" << 0 << 9 << -1;
        QTest::newRow("match must end inside") << gatti << "cat" << 0 << 12 << -1;
        QTest::newRow("between punctuation") << "(cat), dog" << "cat" << 0 << 10 << 1;
        QTest::newRow("accented letters are letters") << QString("perchè cat") << "perch" << 0 << 10 << -1;
        QTest::newRow("empty word") << gatti << "" << 0 << 13 << -1;
    }
    void parolaIntera()
    {
        QFETCH(QString, testo);
        QFETCH(QString, parola);
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(int, atteso);
        QCOMPARE(trovaParolaIntera(testo, parola, da, a), qsizetype(atteso));
    }

    void rigaDellaParola()
    {
        QCOMPARE(rigaDellaPosizione(QStringLiteral("catalogue\ncat"), 10), 1);
        QCOMPARE(rigaDellaPosizione(QStringLiteral("catalogue\ncat"), 0), 0);
        QCOMPARE(rigaDellaPosizione(QStringLiteral("a\nb\nc"), 4), 2);
    }

    void sostituzioneDallaPosizioneDopoIlCursore_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("cercato");
        QTest::addColumn<int>("cursore");
        QTest::addColumn<int>("atteso");
        QTest::newRow("aXa from 0 skips the first a") << "aXa" << "a" << 0 << 2;
        QTest::newRow("aXa from 2 finds none") << "aXa" << "a" << 2 << -1;
        QTest::newRow("case-sensitive") << "aXA" << "a" << 0 << -1;
        QTest::newRow("caret at the end") << "aXa" << "a" << 3 << -1;
        QTest::newRow("empty text searched") << "aXa" << "" << 0 << -1;
    }
    void sostituzioneDallaPosizioneDopoIlCursore()
    {
        QFETCH(QString, testo);
        QFETCH(QString, cercato);
        QFETCH(int, cursore);
        QFETCH(int, atteso);
        QCOMPARE(prossimaOccorrenza(testo, cercato, cursore), qsizetype(atteso));
    }

    void oraEData()
    {
        const QDateTime quando(QDate(2001, 5, 7), QTime(9, 5, 3));
        const QLocale it(QLocale::Italian, QLocale::Italy);
        QCOMPARE(testoOraData(quando, it),
                 it.toString(quando.time(), QLocale::ShortFormat) + " " + it.toString(quando.date(), QLocale::ShortFormat));
        QVERIFY(testoOraData(quando, it).contains("09:05"));
    }

    // ---- formatting ------------------------------------------------------------------------------

    void grassettoSuUnaSelezioneInParteGrassetto()
    {
        QTextDocument doc;
        conGrassetto(doc, QStringLiteral("plain "), QStringLiteral("bold"));
        QTextCursor sel = seleziona(doc, 0, 10);
        QVERIFY(!attributoAttivo(sel, Attributo::Grassetto));
        sel.mergeCharFormat(formatoAlternato(sel, Attributo::Grassetto));
        for (const Tratto &t : tratti(doc))
            QCOMPARE(t.formato.fontWeight(), int(QFont::Bold));
        QVERIFY(attributoAttivo(sel, Attributo::Grassetto));
        sel.mergeCharFormat(formatoAlternato(sel, Attributo::Grassetto));
        for (const Tratto &t : tratti(doc))
            QCOMPARE(t.formato.fontWeight(), int(QFont::Normal));
    }

    void gliAltriAttributi_data()
    {
        QTest::addColumn<int>("attributo");
        QTest::newRow("italic") << int(Attributo::Corsivo);
        QTest::newRow("underline") << int(Attributo::Sottolineato);
        QTest::newRow("strike-through") << int(Attributo::Barrato);
    }
    void gliAltriAttributi()
    {
        QFETCH(int, attributo);
        const auto a = static_cast<Attributo>(attributo);
        QTextDocument doc;
        QTextCursor(&doc).insertText(QStringLiteral("word"));
        QTextCursor sel = seleziona(doc, 0, 4);
        sel.mergeCharFormat(formatoAlternato(sel, a));
        QVERIFY(attributoAttivo(sel, a));
        sel.mergeCharFormat(formatoAlternato(sel, a));
        QVERIFY(!attributoAttivo(sel, a));
    }

    void fontDellaSelezione()
    {
        QTextDocument doc;
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPointSize(10);
        doc.setDefaultFont(base);
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("abc"));
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("DejaVu Serif")});
        f.setFontPointSize(14);
        c.insertText(QStringLiteral("def"), f);
        QCOMPARE(famigliaSelezione(seleziona(doc, 0, 3)), QString("DejaVu Sans"));
        QCOMPARE(dimensioneSelezione(seleziona(doc, 0, 3)), 10.0);
        QCOMPARE(famigliaSelezione(seleziona(doc, 3, 6)), QString("DejaVu Serif"));
        // mixed: nothing shown
        QCOMPARE(famigliaSelezione(seleziona(doc, 0, 6)), QString());
        QCOMPARE(dimensioneSelezione(seleziona(doc, 0, 6)), 0.0);
        // the caret shows the font before it
        QCOMPARE(dimensioneSelezione(seleziona(doc, 5, 5)), 14.0);

        // what typing must change
        const QTextCursor caret = seleziona(doc, 2, 2);
        QVERIFY(formatoPerFont(caret, QString(), 0).isEmpty());              // empty name, size 0
        QVERIFY(formatoPerFont(caret, QStringLiteral("  "), -3).isEmpty());
        QVERIFY(formatoPerFont(caret, QStringLiteral("DejaVu Sans"), 10).isEmpty());   // already so
        const QTextCharFormat nuovo = formatoPerFont(caret, QStringLiteral("DejaVu Serif"), 12);
        QCOMPARE(nuovo.fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
        QCOMPARE(nuovo.fontPointSize(), 12.0);
    }

    void puntiElenco()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("uno"));
        c.insertBlock();
        c.insertText(QStringLiteral("due"));
        c.insertBlock();
        c.insertText(QStringLiteral("tre"));
        const QTextCursor primiDue = seleziona(doc, 0, 5);
        QVERIFY(!puntiElencoAttivi(primiDue));
        alternaPuntiElenco(primiDue);
        QVERIFY(doc.begin().textList());
        QCOMPARE(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(doc.begin().next().textList(), doc.begin().textList());
        QVERIFY(!doc.lastBlock().textList());
        QVERIFY(puntiElencoAttivi(primiDue));
        // a selection reaching a paragraph without a bullet puts bullets on all of them
        const QTextCursor tutti = seleziona(doc, 0, 11);
        QVERIFY(!puntiElencoAttivi(tutti));
        alternaPuntiElenco(tutti);
        QVERIFY(puntiElencoAttivi(tutti));
        // and off again, without the list's indent left behind
        alternaPuntiElenco(tutti);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QVERIFY(!b.textList());
            QCOMPARE(b.blockFormat().indent(), 0);
        }
        QCOMPARE(doc.toPlainText(), QString("uno\ndue\ntre"));
    }

    void maiuscoleEMinuscole()
    {
        QTextDocument doc;
        conGrassetto(doc, QStringLiteral("abc "), QStringLiteral("straße"), QStringLiteral(" xyz"));
        QTextCursor sel = seleziona(doc, 2, 10);
        cambiaMaiuscole(sel, true);
        QCOMPARE(doc.toPlainText(), QString("abC STRASSE xyz"));
        // the selection covers the changed text, each run keeps its format
        QCOMPARE(sel.selectedText(), QString("C STRASSE"));
        QCOMPARE(formatoDi(doc, "STRASSE").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(doc, "abC").fontWeight(), int(QFont::Normal));
        cambiaMaiuscole(sel, false);
        QCOMPARE(doc.toPlainText(), QString("abc strasse xyz"));
        // nothing selected: nothing changes
        QTextCursor caret = seleziona(doc, 1, 1);
        cambiaMaiuscole(caret, true);
        QCOMPARE(doc.toPlainText(), QString("abc strasse xyz"));
    }

    void unImmagineStaNelDocumento()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("x"));
        QImage grande(400, 100, QImage::Format_RGB32);
        grande.fill(Qt::blue);
        inserisciImmagine(c, grande, 200);
        const QList<QTextImageFormat> img = immagini(doc);
        QCOMPARE(img.size(), 1);
        QVERIFY(img.first().name().startsWith("data:image/png;base64,"));
        QCOMPARE(img.first().width(), 200.0);
        QCOMPARE(img.first().height(), 50.0);
        const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(img.first().name()));
        QVERIFY(r.isValid());
    }

    // ---- plain text and formats ---------------------------------------------------------------

    void testoSempliceLetto_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("UTF-8") << QByteArray("perch\xC3\xA8\r\nno") << QString("perchè\nno");
        QTest::newRow("Windows-1252") << QByteArray("perch\xE8\r\n\x80 5") << QString("perchè\n€ 5");
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFperch\xC3\xA8") << QString("perchè");
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEp\0\xE8\0", 6) << QString("pè");
        QTest::newRow("lone carriage returns") << QByteArray("a\rb\n\rc") << QString("a\nb\n\nc");
        QTest::newRow("ASCII") << QByteArray("plain") << QString("plain");
    }
    void testoSempliceLetto()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, atteso);
        QCOMPARE(leggiTestoSemplice(dati), atteso);
    }

    void formatiDeiNomi_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("scrittura");
        QTest::newRow("html") << "/x/lettera.html" << int(FormatoScrittura::Html);
        QTest::newRow("odt") << "/x/Lettera.ODT" << int(FormatoScrittura::Odt);
        QTest::newRow("txt") << "/x/note.txt" << int(FormatoScrittura::Testo);
        QTest::newRow("no extension") << "/x/lettera" << int(FormatoScrittura::Html);
        QTest::newRow("rtf name") << "/x/vecchio.rtf" << int(FormatoScrittura::Html);
        QTest::newRow("folder with a dot") << "/x.odt/lettera" << int(FormatoScrittura::Html);
    }
    void formatiDeiNomi()
    {
        QFETCH(QString, nome);
        QFETCH(int, scrittura);
        QCOMPARE(int(formatoScrittura(nome)), scrittura);
    }

    void formatiLetti_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("atteso");
        QTest::newRow("rtf by header") << QByteArray("{\\rtf1 x}") << "a.txt" << int(FormatoLettura::Rtf);
        QTest::newRow("rtf after a mark and blanks") << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << "a" << int(FormatoLettura::Rtf);
        QTest::newRow("html by name") << QByteArray("<p>x</p>") << "a.htm" << int(FormatoLettura::Html);
        QTest::newRow("html by tag") << QByteArray("<!DOCTYPE HTML><html>") << "a" << int(FormatoLettura::Html);
        QTest::newRow("markdown") << QByteArray("# x") << "a.md" << int(FormatoLettura::Markdown);
        QTest::newRow("odt") << QByteArray("PK\x03\x04rest") << "a.odt" << int(FormatoLettura::Odt);
        QTest::newRow("zip of another name") << QByteArray("PK\x03\x04rest") << "a.zip" << int(FormatoLettura::Testo);
        QTest::newRow("tags in plain text") << QByteArray("a <b>x</b>") << "a.txt" << int(FormatoLettura::Testo);
    }
    void formatiLetti()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, nome);
        QFETCH(int, atteso);
        QCOMPARE(int(formatoLettura(dati, nome)), atteso);
    }

    // ---- RTF ---------------------------------------------------------------------------------------

    void rtfScrittoDaAltri()
    {
        const QByteArray rtf = leggi(QFINDTESTDATA("dati/editor/prova.rtf"));
        QVERIFY(!rtf.isEmpty());
        QTextDocument doc;
        caricaDocumento(doc, rtf, QStringLiteral("/x/prova.rtf"));
        QCOMPARE(doc.toPlainText(),
                 QString("Questo grassetto, questo corsivo, questo rosso.\n"
                         "Perchè no? sottolineato e barrato, grande.\n"
                         "collegamento e {graffe}, euro € fine."));
        QCOMPARE(doc.blockCount(), 3);   // the closing mark opens no empty line
        QCOMPARE(formatoDi(doc, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(doc, "Questo").fontWeight(), int(QFont::Normal));
        QVERIFY(formatoDi(doc, "corsivo").fontItalic());
        QVERIFY(!formatoDi(doc, "grassetto").fontItalic());
        QCOMPARE(formatoDi(doc, "rosso").foreground().color(), QColor(255, 0, 0));
        QVERIFY(!formatoDi(doc, "Perch").hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(formatoDi(doc, "sottolineato").fontUnderline());
        QVERIFY(!formatoDi(doc, "e barrato").fontUnderline());
        QVERIFY(formatoDi(doc, "barrato").fontStrikeOut());
        QCOMPARE(formatoDi(doc, "grande").fontPointSize(), 16.0);
        QCOMPARE(formatoDi(doc, "Perch").fontPointSize(), 11.0);
        // a field shows its result, with the result's own format
        QVERIFY(formatoDi(doc, "collegamento").fontUnderline());
        QCOMPARE(formatoDi(doc, "collegamento").foreground().color(), QColor(0, 0, 255));
        QVERIFY(!formatoDi(doc, "graffe").fontUnderline());
        QVERIFY(!doc.isModified());
        QVERIFY(!doc.isUndoAvailable());
    }

    void rtfCasiParticolari_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("unicode and its fallback") << QByteArray("{\\rtf1\\uc1 a\\u8364?b\\uc2\\u233XYc}") << QString("a€béc");
        QTest::newRow("two unicode words in a row") << QByteArray("{\\rtf1\\uc0 \\u8220\\u8221}") << QString("“”");
        QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\pict\\bin3 {}\\}b}") << QString("ab");
        QTest::newRow("starred destination") << QByteArray("{\\rtf1 a{\\*\\unknownthing x y}b}") << QString("ab");
        QTest::newRow("unknown words dropped") << QByteArray("{\\rtf1 \\foo12 a\\bar-3 b}") << QString("ab");
        QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QString("a\nb\tc");
        QTest::newRow("empty paragraph kept") << QByteArray("{\\rtf1 a\\par\\par b\\par}") << QString("a\n\nb");
        QTest::newRow("blank line at the end") << QByteArray("{\\rtf1 a\\par\\par}") << QString("a\n");
        QTest::newRow("escapes") << QByteArray("{\\rtf1 \\\\ \\{ \\} a\\~b}") << QString("\\ { } a b");
        QTest::newRow("code page 850") << QByteArray("{\\rtf1\\ansi\\ansicpg850 \\'8a}") << QString("è");
        QTest::newRow("typographic words") << QByteArray("{\\rtf1 \\lquote x\\rquote \\emdash}") << QString("‘x’—");
        QTest::newRow("unbalanced braces") << QByteArray("{\\rtf1 a}}}b") << QString("ab");
        QTest::newRow("truncated") << QByteArray("{\\rtf1 a\\'e") << QString("a");
    }
    void rtfCasiParticolari()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, atteso);
        QTextDocument doc;
        leggiRtf(rtf, doc);
        QCOMPARE(doc.toPlainText(), atteso);
        QVERIFY(!doc.toPlainText().contains('\\') || atteso.contains('\\'));
    }

    void rtfGruppiRipristinanoIlFormato()
    {
        QTextDocument doc;
        leggiRtf("{\\rtf1 {\\b\\i uno} due \\plain{\\cf1 tre} \\b quattro\\b0}", doc);
        QCOMPARE(doc.toPlainText(), QString("uno due tre quattro"));
        QCOMPARE(formatoDi(doc, "uno").fontWeight(), int(QFont::Bold));
        QVERIFY(formatoDi(doc, "uno").fontItalic());
        QCOMPARE(formatoDi(doc, "due").fontWeight(), int(QFont::Normal));
        QVERIFY(!formatoDi(doc, "due").fontItalic());
        // a colour index outside the table keeps the default colour
        QVERIFY(!formatoDi(doc, "tre").hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(formatoDi(doc, "quattro").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(doc, "quattro").fontPointSize(), 12.0);   // RTF's default size
    }

    // ---- files ----------------------------------------------------------------------------------------

    void salvataggioSecondoIlNome()
    {
        QTemporaryDir dir;
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat g;
        g.setFontWeight(QFont::Bold);
        g.setForeground(QColor(200, 0, 0));
        c.insertText(QStringLiteral("Perchè "));
        c.insertText(QStringLiteral("grassetto"), g);
        c.insertBlock();
        c.insertText(QStringLiteral("riga due "));
        inserisciImmagine(c, immagineDiProva());

        // HTML: formatted, the picture inside the file, CR LF after the text when asked
        const QString html = dir.filePath("lettera.html");
        QVERIFY(salvaDocumento(doc, html, true));
        const QByteArray datiHtml = leggi(html);
        QVERIFY(datiHtml.endsWith("</html>\r\n"));
        QVERIFY(datiHtml.contains("data:image/png;base64,"));
        QVERIFY(datiHtml.contains("font-weight"));
        QVERIFY(datiHtml.contains("Perch\xC3\xA8"));
        QTextDocument html2;
        caricaDocumento(html2, datiHtml, html);
        QCOMPARE(html2.toPlainText(), doc.toPlainText());
        QCOMPARE(formatoDi(html2, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(immagini(html2).size(), 1);
        QVERIFY(!html2.resource(QTextDocument::ImageResource, QUrl(immagini(html2).first().name())).isNull());
        QVERIFY(salvaDocumento(doc, html, false));
        QVERIFY(leggi(html).endsWith("</html>"));

        // plain text: UTF-8, CR LF between lines, no picture character
        const QString txt = dir.filePath("note.txt");
        QVERIFY(salvaDocumento(doc, txt, true));
        QCOMPARE(leggi(txt), QByteArray("Perch\xC3\xA8 grassetto\r\nriga due \r\n"));

        // OpenDocument: read back with its formats and picture; never a CR LF inside
        const QString odt = dir.filePath("lettera.odt");
        QVERIFY(salvaDocumento(doc, odt, true));
        const QByteArray datiOdt = leggi(odt);
        QVERIFY(datiOdt.startsWith("PK"));
        QVERIFY(salvaDocumento(doc, odt, false));
        QCOMPARE(leggi(odt), datiOdt);
        QTextDocument odt2;
        caricaDocumento(odt2, datiOdt, odt);
        QCOMPARE(odt2.toPlainText(), doc.toPlainText());
        QCOMPARE(formatoDi(odt2, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(odt2, "grassetto").foreground().color(), QColor(200, 0, 0));
        QCOMPARE(formatoDi(odt2, "Perch").fontWeight(), int(QFont::Normal));
        QCOMPARE(immagini(odt2).size(), 1);
        QVERIFY(immagini(odt2).first().name().startsWith("data:image/png"));
    }

    void odtConElenchiESpazi()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("titolo   con spazi"));
        c.insertBlock();
        c.insertText(QStringLiteral("punto uno"));
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        c.createList(lf);
        c.insertBlock();
        c.insertText(QStringLiteral("punto\tdue"));
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centro);
        c.insertText(QStringLiteral("fine"));
        QTemporaryDir dir;
        QVERIFY(salvaDocumento(doc, dir.filePath("e.odt"), false));
        QTextDocument letto;
        caricaDocumento(letto, leggi(dir.filePath("e.odt")), dir.filePath("e.odt"));
        QCOMPARE(letto.toPlainText(), doc.toPlainText());
        QCOMPARE(letto.blockCount(), 4);
        QVERIFY(letto.findBlockByNumber(1).textList());
        QCOMPARE(letto.findBlockByNumber(1).textList(), letto.findBlockByNumber(2).textList());
        QVERIFY(!letto.findBlockByNumber(3).textList());
        QCOMPARE(letto.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
    }

    void unFileNonOdtConQuelNomeSiLeggeComeTesto()
    {
        QTextDocument doc;
        caricaDocumento(doc, QByteArray("PK\x03\x04 not a zip"), QStringLiteral("/x/finto.odt"));
        QVERIFY(doc.toPlainText().startsWith("PK"));
    }

    void leImmaginiCollegateEntranoNelDocumento()
    {
        QTemporaryDir dir;
        QVERIFY(immagineDiProva().save(dir.filePath("foto.png")));
        const QString html = dir.filePath("pagina.html");
        scrivi(html, "<html><body><p>prima <img src=\"foto.png\"> dopo <img src=\"manca.png\"></p></body></html>");
        QTextDocument doc;
        caricaDocumento(doc, leggi(html), html);
        const QList<QTextImageFormat> img = immagini(doc);
        QCOMPARE(img.size(), 2);
        QVERIFY(img.at(0).name().startsWith("data:image/png;base64,"));
        QCOMPARE(img.at(1).name(), QString("manca.png"));   // nothing to take in
        QVERIFY(!doc.isModified());
        // once saved the file no longer needs the picture beside it
        QVERIFY(QFile::remove(dir.filePath("foto.png")));
        QVERIFY(salvaDocumento(doc, dir.filePath("copia.html"), false));
        QVERIFY(!leggi(dir.filePath("copia.html")).contains("foto.png"));
    }

    void unaScritturaFallitaLasciaIlFileComEra()
    {
        QTemporaryDir dir;
        QString errore;
        QVERIFY(!scriviFile(dir.filePath("manca/dentro.html"), "x", &errore));
        QVERIFY(!errore.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("manca/dentro.html")));
        // a file in the way of the folder
        scrivi(dir.filePath("file"), "vecchio");
        QVERIFY(!scriviFile(dir.filePath("file/dentro.txt"), "nuovo"));
        QCOMPARE(leggi(dir.filePath("file")), QByteArray("vecchio"));
        // a good write replaces the whole file
        QVERIFY(scriviFile(dir.filePath("file"), "nuovo"));
        QCOMPARE(leggi(dir.filePath("file")), QByteArray("nuovo"));
    }

    void testoDellaSelezione()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("a") + QChar::Nbsp + QStringLiteral("b"));
        inserisciImmagine(c, immagineDiProva());
        c.insertBlock();
        c.insertText(QStringLiteral("c") + QChar::LineSeparator + QStringLiteral("d"));
        c.select(QTextCursor::Document);
        QCOMPARE(testoSemplice(c), QString("a b\nc\nd"));
        QCOMPARE(datiTestoSemplice(testoSemplice(c)), QByteArray("a b\r\nc\r\nd"));
    }
};

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
