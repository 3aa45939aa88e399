/*
 * Turns a file's bytes into a DocumentoEditor and a document back into a file. The format is
 * chosen from the file's name and first bytes. caricaDocumento picks a reader with formatoLettura,
 * then checks the finished document against LimiteCaratteri and LimiteParagrafi, caps each
 * paragraph's format runs with limitaTratti, and last embeds linked pictures with
 * incorporaImmagini. DocumentoEditor::loadResource and decodifica share the document's
 * decoded-byte budget m_pixel and its map of original picture bytes, which incorporaImmagini
 * reuses to keep a file's own encoding. Saving runs salvaDocumento, then datiDocumento, then
 * scriviFile.
 */
#include "editor/FileDocumento.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include "editor/AnnidamentoHtml.h"
#include "editor/LettoreOdt.h"
#include "editor/LettoreRtf.h"
#include "editor/ScrittoreRtf.h"
#include "platform/CodificaTesti.h"
#include "platform/FileIngresso.h"

namespace vel {
namespace {

// Only the file-name part is compared, case-insensitively, so a folder in the path never counts:
// "/doc.odt/note" does not match ".odt", while "/a/Note.ODT" does.
bool finisceCon(const QString &percorso, std::initializer_list<const char *> estensioni)
{
    const QString nome = QFileInfo(percorso).fileName();
    for (const char *e : estensioni)
        if (nome.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

// The bytes after blanks and a UTF-8 byte-order mark.
QByteArray inizio(const QByteArray &dati, qsizetype quanti)
{
    // At most one mark is skipped, then any run of blanks; when fewer than quanti bytes are left,
    // mid returns what remains.
    qsizetype i = dati.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < dati.size() && (dati.at(i) == ' ' || dati.at(i) == '\t' || dati.at(i) == '\r' || dati.at(i) == '\n'))
        ++i;
    return dati.mid(i, quanti);
}

// The order matters: CR LF pairs become one '\n' first, since replacing lone '\r' first would turn
// each "\r\n" into two line ends.
QString normalizzaCapi(QString testo)
{
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return testo;
}

} // namespace

// The checks run in order and the first matching extension wins. A name with no dot at all is
// written as HTML, and any other extension gives Nessuno.
FormatoScrittura formatoScrittura(const QString &percorso)
{
    if (finisceCon(percorso, {".odt"}))
        return FormatoScrittura::Odt;
    if (finisceCon(percorso, {".txt"}))
        return FormatoScrittura::Testo;
    if (finisceCon(percorso, {".rtf"}))
        return FormatoScrittura::Rtf;
    if (finisceCon(percorso, {".html", ".htm", ".xhtml"}) || !QFileInfo(percorso).fileName().contains(QLatin1Char('.')))
        return FormatoScrittura::Html;
    return FormatoScrittura::Nessuno;
}

// Every format but ODT counts as text, Nessuno included; salvaDocumento refuses Nessuno before it
// asks.
bool formatoDiTesto(FormatoScrittura formato) { return formato != FormatoScrittura::Odt; }

bool nomeScrivibile(const QString &percorso) { return formatoScrittura(percorso) != FormatoScrittura::Nessuno; }

QString estensioniScritte() { return QStringLiteral(".html, .odt, .rtf, .txt"); }

// RTF is found by its header whatever the name. ODT needs both the archive signature and the
// ".odt" name, so a ZIP file with another name falls through to the checks below. HTML is taken by
// its name or by an opening tag in the first 16 bytes, lowered, after any mark and blanks.
FormatoLettura formatoLettura(const QByteArray &dati, const QString &percorso)
{
    const QByteArray testa = inizio(dati, 16).toLower();
    if (testa.startsWith("{\\rtf"))
        return FormatoLettura::Rtf;
    if (dati.startsWith("PK\x03\x04") && finisceCon(percorso, {".odt"}))
        return FormatoLettura::Odt;
    if (finisceCon(percorso, {".html", ".htm", ".xhtml"}) || testa.startsWith("<!doctype html")
        || testa.startsWith("<html"))
        return FormatoLettura::Html;
    if (finisceCon(percorso, {".md", ".markdown"}))
        return FormatoLettura::Markdown;
    return FormatoLettura::Testo;
}

// Any byte below 0x20 other than tab, LF, CR and form feed makes the bytes not text. Bytes 0x80
// and above pass, so both UTF-8 and Windows-1252 text count, and so does an empty array.
bool sembraTesto(const QByteArray &dati)
{
    for (const char c : dati) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return false;
    }
    return true;
}

namespace {
bool segnoDelMotore(char16_t c)
{
    return c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;   // paragraph, frame start and end
}
} // namespace

// Each '\n' and each '\r' counts once, so a CR LF pair counts two; text from leggiTestoSemplice
// holds no '\r' by then.
qsizetype contaParagrafi(QStringView testo)
{
    qsizetype n = 0;
    for (const QChar c : testo)
        if (c == u'\n' || c == u'\r' || segnoDelMotore(c.unicode()))
            ++n;
    return n;
}

// The tab is the only control character kept, and form feed, '\n' and '\r' go too, so text a
// reader inserts cannot split a block on its own.
void pulisciTesto(QString &testo)
{
    testo.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || segnoDelMotore(u) || u == QChar::ObjectReplacementCharacter;
    });
}

