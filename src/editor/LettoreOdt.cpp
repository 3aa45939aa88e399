/*
 * Reads an OpenDocument text package from memory into a DocumentoEditor. vociUtili unpacks only
 * content.xml and the entries under Pictures/, each within its own byte limit and all within a
 * total. Lettore then streams content.xml: it collects the automatic styles (character formats,
 * paragraph alignment, list kinds) and walks office:text with one cursor that appends paragraphs,
 * text, lists and pictures at the end of the document. Characters and paragraphs are counted as
 * they go, and the first limit passed stops reading with an English message. leggiVociOdt runs the
 * whole read inside one edit block.
 */
#include "editor/LettoreOdt.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

#include "editor/FileDocumento.h"

namespace vel {
namespace {

constexpr qint64 LimiteContenuto = 16LL * 1024 * 1024;   // content.xml
// All kept entries together; each picture also stays within LimiteFileImmagine.
constexpr qint64 LimitePacchetto = 64LL * 1024 * 1024;   // content.xml and the pictures together
constexpr int SpaziMassimi = 1000;                       // blanks of one <text:s text:c="n"/>
// The list indent stops at this level however deep the lists nest.
constexpr int LivelliElenco = 10;                        // indentation of nested lists

// Elements and attributes are matched by namespace URI and local name, so any prefix the file uses
// works.
const QString NsTesto = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString NsStile = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString NsFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString NsOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString NsDisegno = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString NsSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString NsXlink = QStringLiteral("http://www.w3.org/1999/xlink");

// Deleter for unique_ptr, so the archive is freed on every return from vociUtili.
struct LiberaArchivio {
    void operator()(struct archive *a) const { archive_read_free(a); }
};

struct Pacchetto {
    QHash<QString, QByteArray> voci;   // content.xml and the pictures
    QString errore;                    // English; empty when read
};

const QString NonLeggibile = QStringLiteral("it is not an OpenDocument text the editor can read "
                                            "(damaged, protected by a password, or another kind of file)");

// content.xml and the pictures of the file, each read only up to its limit.
Pacchetto vociUtili(const QByteArray &dati)
{
    Pacchetto p;
    std::unique_ptr<struct archive, LiberaArchivio> a(archive_read_new());
    // Only the ZIP format is enabled, so an archive of any other kind fails to open.
    archive_read_support_format_zip_seekable(a.get());
    if (archive_read_open_memory(a.get(), dati.constData(), static_cast<size_t>(dati.size())) != ARCHIVE_OK) {
        p.errore = NonLeggibile;
        return p;
    }
    qint64 totale = 0;
    struct archive_entry *voce = nullptr;
    int esito = ARCHIVE_OK;
    while ((esito = archive_read_next_header(a.get(), &voce)) == ARCHIVE_OK) {
        // The UTF-8 form of the entry's name comes first; an entry with no name becomes empty and
        // is skipped.
        const char *utf8 = archive_entry_pathname_utf8(voce);
        const char *grezzo = utf8 ? utf8 : archive_entry_pathname(voce);
        const QString nome = QString::fromUtf8(grezzo ? grezzo : "");
        const bool contenuto = nome == QLatin1String("content.xml");
        // Entries other than content.xml and those under Pictures/ are skipped without being
        // unpacked.
        if (!contenuto && !nome.startsWith(QLatin1String("Pictures/"))) {
            archive_read_data_skip(a.get());
            continue;
        }
        const qint64 limite = contenuto ? LimiteContenuto : LimiteFileImmagine;
        QByteArray letto;
        char blocco[64 * 1024];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a.get(), blocco, sizeof blocco)) > 0) {
            totale += n;
            // Both limits are checked before appending, so an entry that unpacks past its limit
            // stops after at most one block more than what was kept.
            if (letto.size() + n > limite || totale > LimitePacchetto) {
                p.errore = QStringLiteral("it unpacks to more than %1 MB").arg((contenuto ? limite : LimitePacchetto) / (1024 * 1024));
                return p;
            }
            letto.append(blocco, n);
        }
        // A read error inside an entry refuses the whole file.
        if (n < 0) {
            p.errore = NonLeggibile;
            return p;
        }
        // A name that occurs twice keeps the later entry's bytes.
        p.voci.insert(nome, letto);
    }
    // A loop that ends other than at ARCHIVE_EOF, or a package without content.xml, is refused.
    if (esito != ARCHIVE_EOF || !p.voci.contains(QStringLiteral("content.xml")))
        p.errore = NonLeggibile;
    return p;
}

