// The editor's rules without its window: numbering, find and replace positions, letter case,
// formatting toggles, bullets, the font of a selection, plain text decoding, file formats,
// the RTF and OpenDocument readers and their limits, the nesting of HTML, the RTF writer,
// pictures beside a document, saving through a save file.
#include <QAbstractTextDocumentLayout>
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

#include "editor/AnnidamentoHtml.h"
#include "editor/ComandiTesto.h"
#include "editor/FileDocumento.h"
#include "editor/LettoreRtf.h"
#include "editor/ScrittoreRtf.h"
#include "support/PipeProva.h"
#include "support/ZipProva.h"

using namespace vel;

namespace {

// A run of text of the document: where it starts, its text and format.
struct Tratto {
    // The fragment's text. A fragment lies inside one block, so the paragraph break between blocks
    // is not in it and no run here spans two paragraphs.
    QString testo;
    // The one character format shared by the whole run. A picture's run carries a QTextImageFormat
    // here, which immagini() relies on.
    QTextCharFormat formato;
};

// Walks every block and every fragment in document order, so the list follows the text. An empty
// document has one block with no fragments and gives an empty list.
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
    // Only the first occurrence is looked at, so callers pass text whose first match is the run
    // they mean, such as "Perch" for the plain start of a line.
    const int p = static_cast<int>(doc.toPlainText().indexOf(testo));
    // Text that is not there gives an empty format, whose properties all read as unset.
    if (p < 0)
        return {};
    // QTextCursor takes a non-const document. The cursor here only reads.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // A cursor reports the format of the character before it, so standing one past the match's
    // start reads the match's first character. For "plain bold" and "bold", p is 6 and the cursor
    // at 7 reads the 'b' at 6.
    c.setPosition(p + 1);
    return c.charFormat();
}

// The anchor goes to da and the position to a. With da equal to a there is no selection, only a
// caret. Positions count each paragraph break as one character.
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
    // Appends at the end, so calls add up after whatever the document already holds.
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat g;
    g.setFontWeight(QFont::Bold);
    // Each insert passes its own format. The plain parts therefore get an empty format instead of
    // the bold of the text just before them. An empty prima or dopo inserts nothing.
    c.insertText(prima, QTextCharFormat());
    c.insertText(grassetto, g);
    c.insertText(dopo, QTextCharFormat());
}