QString leggiTestoSemplice(const QByteArray &dati)
{
    // A byte-order mark for either byte order sends the whole array to the UTF-16 decoder.
    if (dati.startsWith("\xFF\xFE") || dati.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16);
        return normalizzaCapi(utf16.decode(dati));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString testo = utf8.decode(dati);
    // hasError reports any invalid UTF-8 sequence; the whole file then falls back to Windows-1252,
    // never a mix of the two.
    if (!utf8.hasError())
        return normalizzaCapi(testo);
    return normalizzaCapi(daWindows1252(dati));
}

// Only the header is read first, and the size is estimated at 4 bytes per pixel: a 1000×1000
// picture counts 4,000,000 bytes. When that would take m_pixel past LimitePixel, or the size is
// empty or unknown, nothing is decoded. After decoding, the picture's real sizeInBytes is added,
// so m_pixel only grows for the life of the document.
QImage DocumentoEditor::decodifica(const QByteArray &dati)
{
    QBuffer buffer;
    buffer.setData(dati);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lettore(&buffer);
    const QSize dimensione = lettore.size();
    const qint64 byte = qint64(qMax(0, dimensione.width())) * qMax(0, dimensione.height()) * 4;
    if (dimensione.isEmpty() || m_pixel + byte > LimitePixel)
        return {};
    QImage img = lettore.read();
    if (!img.isNull())
        m_pixel += img.sizeInBytes();
    return img;
}

namespace {

// What a picture that cannot be read shows: without it the text engine would open the file
// by its name on its own. Marked, so that it never takes the picture's place in the file.
const QString SegnoMancante = QStringLiteral("velmorin-mancante");

// A 16×16 white square with a grey border and a red cross, tagged with SegnoMancante so that
// incorporaImmagini can tell it from a real picture.
QImage immagineMancante()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 16; ++i) {
        img.setPixelColor(i, i, Qt::red);
        img.setPixelColor(15 - i, i, Qt::red);
        img.setPixelColor(i, 0, Qt::gray);
        img.setPixelColor(i, 15, Qt::gray);
        img.setPixelColor(0, i, Qt::gray);
        img.setPixelColor(15, i, Qt::gray);
    }
    img.setText(SegnoMancante, QStringLiteral("1"));
    return img;
}

} // namespace

QVariant DocumentoEditor::loadResource(int tipo, const QUrl &nome)
{
    // A data URL goes to the base loader. Any other name is resolved against the base URL and read
    // only when it is a local file, so a remote URL keeps motivo Mancante and gives no bytes.
    if (nome.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        const QVariant v = QTextDocument::loadResource(tipo, nome);
        // A data URL that gives no picture shows the placeholder instead of a null value.
        return v.isNull() && tipo == QTextDocument::ImageResource ? QVariant(immagineMancante()) : v;
    }
    // A picture or style sheet beside the document: only from a regular file of bounded size.
    const QUrl url = nome.isRelative() ? baseUrl().resolved(nome) : nome;
    FileLetto file;
    file.motivo = MotivoRifiuto::Mancante;   // nothing from the network
    if (url.isLocalFile())
        file = LeggiFileIngresso(url.toLocalFile(), LimiteFileImmagine);
    // Resources that are not pictures, such as style sheets, come back as UTF-8 text; they are not
    // decoded and do not count in m_pixel.
    if (tipo != QTextDocument::ImageResource)
        return file.ok() ? QVariant(QString::fromUtf8(file.dati)) : QVariant();
    const QImage img = file.ok() ? decodifica(file.dati) : QImage();
    // A refused file and a picture over the budget both show the placeholder.
    if (img.isNull())
        return immagineMancante();
    // The raw bytes are kept under the absolute URL string, the same key that incorporaImmagini
    // rebuilds from baseUrl and the picture's name.
    ricordaOriginale(url.toString(), file.dati);
    return img;
}