// A length such as "2.5cm" or "12pt" in pixels at 96 per inch (0 when unreadable).
qreal pixel(QStringView lunghezza)
{
    struct Unita {
        const char *nome;
        qreal perPixel;
    };
    // The unit is the last two characters and the number before it is parsed whole: "2.5cm" gives
    // 2.5 × 96 / 2.54 ≈ 94.5 pixels, and "12pt" gives 16. An unknown unit or a number that cannot
    // be parsed gives 0.
    static const Unita unita[] = {{"pt", 96.0 / 72}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"in", 96},
                                  {"pc", 16}, {"px", 1}};
    for (const Unita &u : unita)
        if (lunghezza.endsWith(QLatin1String(u.nome))) {
            bool ok = false;
            const double valore = lunghezza.chopped(2).toDouble(&ok);
            return ok ? valore * u.perPixel : 0;
        }
    return 0;
}

// A style seen with only one kind of properties keeps default formats for the other.
struct Stile {
    QTextCharFormat carattere;
    QTextBlockFormat blocco;
};

class Lettore {
public:
    // The reader holds a reference to the unpacked entries, which must outlive it, and writes
    // through one cursor kept at the document's end.
    Lettore(const QHash<QString, QByteArray> &voci, DocumentoEditor &doc) : m_voci(voci), m_doc(doc), m_cursore(&doc)
    {
        m_cursore.movePosition(QTextCursor::End);
        // An empty document already has one block; m_primoBlocco lets the first paragraph use it
        // instead of leaving an empty block before it.
        m_primoBlocco = doc.isEmpty();
    }

    const QString &errore() const { return m_errore; }

    // automatic-styles and office:text are handled wherever they appear, in document order, so
    // styles must come before the text to apply to it. A missing body or an XML error gives
    // NonLeggibile, unless a limit message is already set.
    bool leggi()
    {
        QXmlStreamReader x(m_voci.value(QStringLiteral("content.xml")));
        bool corpo = false;
        while (!x.atEnd() && m_errore.isEmpty()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.namespaceUri() == NsOffice && x.name() == QLatin1String("automatic-styles"))
                stili(x);
            else if (x.namespaceUri() == NsOffice && x.name() == QLatin1String("text")) {
                corpo = true;
                testo(x);
            }
        }
        if (m_errore.isEmpty() && (!corpo || x.hasError()))
            m_errore = NonLeggibile;
        return m_errore.isEmpty();
    }