QImage immagineDiProva()
{
    // A small solid picture, 6 by 4 pixels, enough for a picture run without weight in the saved
    // files.
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    return img;
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    // A file that cannot be opened reads as an empty array, so callers that check isEmpty also
    // catch a missing file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    // QVERIFY returns only from this helper, but QtTest records the failure, so the calling test
    // still fails.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QList<QTextImageFormat> immagini(const QTextDocument &doc)
{
    // One entry per picture run, not per picture character. Adjacent pictures with the same format
    // merge into one fragment, which the twenty references in limitiDiUnOdt rely on.
    QList<QTextImageFormat> l;
    for (const Tratto &t : tratti(doc))
        if (t.formato.isImageFormat())
            l.append(t.formato.toImageFormat());
    return l;
}

// An OpenDocument text whose body is the text given (and a bold text style "B").
QByteArray odt(const QByteArray &corpo, const QList<QPair<QString, QByteArray>> &altre = {})
{
    // Declares the namespaces the tests' bodies use (text, draw, xlink, svg) and the automatic
    // style B that the spans in limitiDiUnOdt name.
    const QByteArray contenuto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
        "<office:automatic-styles><style:style style:name=\"B\" style:family=\"text\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>"
        "<office:body><office:text>"
        + corpo + "</office:text></office:body></office:document-content>";
    // The mimetype entry comes first and content.xml second. Entries in altre, such as
    // Pictures/f.png, follow after them.
    QList<QPair<QString, QByteArray>> voci{{"mimetype", "application/vnd.oasis.opendocument.text"},
                                           {"content.xml", contenuto}};
    // Appending lets a body refer to pictures kept in the package beside content.xml.
    voci += altre;
    return test::zipInMemoria(voci);
}

QByteArray png(const QImage &img)
{
    // The QBuffer writes straight into dati, so dati holds the encoded PNG once save returns.
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return dati;
}

// A small PNG whose header declares a picture of that size (its pixels are not there).
QByteArray pngDichiarato(quint32 larghezza, quint32 altezza)
{
    // By the PNG standard, an 8-byte signature comes first, then the IHDR length (4 bytes) and its
    // type at 12 to 15. Its width sits at 16 and its height at 20, both big-endian.
    QByteArray dati = png(QImage(1, 1, QImage::Format_RGB32));
    // Writes v big-endian, most significant byte first. 30000 is 0x00007530, so the four bytes
    // become 00 00 75 30.
    auto metti = [&](int posizione, quint32 v) {
        for (int i = 0; i < 4; ++i)
            dati[posizione + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    metti(16, larghezza);
    metti(20, altezza);
    // the header's CRC-32, over its type and data
    quint32 crc = 0xFFFFFFFFu;
    // The CRC covers the 4 type bytes and the 13 data bytes, 12 through 28. The 4 CRC bytes follow
    // at 29.
    for (int i = 12; i < 29; ++i) {
        // Bitwise reflected CRC-32, one byte at a time.
        crc ^= static_cast<quint8>(dati.at(i));
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The stored CRC is the complement of the register. With a correct CRC, a decoder accepts the
    // header and trusts the declared size, though only one pixel's data follows.
    metti(29, ~crc);
    return dati;
}

// Changes of format in a paragraph.
int cambiDiFormato(const QTextBlock &b)
{
    // Counts each run whose format index differs from the run before, the first run included.
    // Bold, plain, bold gives 3, and an empty paragraph gives 0.
    int cambi = 0;
    int prima = -1;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormatIndex() != prima) {
            prima = it.fragment().charFormatIndex();
            ++cambi;
        }
    // Neighbouring fragments with the same format are normally merged, so this is in effect the
    // number of runs of a paragraph.
    return cambi;
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows for the slot of the same
// name, which runs once per row.
class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // ---- numbering ------------------------------------------------------------------------------

    void numerazione_data()
    {
        // The text of a box and the numbered text expected back. Each expected result ends with a
        // newline.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("three lines") << "alpha\nbeta\ngamma" << "1. alpha\n2. beta\n3. gamma\n";
        // Even an empty box gets one number.
        QTest::newRow("empty box") << "" << "1. \n";
        QTest::newRow("one line") << "alpha" << "1. alpha\n";
        // A trailing newline leaves a last, empty line, and that line is not numbered.
        QTest::newRow("last line empty stays unnumbered") << "alpha\n" << "1. alpha\n\n";
        QTest::newRow("empty line inside") << "a\n\nb" << "1. a\n2. \n3. b\n";
        // A last line of only blanks is kept as it is, without a number.
        QTest::newRow("blank rest stops") << "a\n   " << "1. a\n   \n";
        // Blanks followed by more text do count as a line, so "2. " comes before its two spaces.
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
        // With an empty prima, the whole of "alpha" is bold.
        conGrassetto(doc, QString(), QStringLiteral("alpha"));
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(QStringLiteral("beta"));
        // The picture adds an object replacement character after "beta".
        inserisciImmagine(c, immagineDiProva());
        // Clearing the flag first means the isModified check below proves that numeraDocumento
        // itself marks the change.
        doc.setModified(false);
        numeraDocumento(doc);
        // The picture's character is gone and the numbered text ends with a newline, as
        // numeraRighe writes it.
        QCOMPARE(doc.toPlainText(), QString("1. alpha\n2. beta\n"));
        // plain text now: no bold, no picture
        for (const Tratto &t : tratti(doc)) {
            // Anything below DemiBold is not bold, whatever exact weight the plain text was given.
            QVERIFY(t.formato.fontWeight() < QFont::DemiBold);
            QVERIFY(!t.formato.isImageFormat());
        }
        QVERIFY(doc.isModified());
        // A single undo brings back both paragraphs, the bold and the picture, so the whole
        // numbering is one edit.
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
        // "catalogue" takes positions 0 to 8, the line break 9 and "cat" 10 to 12. The text is 13
        // long.
        const QString gatti = QStringLiteral("catalogue\ncat");
        // The "cat" at 0 is the start of "catalogue" and is passed over. The first whole word is
        // at 10.
        QTest::newRow("second line, not inside catalogue") << gatti << "cat" << 0 << 13 << 10;
        QTest::newRow("case-insensitive") << gatti << "CAT" << 0 << 13 << 10;
        // A range of exactly 10 to 13 still finds the word that fills it.
        QTest::newRow("inside the found word only") << gatti << "cat" << 10 << 13 << 10;
        // A range ending at 9 stops before the second line, so there is no whole word.
        QTest::newRow("selection without it") << gatti << "cat" << 0 << 9 << -1;
        // The match must end inside the range. 10 + 3 is 13, past the end at 12.
        QTest::newRow("match must end inside") << gatti << "cat" << 0 << 12 << -1;
        // Parentheses are not letters, so they bound the word, which starts at 1.
        QTest::newRow("between punctuation") << "(cat), dog" << "cat" << 0 << 10 << 1;
        // è is a letter, so "perch" inside "perchè" has no boundary after it.
        QTest::newRow("accented letters are letters") << QString("perchè cat") << "perch" << 0 << 10 << -1;
        // An empty word never matches.
        QTest::newRow("empty word") << gatti << "" << 0 << 13 << -1;
    }
    void parolaIntera()
    {
        QFETCH(QString, testo);
        QFETCH(QString, parola);
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(int, atteso);
        // Compared as qsizetype, the type the search returns.
        QCOMPARE(trovaParolaIntera(testo, parola, da, a), qsizetype(atteso));
    }

    void rigaDellaParola()
    {
        QCOMPARE(rigaDellaPosizione(QStringLiteral("catalogue\ncat"), 10), 1);
        QCOMPARE(rigaDellaPosizione(QStringLiteral("catalogue\ncat"), 0), 0);
        // In "a\nb\nc", position 4 is the 'c', on the third line, counted from 0 as 2.
        QCOMPARE(rigaDellaPosizione(QStringLiteral("a\nb\nc"), 4), 2);
    }

    void sostituzioneDallaPosizioneDopoIlCursore_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("cercato");
        QTest::addColumn<int>("cursore");
        QTest::addColumn<int>("atteso");
        // An occurrence starting at the caret itself is passed over. From 0, the 'a' at 0 is
        // skipped and the one at 2 is found.
        QTest::newRow("aXa from 0 skips the first a") << "aXa" << "a" << 0 << 2;
        QTest::newRow("aXa from 2 finds none") << "aXa" << "a" << 2 << -1;
        // Unlike trovaParolaIntera, this search tells 'a' from 'A'.
        QTest::newRow("case-sensitive") << "aXA" << "a" << 0 << -1;
        // A caret at the very end, 3 in a 3-letter text, leaves nothing to search.
        QTest::newRow("caret at the end") << "aXa" << "a" << 3 << -1;
        // An empty search text finds nothing, rather than matching at every position.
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
        // A fixed moment keeps the result the same on every run.
        const QDateTime quando(QDate(2001, 5, 7), QTime(9, 5, 3));
        const QLocale it(QLocale::Italian, QLocale::Italy);
        // The expected text is built from the same locale's short formats, time first, then date,
        // joined by one space.
        QCOMPARE(testoOraData(quando, it),
                 it.toString(quando.time(), QLocale::ShortFormat) + " " + it.toString(quando.date(), QLocale::ShortFormat));
        // Pins down the zero-padded hour that the Italian short time shows.
        QVERIFY(testoOraData(quando, it).contains("09:05"));
    }

    // ---- formatting ------------------------------------------------------------------------------

    void grassettoSuUnaSelezioneInParteGrassetto()
    {
        QTextDocument doc;
        conGrassetto(doc, QStringLiteral("plain "), QStringLiteral("bold"));
        // Positions 0 to 10 cover all of "plain bold", only half of it bold.
        QTextCursor sel = seleziona(doc, 0, 10);
        // Partly bold does not count as bold, so toggling adds bold instead of removing it.
        QVERIFY(!attributoAttivo(sel, Attributo::Grassetto));
        sel.mergeCharFormat(formatoAlternato(sel, Attributo::Grassetto));
        // After the toggle, every run, the plain one included, has the bold weight.
        for (const Tratto &t : tratti(doc))
            QCOMPARE(t.formato.fontWeight(), int(QFont::Bold));
        QVERIFY(attributoAttivo(sel, Attributo::Grassetto));
        // A second toggle on the now fully bold selection removes bold from every run.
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
        // The attribute travels through the data table as an int, a type QtTest columns already
        // handle, and is cast back here.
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
        // The document's default font is the fallback. "abc" is inserted with no font properties
        // of its own.
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPointSize(10);
        doc.setDefaultFont(base);
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("abc"));
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("DejaVu Serif")});
        f.setFontPointSize(14);
        c.insertText(QStringLiteral("def"), f);
        // "abc" reports the default font's family and size, because its own format sets neither.
        QCOMPARE(famigliaSelezione(seleziona(doc, 0, 3)), QString("DejaVu Sans"));
        QCOMPARE(dimensioneSelezione(seleziona(doc, 0, 3)), 10.0);
        QCOMPARE(famigliaSelezione(seleziona(doc, 3, 6)), QString("DejaVu Serif"));
        // mixed: nothing shown
        QCOMPARE(famigliaSelezione(seleziona(doc, 0, 6)), QString());
        // A size of 0.0 stands for a selection mixing sizes.
        QCOMPARE(dimensioneSelezione(seleziona(doc, 0, 6)), 0.0);
        // the caret shows the font before it
        QCOMPARE(dimensioneSelezione(seleziona(doc, 5, 5)), 14.0);

        // what typing must change
        const QTextCursor caret = seleziona(doc, 2, 2);
        // An empty name and size 0 ask for nothing, so no format is returned.
        QVERIFY(formatoPerFont(caret, QString(), 0).isEmpty());              // empty name, size 0
        // A blank name and a negative size are also treated as nothing asked.
        QVERIFY(formatoPerFont(caret, QStringLiteral("  "), -3).isEmpty());
        // A font equal to the one already in use changes nothing, so typing keeps its format.
        QVERIFY(formatoPerFont(caret, QStringLiteral("DejaVu Sans"), 10).isEmpty());   // already so
        // A new family and size both go into the format that typing will use.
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
        // "uno" is 0 to 2 and the break is 3, so 0 to 5 reaches into "due". Both first paragraphs
        // are touched.
        const QTextCursor primiDue = seleziona(doc, 0, 5);
        QVERIFY(!puntiElencoAttivi(primiDue));
        alternaPuntiElenco(primiDue);
        // The new list uses the disc style.
        QVERIFY(doc.begin().textList());
        QCOMPARE(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
        // Both paragraphs share one list rather than two lists of one item.
        QCOMPARE(doc.begin().next().textList(), doc.begin().textList());
        // The third paragraph, outside the selection, stays without a bullet.
        QVERIFY(!doc.lastBlock().textList());
        QVERIFY(puntiElencoAttivi(primiDue));
        // a selection reaching a paragraph without a bullet puts bullets on all of them
        const QTextCursor tutti = seleziona(doc, 0, 11);
        // Two with bullets and one without do not count as bullets on.
        QVERIFY(!puntiElencoAttivi(tutti));
        alternaPuntiElenco(tutti);
        QVERIFY(puntiElencoAttivi(tutti));
        // and off again, without the list's indent left behind
        alternaPuntiElenco(tutti);
        // Every paragraph leaves the list and its indent goes back to 0.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QVERIFY(!b.textList());
            QCOMPARE(b.blockFormat().indent(), 0);
        }
        // Bullets add no characters, so the plain text is what it was.
        QCOMPARE(doc.toPlainText(), QString("uno\ndue\ntre"));
    }

    void maiuscoleEMinuscole()
    {
        QTextDocument doc;
        // "abc " is 0 to 3, the bold "straße" 4 to 9, then " xyz". The selection 2 to 10 is "c
        // straße".
        conGrassetto(doc, QStringLiteral("abc "), QStringLiteral("straße"), QStringLiteral(" xyz"));
        QTextCursor sel = seleziona(doc, 2, 10);
        cambiaMaiuscole(sel, true);
        // ß in upper case is "SS", so the changed text is one character longer than before.
        QCOMPARE(doc.toPlainText(), QString("abC STRASSE xyz"));
        // the selection covers the changed text, each run keeps its format
        QCOMPARE(sel.selectedText(), QString("C STRASSE"));
        // The bold of "straße" carries over to "STRASSE".
        QCOMPARE(formatoDi(doc, "STRASSE").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(doc, "abC").fontWeight(), int(QFont::Normal));
        cambiaMaiuscole(sel, false);
        // Lower case gives "strasse"; the ß does not come back.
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
        // With 200 as the third argument, the 400 by 100 picture is given width 200 and height 50,
        // its 4 to 1 ratio kept.
        inserisciImmagine(c, grande, 200);
        const QList<QTextImageFormat> img = immagini(doc);
        QCOMPARE(img.size(), 1);
        // The picture is held as a data URL, so its name is the picture itself and needs no file.
        QVERIFY(img.first().name().startsWith("data:image/png;base64,"));
        QCOMPARE(img.first().width(), 200.0);
        QCOMPARE(img.first().height(), 50.0);
        // The picture is also registered as a resource under that name, so layout finds it without
        // decoding the URL.
        const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(img.first().name()));
        QVERIFY(r.isValid());
    }

    // ---- plain text and formats ---------------------------------------------------------------

    void testoSempliceLetto_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("atteso");
        // Valid UTF-8 is read as UTF-8, and CR LF becomes a single line break.
        QTest::newRow("UTF-8") << QByteArray("perch\xC3\xA8\r\nno") << QString("perchè\nno");
        // Bytes that are not valid UTF-8 are read as Windows-1252, where 0x80 is the euro sign.
        QTest::newRow("Windows-1252") << QByteArray("perch\xE8\r\n\x80 5") << QString("perchè\n€ 5");
        // The UTF-8 byte order mark is removed, not shown as a character.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFperch\xC3\xA8") << QString("perchè");
        // FF FE marks little-endian UTF-16. The length 6 is given because the data holds zero
        // bytes, where the plain char constructor would stop.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEp\0\xE8\0", 6) << QString("pè");
        // Only the CR LF pair makes one break. A lone CR is a break, so "\n\r" makes two.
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
        // A name with .html is written as HTML.
        QTest::newRow("html") << "/x/lettera.html" << int(FormatoScrittura::Html);
        // Extensions are matched whatever their case.
        QTest::newRow("odt") << "/x/Lettera.ODT" << int(FormatoScrittura::Odt);
        QTest::newRow("txt") << "/x/note.txt" << int(FormatoScrittura::Testo);
        // A name without an extension is written as HTML.
        QTest::newRow("no extension") << "/x/lettera" << int(FormatoScrittura::Html);
        QTest::newRow("rtf") << "/x/vecchio.RTF" << int(FormatoScrittura::Rtf);
        // Markdown can be read, as formatiLetti shows, but is not written.
        QTest::newRow("markdown, read only") << "/x/note.md" << int(FormatoScrittura::Nessuno);
        // Only the file name's own suffix counts; a dot in a folder is ignored.
        QTest::newRow("folder with a dot") << "/x.odt/lettera" << int(FormatoScrittura::Html);
        QTest::newRow("a format not written") << "/x/lettera.doc" << int(FormatoScrittura::Nessuno);
        // An unknown suffix after a dot gives no format, unlike a name with no dot at all.
        QTest::newRow("a dot in the name") << "/x/lettera.2024" << int(FormatoScrittura::Nessuno);
    }
    void formatiDeiNomi()
    {
        QFETCH(QString, nome);
        QFETCH(int, scrittura);
        QCOMPARE(int(formatoScrittura(nome)), scrittura);
        // nomeScrivibile is true exactly when formatoScrittura names a format.
        QCOMPARE(nomeScrivibile(nome), scrittura != int(FormatoScrittura::Nessuno));
    }

    void formatiLetti_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("atteso");
        // The RTF header wins over a .txt name.
        QTest::newRow("rtf by header") << QByteArray("{\\rtf1 x}") << "a.txt" << int(FormatoLettura::Rtf);
        // A byte order mark and blank characters before the header are skipped.
        QTest::newRow("rtf after a mark and blanks") << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << "a" << int(FormatoLettura::Rtf);
        QTest::newRow("html by name") << QByteArray("<p>x</p>") << "a.htm" << int(FormatoLettura::Html);
        // An HTML doctype in the content is enough, with no extension at all.
        QTest::newRow("html by tag") << QByteArray("<!DOCTYPE HTML><html>") << "a" << int(FormatoLettura::Html);
        QTest::newRow("markdown") << QByteArray("# x") << "a.md" << int(FormatoLettura::Markdown);
        // The zip signature with an .odt name gives OpenDocument.
        QTest::newRow("odt") << QByteArray("PK\x03\x04rest") << "a.odt" << int(FormatoLettura::Odt);
        // The same bytes under another name read as text, so both the signature and the name are
        // needed.
        QTest::newRow("zip of another name") << QByteArray("PK\x03\x04rest") << "a.zip" << int(FormatoLettura::Testo);
        // Tags inside a .txt file are kept as text, not read as HTML.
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
        // QFINDTESTDATA locates the file relative to the test's source or build folder.
        const QByteArray rtf = leggi(QFINDTESTDATA("dati/editor/prova.rtf"));
        QVERIFY(!rtf.isEmpty());
        DocumentoEditor doc;
        const EsitoLettura esito = caricaDocumento(doc, rtf, QStringLiteral("/x/prova.rtf"));
        QVERIFY(esito.letto);
        // fedele false reports that the loaded document does not hold everything the file had.
        QVERIFY(!esito.fedele);   // fonts, styles and the rest are left out
        QCOMPARE(doc.toPlainText(),
                 QString("Questo grassetto, questo corsivo, questo rosso.\n"
                         "Perchè no? sottolineato e barrato, grande.\n"
                         "collegamento e {graffe}, euro € fine."));
        // The RTF's final paragraph mark adds no paragraph.
        QCOMPARE(doc.blockCount(), 3);   // the closing mark opens no empty line
        QCOMPARE(formatoDi(doc, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(doc, "Questo").fontWeight(), int(QFont::Normal));
        QVERIFY(formatoDi(doc, "corsivo").fontItalic());
        QVERIFY(!formatoDi(doc, "grassetto").fontItalic());
        QCOMPARE(formatoDi(doc, "rosso").foreground().color(), QColor(255, 0, 0));
        // The colour of this run is not set at all, rather than set to black.
        QVERIFY(!formatoDi(doc, "Perch").hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(formatoDi(doc, "sottolineato").fontUnderline());
        // The underline stops where the underlined text ends.
        QVERIFY(!formatoDi(doc, "e barrato").fontUnderline());
        QVERIFY(formatoDi(doc, "barrato").fontStrikeOut());
        QCOMPARE(formatoDi(doc, "grande").fontPointSize(), 16.0);
        QCOMPARE(formatoDi(doc, "Perch").fontPointSize(), 11.0);
        // a field shows its result, with the result's own format
        QVERIFY(formatoDi(doc, "collegamento").fontUnderline());
        QCOMPARE(formatoDi(doc, "collegamento").foreground().color(), QColor(0, 0, 255));
        // Escaped braces are plain text and carry none of the field's formatting.
        QVERIFY(!formatoDi(doc, "graffe").fontUnderline());
        // Loading is not an edit: the document is unmodified and has nothing to undo.
        QVERIFY(!doc.isModified());
        QVERIFY(!doc.isUndoAvailable());
    }

    void rtfCasiParticolari_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("unicode and its fallback") << QByteArray("{\\rtf1\\uc1 a\\u8364?b\\uc2\\u233XYc}") << QString("a€béc");
        QTest::newRow("two unicode words in a row") << QByteArray("{\\rtf1\\uc0 \\u8220\\u8221}") << QString("“”");
        // A negative value is taken as 65536 plus it: 65536 - 4064 = 61472, which is 0xF020.
        QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
        // \bin3 takes the next 3 bytes, here "{}\", as raw data. Braces and the backslash among
        // them neither open nor close groups.
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\pict\\bin3 {}\\}b}") << QString("ab");
        // A group starting with \* and an unknown word is skipped whole.
        QTest::newRow("starred destination") << QByteArray("{\\rtf1 a{\\*\\unknownthing x y}b}") << QString("ab");
        // Unknown words with positive or negative numbers are dropped, together with the single
        // space that ends them.
        QTest::newRow("unknown words dropped") << QByteArray("{\\rtf1 \\foo12 a\\bar-3 b}") << QString("ab");
        QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QString("a\nb\tc");
        // Two marks in a row keep the empty paragraph between them.
        QTest::newRow("empty paragraph kept") << QByteArray("{\\rtf1 a\\par\\par b\\par}") << QString("a\n\nb");
        // The last mark adds nothing, but the one before it still leaves an empty last line.
        QTest::newRow("blank line at the end") << QByteArray("{\\rtf1 a\\par\\par}") << QString("a\n");
        // \\, \{ and \} give the characters themselves. \~ is a non-breaking space, which plain
        // text shows as a space.
        QTest::newRow("escapes") << QByteArray("{\\rtf1 \\\\ \\{ \\} a\\~b}") << QString("\\ { } a b");
        // \ansicpg850 selects code page 850 for the \' hex bytes that follow.
        QTest::newRow("code page 850") << QByteArray("{\\rtf1\\ansi\\ansicpg850 \\'8a}") << QString("è");
        QTest::newRow("typographic words") << QByteArray("{\\rtf1 \\lquote x\\rquote \\emdash}") << QString("‘x’—");
        QTest::newRow("unbalanced braces") << QByteArray("{\\rtf1 a}}}b") << QString("ab");
        // A hex escape cut short at the end of the data is dropped without the reader failing.
        QTest::newRow("truncated") << QByteArray("{\\rtf1 a\\'e") << QString("a");
        QTest::newRow("control characters and paragraph marks in the text")
            << QByteArray("{\\rtf1 a\\'00\\'0a\\'0d\\u8233?\\u0 \\u-559?\\u65532?b\\'09c}") << QString("ab\tc");
        QTest::newRow("groups nested deeper than a thousand")
            << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "\\b a" + QByteArray(100000, '}') + "b}" << QString("ab");
    }
    void rtfCasiParticolari()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, atteso);
        QTextDocument doc;
        leggiRtf(rtf, doc);
        QCOMPARE(doc.toPlainText(), atteso);
        // No backslash of a control word is left in the text unless the expected text has one.
        QVERIFY(!doc.toPlainText().contains('\\') || atteso.contains('\\'));
    }

    void rtfGruppiRipristinanoIlFormato()
    {
        QTextDocument doc;
        // Closing {\b\i uno} drops bold and italic. \plain resets the format, {\cf1 tre} names a
        // colour with no colour table, and \b0 ends the last bold.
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
        // Bold red text, a second paragraph and a picture: enough to see what each format keeps.
        inserisciImmagine(c, immagineDiProva());

        // HTML: formatted, the picture inside the file, CR LF after the text when asked
        const QString html = dir.filePath("lettera.html");
        // true asks for a CR LF at the end.
        QVERIFY(salvaDocumento(doc, html, true));
        const QByteArray datiHtml = leggi(html);
        DocumentoEditor html2;
        // With true, the HTML ends with a CR LF after the closing tag.
        QVERIFY(datiHtml.endsWith("</html>\r\n"));
        QVERIFY(datiHtml.contains("data:image/png;base64,"));
        QVERIFY(datiHtml.contains("font-weight"));
        QVERIFY(datiHtml.contains("Perch\xC3\xA8"));
        // HTML read back is reported as faithful.
        QVERIFY(caricaDocumento(html2, datiHtml, html).fedele);
        QCOMPARE(html2.toPlainText(), doc.toPlainText());
        QCOMPARE(formatoDi(html2, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(immagini(html2).size(), 1);
        // The reloaded picture has its resource, because the file carries the data itself.
        QVERIFY(!html2.resource(QTextDocument::ImageResource, QUrl(immagini(html2).first().name())).isNull());
        QVERIFY(salvaDocumento(doc, html, false));
        // With false, no line break follows the closing tag.
        QVERIFY(leggi(html).endsWith("</html>"));

        // plain text: UTF-8, CR LF between lines, no picture character
        const QString txt = dir.filePath("note.txt");
        QVERIFY(salvaDocumento(doc, txt, true));
        // Text files get CR LF after every line, the last included. The picture's character is
        // dropped and the trailing space of "riga due " is kept.
        QCOMPARE(leggi(txt), QByteArray("Perch\xC3\xA8 grassetto\r\nriga due \r\n"));

        // OpenDocument: read back with its formats and picture; never a CR LF inside
        const QString odt = dir.filePath("lettera.odt");
        QVERIFY(salvaDocumento(doc, odt, true));
        const QByteArray datiOdt = leggi(odt);
        QVERIFY(datiOdt.startsWith("PK"));
        QVERIFY(salvaDocumento(doc, odt, false));
        // true and false write the same bytes, so the flag does not touch an OpenDocument file,
        // and writing twice gives the same bytes.
        QCOMPARE(leggi(odt), datiOdt);
        DocumentoEditor odt2;
        const EsitoLettura esito = caricaDocumento(odt2, datiOdt, odt);
        // letto and fedele must both hold: the file was read, and nothing was left out.
        QVERIFY(esito.letto && esito.fedele);
        QCOMPARE(odt2.toPlainText(), doc.toPlainText());
        QCOMPARE(formatoDi(odt2, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(odt2, "grassetto").foreground().color(), QColor(200, 0, 0));
        QCOMPARE(formatoDi(odt2, "Perch").fontWeight(), int(QFont::Normal));
        QCOMPARE(immagini(odt2).size(), 1);
        // The picture comes back embedded as a data URL.
        QVERIFY(immagini(odt2).first().name().startsWith("data:image/png"));
    }

    void odtConElenchiESpazi()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        // Runs of spaces and a tab (below) are what XML text does not keep as they are, so
        // comparing the plain text checks they survive.
        c.insertText(QStringLiteral("titolo   con spazi"));
        c.insertBlock();
        c.insertText(QStringLiteral("punto uno"));
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // The second paragraph starts the list, and the paragraph inserted next continues it.
        c.createList(lf);
        c.insertBlock();
        c.insertText(QStringLiteral("punto\tdue"));
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        // The new paragraph takes only the centred format and no list, so the list ends before it.
        c.insertBlock(centro);
        c.insertText(QStringLiteral("fine"));
        QTemporaryDir dir;
        QVERIFY(salvaDocumento(doc, dir.filePath("e.odt"), false));
        DocumentoEditor letto;
        QVERIFY(caricaDocumento(letto, leggi(dir.filePath("e.odt")), dir.filePath("e.odt")).letto);
        QCOMPARE(letto.toPlainText(), doc.toPlainText());
        QCOMPARE(letto.blockCount(), 4);
        QVERIFY(letto.findBlockByNumber(1).textList());
        QCOMPARE(letto.findBlockByNumber(1).textList(), letto.findBlockByNumber(2).textList());
        QVERIFY(!letto.findBlockByNumber(3).textList());
        // The mask keeps only the horizontal flags, since the alignment may also carry vertical
        // ones.
        QCOMPARE(letto.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
    }

    void unOdtIlleggibileNonSiApre_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("motivo");
        const QString illeggibile = "not an OpenDocument text the editor can read";
        // The zip signature alone, followed by bytes that are not a zip.
        QTest::newRow("no zip") << QByteArray("PK\x03\x04 not a zip") << illeggibile;
        // content.xml of random bytes, as a file protected by a password holds
        QTest::newRow("random content.xml")
            << test::zipInMemoria({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", test::byteCasuali(4000)}})
            << illeggibile;
        QTest::newRow("no content.xml") << test::zipInMemoria({{"mimetype", "application/vnd.oasis.opendocument.text"}})
                                        << illeggibile;
        // content.xml is present but holds no office:text body.
        QTest::newRow("no text body") << test::zipInMemoria({{"content.xml", "<?xml version=\"1.0\"?><a/>"}}) << illeggibile;
        // 17 MB of text in 17 KB: refused while unpacking, never held whole
        QTest::newRow("inflated content") << odt("<text:p>" + QByteArray(17 * 1024 * 1024, 'a') + "</text:p>")
                                          << "unpacks to more than 16 MB";
    }
    void unOdtIlleggibileNonSiApre()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, motivo);
        DocumentoEditor doc;
        const EsitoLettura esito = caricaDocumento(doc, dati, QStringLiteral("/x/lettera.odt"));
        QVERIFY(!esito.letto);
        // The reason must appear in the error, so a wrong refusal does not pass.
        QVERIFY2(esito.errore.contains(motivo), qPrintable(esito.errore));
        // A failed OpenDocument file is not shown as plain text instead.
        QVERIFY(!doc.toPlainText().startsWith("PK"));   // never its raw bytes
    }

    void limitiDiUnOdt()
    {
        // a run of blanks counts at most a thousand (two billion asked)
        DocumentoEditor spazi;
        // text:c asks for 2,000,000,000 spaces, and 1,000 are given.
        EsitoLettura esito = caricaDocumento(spazi, odt("<text:p>a<text:s text:c=\"2000000000\"/>b</text:p>"), "/x/s.odt");
        QVERIFY(esito.letto);
        QCOMPARE(spazi.toPlainText(), "a" + QString(1000, ' ') + "b");

        // 10,000 alternating bold and plain runs in one paragraph: the text whole, the formats
        // up to the limit, and the document never saved over its file
        QByteArray corpo = "<text:p>";
        // 5,000 pairs of bold 'a' and plain 'a' make 10,000 runs in one paragraph.
        for (int i = 0; i < 5000; ++i)
            corpo += "<text:span text:style-name=\"B\">a</text:span>a";
        DocumentoEditor tratti;
        esito = caricaDocumento(tratti, odt(corpo + "</text:p><text:p>dopo</text:p>"), "/x/t.odt");
        QVERIFY(esito.letto);
        // Formats past the limit are lost, so the load is not faithful.
        QVERIFY(!esito.fedele);
        // All 10,000 letters stay, and the next paragraph is read after the capped one.
        QCOMPARE(tratti.toPlainText(), QString(10000, 'a') + "\ndopo");
        // Exactly LimiteTratti format changes survive in the first paragraph.
        QCOMPARE(cambiDiFormato(tratti.firstBlock()), LimiteTratti);
        // "aa" first occurs at 0, and formatoDi reads the character at 0, the first span, which is
        // bold.
        QCOMPARE(formatoDi(tratti, "aa").fontWeight(), int(QFont::Bold));

        // twenty references to one picture: decoded once, one name in the document
        QImage foto(400, 300, QImage::Format_RGB32);
        foto.fill(QColor(20, 120, 220));
        QByteArray riferimenti = "<text:p>";
        for (int i = 0; i < 20; ++i)
            riferimenti += "<draw:frame svg:width=\"2cm\" svg:height=\"1.5cm\"><draw:image xlink:href=\"Pictures/f.png\"/></draw:frame>";
        DocumentoEditor figure;
        esito = caricaDocumento(figure, odt(riferimenti + "</text:p>", {{"Pictures/f.png", png(foto)}}), "/x/f.odt");
        QVERIFY(esito.letto);
        // Each reference still gives its own picture character.
        QCOMPARE(figure.toPlainText(), QString(20, QChar::ObjectReplacementCharacter));
        const QList<QTextImageFormat> img = immagini(figure);   // the same picture side by side: one run
        // The twenty identical picture formats side by side merge into one run.
        QCOMPARE(img.size(), 1);
        QVERIFY(img.first().name().startsWith("data:image/png;base64,"));
        // 400 × 300 pixels at 4 bytes each is 480,000, counted once, not twenty times.
        QCOMPARE(figure.pixelDecodificati(), qint64(400) * 300 * 4);

        // a picture that would take more than the budget decoded is left out, the text stays
        DocumentoEditor troppe;
        // The header declares 30,000 by 30,000, which is 900,000,000 pixels or 3,600,000,000 bytes
        // at 4 each. The budget check turns it down before decoding, so the count stays 0.
        esito = caricaDocumento(troppe, odt("<text:p>x<draw:frame><draw:image xlink:href=\"Pictures/e.png\"/></draw:frame>y</text:p>",
                                            {{"Pictures/e.png", pngDichiarato(30000, 30000)}}),
                                "/x/e.odt");
        QVERIFY(esito.letto);
        // The picture leaves no character behind; only "x" and "y" remain.
        QCOMPARE(troppe.toPlainText(), QString("xy"));
        QCOMPARE(troppe.pixelDecodificati(), qint64(0));
    }

    void leImmaginiCollegateEntranoNelDocumento()
    {
        QTemporaryDir dir;
        QVERIFY(immagineDiProva().save(dir.filePath("foto.png")));
        const QString html = dir.filePath("pagina.html");
        // One picture exists beside the page and one does not.
        scrivi(html, "<html><body><p>prima <img src=\"foto.png\"> dopo <img src=\"manca.png\"></p></body></html>");
        DocumentoEditor doc;
        QVERIFY(caricaDocumento(doc, leggi(html), html).letto);
        const QList<QTextImageFormat> img = immagini(doc);
        QCOMPARE(img.size(), 2);
        // The picture on disk is taken into the document as a data URL.
        QVERIFY(img.at(0).name().startsWith("data:image/png;base64,"));
        // The missing one keeps its relative name.
        QCOMPARE(img.at(1).name(), QString("manca.png"));   // nothing to take in
        // Taking pictures in does not count as an edit.
        QVERIFY(!doc.isModified());
        // once saved the file no longer needs the picture beside it
        QVERIFY(QFile::remove(dir.filePath("foto.png")));
        QVERIFY(salvaDocumento(doc, dir.filePath("copia.html"), false));
        // The picture file is deleted first, so the copy must carry the data itself, with no link
        // to foto.png.
        QVERIFY(!leggi(dir.filePath("copia.html")).contains("foto.png"));
    }

    void unaScritturaFallitaLasciaIlFileComEra()
    {
        QTemporaryDir dir;
        QString errore;
        // The folder does not exist, so the write fails, reports why and creates no file.
        QVERIFY(!scriviFile(dir.filePath("manca/dentro.html"), "x", &errore));
        QVERIFY(!errore.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("manca/dentro.html")));
        // a file in the way of the folder
        scrivi(dir.filePath("file"), "vecchio");
        // A file stands where a folder is needed. The write fails and the existing file is
        // untouched.
        QVERIFY(!scriviFile(dir.filePath("file/dentro.txt"), "nuovo"));
        QCOMPARE(leggi(dir.filePath("file")), QByteArray("vecchio"));
        // a good write replaces the whole file
        QVERIFY(scriviFile(dir.filePath("file"), "nuovo"));
        // The new content replaces the old; it is not appended to it.
        QCOMPARE(leggi(dir.filePath("file")), QByteArray("nuovo"));
    }

    // ---- hostile and huge documents ---------------------------------------------------------------

    void annidamentoHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("profondita");
        QTest::addColumn<int>("tabelle");
        // html, body, p and b give 4 levels. There are no tables.
        QTest::newRow("plain page") << "<html><body><p>a <b>b</b></p><p>c</p></body></html>" << 4 << 0;
        // Each <p> closes the one before, so depth stays at body and p, which is 2.
        QTest::newRow("paragraphs never closed") << "<body>" + QString("<p>x").repeated(5000) << 2 << 0;
        // Each <li> closes the previous item, leaving ul and li, 2 levels.
        QTest::newRow("list items never closed") << "<ul>" + QString("<li>x").repeated(5000) << 2 << 0;
        // Unclosed cells and rows close each other, so table, tr and td stay 3 deep. tabelle
        // counts table nesting, here 1.
        QTest::newRow("cells and rows never closed") << "<table>" + QString("<tr><td>x<td>y").repeated(1000) << 3 << 1;
        // A lone cell counts as if inside a table and a row: 3 levels, one table.
        QTest::newRow("a cell without its table") << "<td>x" << 3 << 1;
        // Empty elements and a self-closed div open no level.
        QTest::newRow("empty elements") << QString("<br><img src=x><hr/><meta a=b><div/>").repeated(1000) << 0 << 0;
        // End tags without a start tag are ignored, and only <b> counts.
        QTest::newRow("end tags without start tags") << QString("</div></table>").repeated(1000) + "<b>x</b>" << 1 << 0;
        // Tags inside a comment, a script or a style are not counted, and the doctype opens no
        // level, leaving only <i>.
        QTest::newRow("comments, doctype and scripts")
            << "<!DOCTYPE html><!-- <div><div><div> --><script>'<div><div>'</script><style>p>a{}</style><i>x</i>" << 1 << 0;
        // The > inside the quoted title does not end the tag, so a and b make 2.
        QTest::newRow("quoted > in an attribute") << "<a title=\"1 > 0\"><b>x</b></a>" << 2 << 0;
        // The new <p> closes the open b and i, so the deepest point stays at p, b, i.
        QTest::newRow("inline elements closed by a paragraph") << "<p><b><i>x<p>y" << 3 << 0;
        // Each table adds table, tr and td: 8 × 3 is 24 levels, 8 tables.
        QTest::newRow("nested tables") << QString("<table><tr><td>").repeated(8) + "x" << 24 << 8;
        // Closed tables side by side never nest, so the deepest is 3 and tables stay at 1.
        QTest::newRow("tables side by side") << QString("<table><tr><td>x</td></tr></table>").repeated(50) << 3 << 1;
        // The counts stop where the eleventh table opens: ten full tables are 30 levels and the
        // eleventh adds 1, giving 31 and 11.
        QTest::newRow("tables nested deeper than allowed") << QString("<table><tr><td>").repeated(5000) << 31 << 11;
        // Counting likewise stops at 101, one past the 100 levels of the error below.
        QTest::newRow("nested divisions") << QString("<div>").repeated(100000) << 101 << 0;
    }
    void annidamentoHtml()
    {
        QFETCH(QString, html);
        QFETCH(int, profondita);
        QFETCH(int, tabelle);
        const MisuraHtml m = misuraHtml(html);
        QCOMPARE(m.profondita, profondita);
        QCOMPARE(m.tabelle, tabelle);
    }

    void unHtmlTroppoAnnidatoNonSiApre_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("5,000 nested tables") << "<html><body>" + QString("<table><tr><td>").repeated(5000) + "x"
                                                    + QString("</td></tr></table>").repeated(5000) + "</body></html>"
                                             << "its tables nest more than 10 levels deep";
        QTest::newRow("100,000 nested divisions") << "<html><body>" + QString("<div>").repeated(100000) + "x"
                                                         + QString("</div>").repeated(100000) + "</body></html>"
                                                  << "its elements nest more than 100 levels deep";
    }
    void unHtmlTroppoAnnidatoNonSiApre()
    {
        QFETCH(QString, html);
        QFETCH(QString, motivo);
        DocumentoEditor doc;
        const EsitoLettura esito = caricaDocumento(doc, html.toUtf8(), QStringLiteral("/x/pagina.html"));
        QVERIFY(!esito.letto);
        QCOMPARE(esito.errore, motivo);
        // nesting at the limits still opens, and is laid out
        DocumentoEditor limite;
        // Ten tables are 30 levels, and 69 divisions bring the total to 99, under 100. Table
        // nesting is exactly at its limit of 10.
        const QString tabelle = QString("<table><tr><td>").repeated(10) + "x" + QString("<div>").repeated(69);
        QVERIFY(caricaDocumento(limite, tabelle.toUtf8(), QStringLiteral("/x/pagina.html")).letto);
        // A height above zero shows that layout ran to the end on a document this deep.
        QVERIFY(limite.documentLayout()->documentSize().height() > 0);
    }

    void immaginiChePipeODispositivi()
    {
        // pictures of a page that are a named pipe and an endless device: never opened
        QTemporaryDir dir;
        // A named pipe with no writer. Opening it for reading would block, so opening it would
        // hang the test.
        test::PipeSenzaScrittore pipe(dir.filePath("fifo.png"));
        QVERIFY(pipe.pronta());
        QVERIFY(immagineDiProva().save(dir.filePath("vera.png")));
        const QString html = dir.filePath("pagina.html");
        // The pipe is named both as a stylesheet and as a picture. /dev/zero never ends.
        scrivi(html, "<html><head><link rel=\"stylesheet\" href=\"fifo.png\"></head><body><p>a <img src=\"fifo.png\"> b "
                     "<img src=\"/dev/zero\"> c <img src=\"vera.png\"></p></body></html>");
        DocumentoEditor doc;
        const EsitoLettura esito = caricaDocumento(doc, leggi(html), html);
        QVERIFY(esito.letto);
        // Layout asks for every picture, so any read of the pipe would have happened by now.
        QVERIFY(doc.documentLayout()->documentSize().height() > 0);   // laid out: every picture asked for
        QVERIFY(!pipe.aperta());
        const QList<QTextImageFormat> img = immagini(doc);
        QCOMPARE(img.size(), 3);
        // The pipe and the device keep their names as links and are not taken in.
        QCOMPARE(img.at(0).name(), QString("fifo.png"));   // the links stay as they were
        QCOMPARE(img.at(1).name(), QString("/dev/zero"));
        // The ordinary file beside the page is taken in as a data URL.
        QVERIFY(img.at(2).name().startsWith("data:image/png;base64,"));
        // saved, the page keeps its links, never a picture in their place
        QVERIFY(salvaDocumento(doc, dir.filePath("copia.html"), false));
        const QByteArray copia = leggi(dir.filePath("copia.html"));
        // The copy keeps both links, and saving does not open the pipe either.
        QVERIFY(copia.contains("src=\"fifo.png\""));
        QVERIFY(copia.contains("src=\"/dev/zero\""));
        QVERIFY(!pipe.aperta());
    }

    void rtfDiMoltiParagrafiETratti()
    {
        // 200,000 paragraphs come whole, one line each, and the last mark opens no line
        DocumentoEditor doc;
        // 200,000 paragraphs, each ended by \par.
        EsitoLettura esito = caricaDocumento(doc, "{\\rtf1 " + QByteArray("line\\par ").repeated(200000) + "}", "/x/a.rtf");
        QVERIFY(esito.letto);
        // The final \par opens no further paragraph.
        QCOMPARE(doc.blockCount(), 200000);
        QCOMPARE(doc.findBlockByNumber(199999).text(), QString("line"));
        // bold and plain 40,000 times in one paragraph: the text whole, the formats up to the limit
        DocumentoEditor tratti;
        // "\b a\b0 a" 20,000 times gives 40,000 letters alternating bold and plain.
        esito = caricaDocumento(tratti, "{\\rtf1 " + QByteArray("\\b a\\b0 a").repeated(20000) + "}", "/x/b.rtf");
        QVERIFY(esito.letto);
        QCOMPARE(tratti.toPlainText(), QString(40000, 'a'));
        QCOMPARE(cambiDiFormato(tratti.firstBlock()), LimiteTratti);
        // more paragraphs than a document may hold: refused
        DocumentoEditor troppi;
        // One \par more than LimiteParagrafi allows.
        esito = caricaDocumento(troppi, "{\\rtf1 " + QByteArray("\\par").repeated(LimiteParagrafi + 1) + " x}", "/x/c.rtf");
        QVERIFY(!esito.letto);
        // The error must name the paragraphs as the reason.
        QVERIFY2(esito.errore.contains("paragraphs"), qPrintable(esito.errore));
    }

    void testoCheNonETesto()
    {
        // bytes that are no text open as text but are never saved over their file
        DocumentoEditor doc;
        // A PNG's signature and header, given with length 16 because of the zero bytes inside.
        // They open as text, but not faithfully.
        EsitoLettura esito = caricaDocumento(doc, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "/x/foto.txt");
        QVERIFY(esito.letto);
        QVERIFY(!esito.fedele);
        // CR LF, a tab and a form feed are ordinary text, so this load is faithful.
        esito = caricaDocumento(doc, "riga\r\naltra\tcon tab\f", "/x/note.txt");
        QVERIFY(esito.letto);
        QVERIFY(esito.fedele);
        // more lines than a document may hold
        esito = caricaDocumento(doc, QByteArray(LimiteParagrafi + 1, '\n'), "/x/righe.txt");
        QVERIFY(!esito.letto);
        // The error must name the lines as the reason.
        QVERIFY2(esito.errore.contains("lines"), qPrintable(esito.errore));
    }

    void rtfScrittoERiletto()
    {
        DocumentoEditor doc;
        QTextCursor c(&doc);
        QTextCharFormat g;
        g.setFontWeight(QFont::Bold);
        QTextCharFormat rosso;
        rosso.setForeground(QColor(200, 0, 0));
        rosso.setFontItalic(true);
        QTextCharFormat grande;
        grande.setFontPointSize(18);
        grande.setFontUnderline(true);
        grande.setFontStrikeOut(true);
        // Braces and a backslash, which RTF must escape, and an è outside ASCII.
        c.insertText(QStringLiteral("Perchè {graffe} \\ "));
        c.insertText(QStringLiteral("grassetto"), g);
        c.insertText(QStringLiteral(" "));
        c.insertText(QStringLiteral("rosso"), rosso);
        // A tab, a line break inside the paragraph, the euro sign and an emoji outside the 16-bit
        // range, all in one underlined, struck-out 18-point run.
        c.insertText(QStringLiteral("\tgrande") + QChar::LineSeparator + QStringLiteral("€ 😀"), grande);
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centro);
        c.insertText(QStringLiteral("centrato"));
        c.insertBlock();
        inserisciImmagine(c, immagineDiProva());

        const QByteArray rtf = scriviRtf(doc);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
        // Every byte below 0x80: every character outside ASCII must be written as an escape.
        for (const char b : rtf)
            QVERIFY(static_cast<unsigned char>(b) < 0x80);   // plain ASCII
        // \qc is RTF's word for a centred paragraph.
        QVERIFY(rtf.contains("\\qc"));
        // \pngblip marks a PNG picture in RTF.
        QVERIFY(rtf.contains("\\pngblip"));
        DocumentoEditor letto;
        QVERIFY(caricaDocumento(letto, rtf, "/x/lettera.rtf").letto);
        QString atteso = doc.toPlainText();
        atteso.remove(QChar::ObjectReplacementCharacter);   // pictures are for other readers
        QCOMPARE(letto.toPlainText(), atteso);
        // Bold survives the round trip, and the plain text before it stays plain.
        QCOMPARE(formatoDi(letto, "grassetto").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoDi(letto, "Perch").fontWeight(), int(QFont::Normal));
        QCOMPARE(formatoDi(letto, "rosso").foreground().color(), QColor(200, 0, 0));
        QVERIFY(formatoDi(letto, "rosso").fontItalic());
        QCOMPARE(formatoDi(letto, "grande").fontPointSize(), 18.0);
        QVERIFY(formatoDi(letto, "grande").fontUnderline());
        QVERIFY(formatoDi(letto, "grande").fontStrikeOut());

        // written by the name: an RTF file holds RTF; a name of a format not written gets nothing
        QTemporaryDir dir;
        // The .rtf name picks RTF whatever the document holds.
        QVERIFY(salvaDocumento(doc, dir.filePath("lettera.rtf"), true));
        QVERIFY(leggi(dir.filePath("lettera.rtf")).startsWith("{\\rtf1"));
        QString errore;
        for (const char *nome : {"lettera.doc", "note.md"}) {
            QVERIFY(!salvaDocumento(doc, dir.filePath(nome), false, &errore));
            // The refusal message is compared exactly.
            QCOMPARE(errore, QString("the editor writes only .html, .odt, .rtf, .txt files"));
            // A refused name leaves no file behind.
            QVERIFY(!QFile::exists(dir.filePath(nome)));
        }
    }

    void testoDellaSelezione()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        // A non-breaking space between 'a' and 'b', then a picture after them.
        c.insertText(QStringLiteral("a") + QChar::Nbsp + QStringLiteral("b"));
        inserisciImmagine(c, immagineDiProva());
        c.insertBlock();
        c.insertText(QStringLiteral("c") + QChar::LineSeparator + QStringLiteral("d"));
        c.select(QTextCursor::Document);
        // The non-breaking space becomes a plain space, the picture is dropped and the line
        // separator becomes a line break.
        QCOMPARE(testoSemplice(c), QString("a b\nc\nd"));
        // Lines are joined by CR LF with none after the last, unlike the saved text file, which
        // ends with one.
        QCOMPARE(datiTestoSemplice(testoSemplice(c)), QByteArray("a b\r\nc\r\nd"));
    }
};

// Creates the application object and runs every slot of TestEditor. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