// In each block, changes of character-format index are counted among the fragments that are not
// pictures. Fragments after the LimiteTratti-th change are collected and later given the format of
// the fragment that made that change: with 4000, runs 1 to 4000 keep their formats and run 4001
// onwards take run 4000's. Positions are gathered first and changed after the walk, so the
// fragment iterator never walks a block that is being edited.
bool limitaTratti(QTextDocument &doc)
{
    struct Tratto {
        int inizio;
        int lunghezza;
    };
    bool cambiato = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QList<Tratto> daUniformare;
        QTextCharFormat ultimo;
        int cambi = 0;
        // -1 matches no real index, so the first fragment always counts as the first change.
        int formatoPrima = -1;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                continue;
            if (f.charFormatIndex() != formatoPrima) {
                formatoPrima = f.charFormatIndex();
                if (++cambi == LimiteTratti)
                    ultimo = f.charFormat();
            }
            if (cambi > LimiteTratti)
                daUniformare.append({f.position(), f.length()});
        }
        if (daUniformare.isEmpty())
            continue;
        cambiato = true;
        // All of a paragraph's changes go into one edit block.
        QTextCursor c(&doc);
        c.beginEditBlock();
        for (const Tratto &t : std::as_const(daUniformare)) {
            c.setPosition(t.inizio);
            c.setPosition(t.inizio + t.lunghezza, QTextCursor::KeepAnchor);
            c.setCharFormat(ultimo);
        }
        c.endEditBlock();
    }
    return cambiato;
}