private:
    void stili(QXmlStreamReader &x)
    {
        // nome keeps the last style or list style opened; the properties and list levels that
        // follow apply to it.
        QString nome;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && x.namespaceUri() == NsOffice
                && x.name() == QLatin1String("automatic-styles"))
                return;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            if (x.namespaceUri() == NsStile && x.name() == QLatin1String("style")) {
                nome = a.value(NsStile, QLatin1String("name")).toString();
            } else if (x.namespaceUri() == NsTesto && x.name() == QLatin1String("list-style")) {
                nome = a.value(NsStile, QLatin1String("name")).toString();
            } else if (x.namespaceUri() == NsTesto && x.name() == QLatin1String("list-level-style-number")) {
                // The first level wins: a list style whose level 1 is numbered and level 2
                // bulleted counts as numbered at every depth.
                if (!m_elenchiNumerati.contains(nome))
                    m_elenchiNumerati.insert(nome, true);
            } else if (x.namespaceUri() == NsTesto && x.name() == QLatin1String("list-level-style-bullet")) {
                if (!m_elenchiNumerati.contains(nome))
                    m_elenchiNumerati.insert(nome, false);
            } else if (x.namespaceUri() == NsStile && x.name() == QLatin1String("text-properties")) {
                proprietaTesto(a, m_stili[nome].carattere);
            } else if (x.namespaceUri() == NsStile && x.name() == QLatin1String("paragraph-properties")) {
                const QStringView allinea = a.value(NsFo, QLatin1String("text-align"));
                QTextBlockFormat &b = m_stili[nome].blocco;
                // Only these four alignment groups are mapped; any other value leaves the
                // alignment unset.
                if (allinea == QLatin1String("center"))
                    b.setAlignment(Qt::AlignHCenter);
                else if (allinea == QLatin1String("end") || allinea == QLatin1String("right"))
                    b.setAlignment(Qt::AlignRight);
                else if (allinea == QLatin1String("justify"))
                    b.setAlignment(Qt::AlignJustify);
                else if (allinea == QLatin1String("start") || allinea == QLatin1String("left"))
                    b.setAlignment(Qt::AlignLeft);
            }
        }
    }

    // Only the attributes present change the format, so merging a span's format over its
    // paragraph's keeps whatever the span does not set. A numeric weight of 600 or more is bold:
    // "700" is bold and "500" normal, and a weight that is not a number parses as 0, normal.
    static void proprietaTesto(const QXmlStreamAttributes &a, QTextCharFormat &f)
    {
        const QStringView peso = a.value(NsFo, QLatin1String("font-weight"));
        if (peso == QLatin1String("bold"))
            f.setFontWeight(QFont::Bold);
        else if (peso == QLatin1String("normal"))
            f.setFontWeight(QFont::Normal);
        else if (!peso.isEmpty())
            f.setFontWeight(peso.toInt() >= 600 ? QFont::Bold : QFont::Normal);
        const QStringView stile = a.value(NsFo, QLatin1String("font-style"));
        if (!stile.isEmpty())
            f.setFontItalic(stile == QLatin1String("italic") || stile == QLatin1String("oblique"));
        const QStringView sotto = a.value(NsStile, QLatin1String("text-underline-style"));
        if (!sotto.isEmpty())
            f.setFontUnderline(sotto != QLatin1String("none"));
        QStringView barrato = a.value(NsStile, QLatin1String("text-line-through-style"));
        if (barrato.isEmpty())
            barrato = a.value(NsStile, QLatin1String("text-line-through-type"));
        if (!barrato.isEmpty())
            f.setFontStrikeOut(barrato != QLatin1String("none"));
        const QStringView dimensione = a.value(NsFo, QLatin1String("font-size"));
        // Only point sizes are read; other units and sizes that are not positive leave the size
        // unset.
        if (dimensione.endsWith(QLatin1String("pt"))) {
            const double punti = dimensione.chopped(2).toDouble();
            if (punti > 0)
                f.setFontPointSize(punti);
        }
        const QStringView colore = a.value(NsFo, QLatin1String("color"));
        if (QColor::isValidColorName(colore))
            f.setForeground(QColor::fromString(colore));
        QStringView famiglia = a.value(NsStile, QLatin1String("font-name"));
        if (famiglia.isEmpty())
            famiglia = a.value(NsFo, QLatin1String("font-family"));
        // Single quotes are removed from the family: "'My Font'" becomes My Font.
        if (!famiglia.isEmpty())
            f.setFontFamilies(QStringList{famiglia.toString().remove(QLatin1Char('\''))});
    }

    Stile stile(const QXmlStreamReader &x) const
    {
        // An unknown or missing style name gives empty formats.
        return m_stili.value(x.attributes().value(NsTesto, QLatin1String("style-name")).toString());
    }

    void testo(QXmlStreamReader &x)
    {
        // formati holds one character format per open element: it is pushed on each start and
        // popped on each end, so a span's format lasts only until the span closes. profondita
        // counts the elements open inside office:text, so the end element met at depth 0 belongs
        // to office:text itself.
        QList<QTextCharFormat> formati{QTextCharFormat()};
        int profondita = 0;
        while (!x.atEnd() && m_errore.isEmpty()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement) {
                if (profondita-- == 0)
                    return;   // the end of office:text
                // Each text:list start pushed one Elenco, so its end pops one.
                if (x.namespaceUri() == NsTesto && x.name() == QLatin1String("list"))
                    m_elenchi.removeLast();
                else if (x.namespaceUri() == NsTesto && (x.name() == QLatin1String("p") || x.name() == QLatin1String("h")))
                    m_inParagrafo = false;
                formati.removeLast();
                continue;
            }
            if (t == QXmlStreamReader::Characters) {
                // Text outside a p or h element, such as blanks between list items, is dropped.
                if (m_inParagrafo)
                    caratteri(x.text(), formati.last());
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QStringView n = x.name();
            const bool diTesto = x.namespaceUri() == NsTesto;
            // Annotations, notes, tracked changes, sequence declarations and text boxes are
            // consumed whole, with no push, so their end elements never reach the pops above.
            if ((x.namespaceUri() == NsOffice && n == QLatin1String("annotation"))
                || (diTesto && (n == QLatin1String("note") || n == QLatin1String("tracked-changes")
                                || n == QLatin1String("sequence-decls")))
                || (x.namespaceUri() == NsDisegno && n == QLatin1String("text-box"))) {
                x.skipCurrentElement();
                continue;
            }
            ++profondita;
            // A child starts from its parent's format before merging its own style.
            QTextCharFormat f = formati.last();
            if (diTesto && (n == QLatin1String("p") || n == QLatin1String("h"))) {
                const Stile s = stile(x);
                // Headings turn bold before their style is merged, so a style that sets a normal
                // weight still wins.
                if (n == QLatin1String("h"))
                    f.setFontWeight(QFont::Bold);
                f.merge(s.carattere);
                paragrafo(s.blocco, f);
            } else if (diTesto && (n == QLatin1String("span") || n == QLatin1String("a"))) {
                f.merge(stile(x).carattere);
            } else if (diTesto && n == QLatin1String("s")) {
                // The count is kept within 1 to SpaziMassimi: a missing or zero c gives one blank,
                // and c="5000" gives 1000.
                const int quanti = qBound(1, x.attributes().value(NsTesto, QLatin1String("c")).toInt(), SpaziMassimi);
                inserisci(QString(quanti, QLatin1Char(' ')), f);
            } else if (diTesto && n == QLatin1String("tab")) {
                inserisci(QStringLiteral("\t"), f);
            } else if (diTesto && n == QLatin1String("line-break")) {
                // A line break inside the paragraph, not a new block.
                inserisci(QString(QChar::LineSeparator), f);
            } else if (diTesto && n == QLatin1String("list")) {
                QString nome = x.attributes().value(NsTesto, QLatin1String("style-name")).toString();
                // A nested list without its own style takes its parent's, and with it the parent's
                // numbering kind.
                if (nome.isEmpty() && !m_elenchi.isEmpty())
                    nome = m_elenchi.last().stile;
                // lista stays null until the list's first paragraph creates the QTextList.
                m_elenchi.append({nome, nullptr});
            } else if (x.namespaceUri() == NsDisegno && n == QLatin1String("frame")) {
                // Each frame sets both sizes for the pictures that follow; a size that cannot be
                // read becomes 0.
                m_larghezza = pixel(x.attributes().value(NsSvg, QLatin1String("width")));
                m_altezza = pixel(x.attributes().value(NsSvg, QLatin1String("height")));
            } else if (x.namespaceUri() == NsDisegno && n == QLatin1String("image")) {
                immagine(x.attributes().value(NsXlink, QLatin1String("href")).toString(), f);
            }
            // Pushed for every start element that was not skipped, to match the pop at its end.
            formati.append(f);
        }
    }

    void paragrafo(const QTextBlockFormat &blocco, const QTextCharFormat &carattere)
    {
        // The paragraph is counted before any block is made, so the one past LimiteParagrafi is
        // never inserted.
        if (++m_paragrafi > LimiteParagrafi) {
            m_errore = QStringLiteral("it holds more than %1 paragraphs").arg(LimiteParagrafi);
            return;
        }
        if (m_primoBlocco) {
            m_cursore.setBlockFormat(blocco);
            m_cursore.setBlockCharFormat(carattere);
            m_primoBlocco = false;
        } else {
            m_cursore.insertBlock(blocco, carattere);
        }
        m_inParagrafo = true;
        // Leading blanks of the new paragraph are dropped.
        m_spazioPrima = true;
        if (m_elenchi.isEmpty())
            return;
        // The first paragraph of a list creates its QTextList and later ones join it. The indent
        // is the nesting depth, capped at LivelliElenco: a list nested three deep gets indent 3.
        Elenco &e = m_elenchi.last();
        if (e.lista) {
            e.lista->add(m_cursore.block());
            return;
        }
        QTextListFormat formato;
        // A style name not found among the list styles counts as bulleted.
        formato.setStyle(m_elenchiNumerati.value(e.stile) ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        formato.setIndent(static_cast<int>(qMin<qsizetype>(m_elenchi.size(), LivelliElenco)));
        e.lista = m_cursore.createList(formato);
    }

    // White space runs count as one blank, none at the start of a paragraph.
    void caratteri(QStringView testo, const QTextCharFormat &f)
    {
        // Only blanks across a line end: the indentation of a writer that lays out its XML.
        if (testo.contains(QLatin1Char('\n')) && testo.trimmed().isEmpty())
            return;
        QString t;
        t.reserve(testo.size());
        // m_spazioPrima carries across calls and elements, so "a " followed by a span holding " b"
        // gives a single blank between a and b.
        for (QChar c : testo) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (!m_spazioPrima)
                    t += QLatin1Char(' ');
                m_spazioPrima = true;
            } else {
                t += c;
                m_spazioPrima = false;
            }
        }
        // Paragraph, frame and picture marks and control characters are removed, so no text can
        // split the block; the count uses the cleaned length.
        pulisciTesto(t);
        if (!t.isEmpty() && conta(t.size()))
            m_cursore.insertText(t, f);
    }

    void inserisci(const QString &testo, const QTextCharFormat &f)
    {
        // Blanks, tabs and line breaks outside a paragraph are dropped. After one is inserted, the
        // next blank is no longer leading.
        if (!m_inParagrafo || !conta(testo.size()))
            return;
        m_cursore.insertText(testo, f);
        m_spazioPrima = false;
    }

    // The total grows before the check; once past the limit m_errore is set, which also stops the
    // loops of testo and leggi.
    bool conta(qsizetype caratteri)
    {
        m_caratteri += caratteri;
        if (m_caratteri > LimiteCaratteri)
            m_errore = QStringLiteral("it holds more than %1 characters").arg(LimiteCaratteri);
        return m_errore.isEmpty();
    }

    // Each picture of the package is decoded once, however many times the text shows it.
    void immagine(const QString &nome, const QTextCharFormat &f)
    {
        // Each picture counts as one character.
        if (!m_inParagrafo || !conta(1))
            return;
        auto it = m_immagini.constFind(nome);
        if (it == m_immagini.cend()) {
            // A missing entry gives empty bytes, which decodifica turns into a null picture, as it
            // does for a damaged one or one over the budget. The name is then kept with an empty
            // URL, so every use of it inserts nothing.
            const QByteArray dati = m_voci.value(nome);
            const QImage img = m_doc.decodifica(dati);
            QString url;
            if (!img.isNull()) {
                // The package's own bytes become the data URL when urlDatiFile knows their format;
                // otherwise the decoded picture is encoded as PNG.
                url = urlDatiFile(dati);
                if (url.isEmpty())
                    url = urlDatiImmagine(img);
                m_doc.addResource(QTextDocument::ImageResource, QUrl(url), img);
            }
            it = m_immagini.insert(nome, url);
        }
        if (it->isEmpty())
            return;
        QTextImageFormat formato;
        // The picture inherits the surrounding character format, so one inside a link or a span
        // keeps its properties.
        formato.merge(f);
        formato.setName(*it);
        // The frame's size is used only when both sides are positive; otherwise the picture keeps
        // its own size.
        if (m_larghezza > 0 && m_altezza > 0) {
            formato.setWidth(m_larghezza);
            formato.setHeight(m_altezza);
        }
        m_cursore.insertImage(formato);
        m_spazioPrima = false;
    }

    struct Elenco {
        QString stile;
        QTextList *lista;
    };

    const QHash<QString, QByteArray> &m_voci;
    DocumentoEditor &m_doc;
    QHash<QString, QString> m_immagini;   // picture of the package -> its name in the document
    qint64 m_caratteri = 0;
    qint64 m_paragrafi = 0;
    QString m_errore;
    QTextCursor m_cursore;
    QHash<QString, Stile> m_stili;
    // A list style's name mapped to true when numbered, false when bulleted.
    QHash<QString, bool> m_elenchiNumerati;
    QList<Elenco> m_elenchi;
    bool m_primoBlocco = true;
    bool m_inParagrafo = false;
    // True at the start of a paragraph and after a blank, so the next white space adds nothing.
    bool m_spazioPrima = true;
    // Size in pixels of the latest draw:frame, used by the pictures read after it.
    qreal m_larghezza = 0, m_altezza = 0;
};

} // namespace

// Works on entries already unpacked; the message is copied out even on success, when it is empty.
bool leggiVociOdt(const QHash<QString, QByteArray> &voci, DocumentoEditor &doc, QString *errore)
{
    // One edit block: no cursor measures its place on the line after every insertion (that
    // lays the whole paragraph out each time).
    QTextCursor blocco(&doc);
    blocco.beginEditBlock();
    Lettore lettore(voci, doc);
    const bool letto = lettore.leggi();
    // The edit block covers the whole read; a refused read leaves doc holding what was built up to
    // that point.
    blocco.endEditBlock();
    if (errore)
        *errore = lettore.errore();
    return letto;
}

bool leggiOdt(const QByteArray &dati, DocumentoEditor &doc, QString *errore)
{
    // A package that cannot be unpacked is reported without touching doc.
    const Pacchetto pacchetto = vociUtili(dati);
    if (pacchetto.errore.isEmpty())
        return leggiVociOdt(pacchetto.voci, doc, errore);
    if (errore)
        *errore = pacchetto.errore;
    return false;
}

} // namespace vel