EsitoLettura caricaDocumento(DocumentoEditor &doc, const QByteArray &dati, const QString &percorso)
{
    // Undo is off while the document is built, so loading leaves no history; the old setting comes
    // back at the end.
    const bool storia = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    const QFileInfo info(percorso);
    // The base URL is the file's folder with a trailing slash, so relative picture names resolve
    // beside the file; an empty path leaves no base URL.
    doc.setBaseUrl(percorso.isEmpty() ? QUrl() : QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/')));
    EsitoLettura esito;
    switch (formatoLettura(dati, percorso)) {
    case FormatoLettura::Rtf:
        esito.letto = leggiRtf(dati, doc, &esito.errore);
        // RTF is marked not fedele whatever its reader reports.
        esito.fedele = false;
        break;
    case FormatoLettura::Odt:
        // ODT stays fedele unless limitaTratti changes it below.
        esito.letto = leggiOdt(dati, doc, &esito.errore);
        break;
    case FormatoLettura::Html: {
        const QString html = leggiTestoSemplice(dati);
        // The HTML is measured before setHtml, so a file nested too deeply or with too many
        // elements is refused before the engine parses it; the first limit passed, in this order,
        // gives the message.
        const MisuraHtml misura = misuraHtml(html);
        if (misura.profondita > ProfonditaHtmlMassima) {
            esito.letto = false;
            esito.errore = QStringLiteral("its elements nest more than %1 levels deep").arg(ProfonditaHtmlMassima);
        } else if (misura.tabelle > TabelleAnnidateMassime) {
            esito.letto = false;
            esito.errore = QStringLiteral("its tables nest more than %1 levels deep").arg(TabelleAnnidateMassime);
        } else if (misura.elementi > LimiteParagrafi) {
            esito.letto = false;
            esito.errore = QStringLiteral("it holds more than %1 elements").arg(LimiteParagrafi);
        } else {
            doc.setHtml(html);
        }
        break;
    }
    case FormatoLettura::Markdown:
    case FormatoLettura::Testo: {
        const QString testo = leggiTestoSemplice(dati);
        // n line ends make n+1 paragraphs, hence >=: 1,048,576 line ends would give 1,048,577
        // paragraphs.
        if (contaParagrafi(testo) >= LimiteParagrafi) {
            esito.letto = false;
            esito.errore = QStringLiteral("it holds more than %1 lines").arg(LimiteParagrafi);
        } else if (formatoLettura(dati, percorso) == FormatoLettura::Markdown) {
            doc.setMarkdown(testo);
            esito.fedele = false;
        } else {
            doc.setPlainText(testo);
            // Bytes holding control characters that sembraTesto does not allow make the text not
            // fedele.
            esito.fedele = sembraTesto(dati);
        }
        break;
    }
    }
    // Whatever the format, what was built stays within the limits.
    if (esito.letto && (doc.characterCount() > LimiteCaratteri || doc.blockCount() > LimiteParagrafi)) {
        esito.letto = false;
        esito.errore = QStringLiteral("it holds more than %1 characters or %2 paragraphs").arg(LimiteCaratteri).arg(LimiteParagrafi);
    }
    // Only a document that was read is trimmed; any change of runs makes it differ from the file.
    if (esito.letto && limitaTratti(doc))
        esito.fedele = false;
    if (esito.letto)
        incorporaImmagini(doc);
    doc.setUndoRedoEnabled(storia);
    // Cleared last, after undo is restored, so the new document counts as unchanged even when
    // reading failed.
    doc.setModified(false);
    return esito;
}

QString motivoInInglese(MotivoRifiuto motivo)
{
    switch (motivo) {
    case MotivoRifiuto::NonRegolare:
        return QStringLiteral("it is not a regular file (a folder, a named pipe or a device)");
    case MotivoRifiuto::TroppoGrande:
        // The limit is shown in whole megabytes: LimiteFileDocumento gives 64.
        return QStringLiteral("it is larger than %1 MB").arg(LimiteFileDocumento / (1024 * 1024));
    case MotivoRifiuto::Illeggibile:
        return QStringLiteral("reading it failed");
    case MotivoRifiuto::Mancante:
    case MotivoRifiuto::Nessuno:
        break;
    }
    return {};
}

EsitoLettura apriDocumento(DocumentoEditor &doc, const QString &percorso)
{
    // Only up to LimiteFileDocumento bytes of a regular file are read; any refusal becomes the
    // message, with letto false.
    const FileLetto file = LeggiFileIngresso(percorso, LimiteFileDocumento);
    if (file.ok())
        return caricaDocumento(doc, file.dati, percorso);
    EsitoLettura esito;
    esito.letto = false;
    esito.errore = motivoInInglese(file.motivo);
    return esito;
}

// Picture placeholders are removed first, then every '\n' becomes CR LF: "a\nb" is written as
// "a\r\nb".
QByteArray datiTestoSemplice(const QString &testo)
{
    QString t = testo;
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

QByteArray datiDocumento(const QTextDocument &doc, FormatoScrittura formato)
{
    switch (formato) {
    case FormatoScrittura::Odt: {
        // Into memory first: the writer may close the device it writes to.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter scrittore(&buffer, "odf");
        // A failed write gives empty bytes, which salvaDocumento reports as an OpenDocument
        // failure.
        if (!scrittore.write(&doc))
            return {};
        return buffer.data();
    }
    case FormatoScrittura::Testo:
        return datiTestoSemplice(doc.toPlainText());
    case FormatoScrittura::Rtf:
        return scriviRtf(doc);
    case FormatoScrittura::Html:
        return doc.toHtml().toUtf8();
    case FormatoScrittura::Nessuno:
        break;
    }
    return {};
}

// With the direct-write fallback off, a save file that cannot make its temporary file fails to
// open instead of writing over the target in place. A failed or short write cancels, leaving the
// target untouched; commit then puts the finished file in the target's place.
bool scriviFile(const QString &percorso, const QByteArray &dati, QString *errore)
{
    QSaveFile file(percorso);
    file.setDirectWriteFallback(false);
    // write returns the count written or -1, so comparing it with the size also catches a short
    // write.
    bool ok = file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size();
    if (!ok) {
        if (errore)
            *errore = file.errorString();
        file.cancelWriting();
        return false;
    }
    ok = file.commit();
    if (!ok && errore)
        *errore = file.errorString();
    return ok;
}

bool salvaDocumento(const QTextDocument &doc, const QString &percorso, bool crLfFinale, QString *errore)
{
    const FormatoScrittura formato = formatoScrittura(percorso);
    if (formato == FormatoScrittura::Nessuno) {
        if (errore)
            *errore = QStringLiteral("the editor writes only %1 files").arg(estensioniScritte());
        return false;
    }
    QByteArray dati = datiDocumento(doc, formato);
    // Empty bytes are an error only for ODT; an empty text document gives empty bytes that are
    // still written.
    if (dati.isEmpty() && formato == FormatoScrittura::Odt) {
        if (errore)
            *errore = QStringLiteral("the document could not be written as OpenDocument text");
        return false;
    }
    // The CR LF is appended for .txt, .rtf, .html and nameless files alike.
    if (crLfFinale && formatoDiTesto(formato))
        dati += "\r\n";
    return scriviFile(percorso, dati, errore);
}

QString testoSemplice(const QTextCursor &cursore)
{
    // selectedText marks paragraph breaks with ParagraphSeparator and line breaks with
    // LineSeparator; both become '\n'.
    QString t = cursore.selectedText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    t.remove(QChar::ObjectReplacementCharacter);
    return t;
}

QString urlDatiImmagine(const QImage &immagine)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "PNG");
    // The picture is always encoded again as PNG, whatever format it came from.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString urlDatiFile(const QByteArray &dati)
{
    QBuffer buffer;
    buffer.setData(dati);
    buffer.open(QIODevice::ReadOnly);
    // The format is read from the bytes, not from a name. Only the listed formats keep their own
    // bytes, so a picture in any other format gives empty and the caller encodes it as PNG.
    const QByteArray formato = QImageReader::imageFormat(&buffer).toLower();
    static const char *const tipi[][2] = {{"png", "image/png"}, {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"},
                                          {"gif", "image/gif"}, {"bmp", "image/bmp"}};
    for (const auto &t : tipi)
        if (formato == t[0])
            return QStringLiteral("data:%1;base64,").arg(QLatin1String(t[1])) + QString::fromLatin1(dati.toBase64());
    return {};
}

// Positions are collected first and formats rewritten afterwards, so the block walk never sees its
// own edits. Each distinct name is resolved once: nuoviNomi maps it to its new data URL, or to an
// empty string when no picture or only the placeholder came back, which leaves every use of that
// name as it is.
void incorporaImmagini(QTextDocument &doc)
{
    struct Posto {
        int inizio;
        int lunghezza;
        QTextImageFormat formato;
    };
    QList<Posto> posti;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            const QTextImageFormat img = f.charFormat().toImageFormat();
            // Pictures already held as data URLs are skipped, so running this twice changes
            // nothing the second time.
            if (img.name().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                continue;
            posti.append({f.position(), f.length(), img});
        }
    QHash<QString, QString> nuoviNomi;
    for (const Posto &p : std::as_const(posti)) {
        const QString nome = p.formato.name();
        if (!nuoviNomi.contains(nome)) {
            // On a DocumentoEditor, a name not yet among the resources goes to loadResource, which
            // reads and decodes the file within its limits.
            const QVariant risorsa = doc.resource(QTextDocument::ImageResource, QUrl(nome));
            QImage immagine;
            if (risorsa.canConvert<QImage>())
                immagine = risorsa.value<QImage>();
            // A resource given as raw bytes is decoded here.
            if (immagine.isNull() && risorsa.typeId() == QMetaType::QByteArray)
                immagine.loadFromData(risorsa.toByteArray());
            if (immagine.isNull() || !immagine.text(SegnoMancante).isEmpty()) {
                nuoviNomi.insert(nome, QString());
                continue;
            }
            // The file's own bytes when the document kept them: no encoding again.
            auto *editore = qobject_cast<DocumentoEditor *>(&doc);
            // The key is built the same way loadResource stored it: the base URL resolved with the
            // name, as a string.
            const QByteArray originali =
                editore ? editore->datiOriginali(doc.baseUrl().resolved(QUrl(nome)).toString()) : QByteArray();
            QString url = originali.isEmpty() ? QString() : urlDatiFile(originali);
            if (url.isEmpty())
                url = urlDatiImmagine(immagine);
            // The picture is added under its new URL before any fragment names it, so the engine
            // finds it among the resources.
            doc.addResource(QTextDocument::ImageResource, QUrl(url), immagine);
            nuoviNomi.insert(nome, url);
        }
        const QString url = nuoviNomi.value(nome);
        if (url.isEmpty())
            continue;
        // Only the name changes; the width, height and other properties of the format stay.
        QTextImageFormat f = p.formato;
        f.setName(url);
        QTextCursor c(&doc);
        c.setPosition(p.inizio);
        c.setPosition(p.inizio + p.lunghezza, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }
}

} // namespace vel
