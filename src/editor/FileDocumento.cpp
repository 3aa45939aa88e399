#include "editor/FileDocumento.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include "editor/LettoreOdt.h"
#include "editor/LettoreRtf.h"
#include "platform/CodificaTesti.h"

namespace vel {
namespace {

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
    qsizetype i = dati.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < dati.size() && (dati.at(i) == ' ' || dati.at(i) == '\t' || dati.at(i) == '\r' || dati.at(i) == '\n'))
        ++i;
    return dati.mid(i, quanti);
}

QString normalizzaCapi(QString testo)
{
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return testo;
}

} // namespace

FormatoScrittura formatoScrittura(const QString &percorso)
{
    if (finisceCon(percorso, {".odt"}))
        return FormatoScrittura::Odt;
    if (finisceCon(percorso, {".txt"}))
        return FormatoScrittura::Testo;
    return FormatoScrittura::Html;
}

bool formatoDiTesto(FormatoScrittura formato) { return formato != FormatoScrittura::Odt; }

bool nomeScrivibile(const QString &percorso) { return !finisceCon(percorso, {".rtf", ".md", ".markdown"}); }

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

QString leggiTestoSemplice(const QByteArray &dati)
{
    if (dati.startsWith("\xFF\xFE") || dati.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16);
        return normalizzaCapi(utf16.decode(dati));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString testo = utf8.decode(dati);
    if (!utf8.hasError())
        return normalizzaCapi(testo);
    return normalizzaCapi(daWindows1252(dati));
}

void caricaDocumento(QTextDocument &doc, const QByteArray &dati, const QString &percorso)
{
    const bool storia = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    const QFileInfo info(percorso);
    doc.setBaseUrl(percorso.isEmpty() ? QUrl() : QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/')));
    switch (formatoLettura(dati, percorso)) {
    case FormatoLettura::Rtf:
        leggiRtf(dati, doc);
        break;
    case FormatoLettura::Odt:
        if (!leggiOdt(dati, doc))
            doc.setPlainText(leggiTestoSemplice(dati));
        break;
    case FormatoLettura::Html:
        doc.setHtml(leggiTestoSemplice(dati));
        break;
    case FormatoLettura::Markdown:
        doc.setMarkdown(leggiTestoSemplice(dati));
        break;
    case FormatoLettura::Testo:
        doc.setPlainText(leggiTestoSemplice(dati));
        break;
    }
    incorporaImmagini(doc);
    doc.setUndoRedoEnabled(storia);
    doc.setModified(false);
}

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
        if (!scrittore.write(&doc))
            return {};
        return buffer.data();
    }
    case FormatoScrittura::Testo:
        return datiTestoSemplice(doc.toPlainText());
    case FormatoScrittura::Html:
        break;
    }
    return doc.toHtml().toUtf8();
}

bool scriviFile(const QString &percorso, const QByteArray &dati, QString *errore)
{
    QSaveFile file(percorso);
    file.setDirectWriteFallback(false);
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
    QByteArray dati = datiDocumento(doc, formato);
    if (dati.isEmpty() && formato == FormatoScrittura::Odt) {
        if (errore)
            *errore = QStringLiteral("the document could not be written as OpenDocument text");
        return false;
    }
    if (crLfFinale && formatoDiTesto(formato))
        dati += "\r\n";
    return scriviFile(percorso, dati, errore);
}

QString testoSemplice(const QTextCursor &cursore)
{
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
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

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
            if (img.name().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                continue;
            posti.append({f.position(), f.length(), img});
        }
    QHash<QString, QString> nuoviNomi;
    for (const Posto &p : std::as_const(posti)) {
        const QString nome = p.formato.name();
        if (!nuoviNomi.contains(nome)) {
            const QVariant risorsa = doc.resource(QTextDocument::ImageResource, QUrl(nome));
            QImage immagine;
            if (risorsa.canConvert<QImage>())
                immagine = risorsa.value<QImage>();
            if (immagine.isNull() && risorsa.typeId() == QMetaType::QByteArray)
                immagine.loadFromData(risorsa.toByteArray());
            if (immagine.isNull()) {
                nuoviNomi.insert(nome, QString());
                continue;
            }
            const QString url = urlDatiImmagine(immagine);
            doc.addResource(QTextDocument::ImageResource, QUrl(url), immagine);
            nuoviNomi.insert(nome, url);
        }
        const QString url = nuoviNomi.value(nome);
        if (url.isEmpty())
            continue;
        QTextImageFormat f = p.formato;
        f.setName(url);
        QTextCursor c(&doc);
        c.setPosition(p.inizio);
        c.setPosition(p.inizio + p.lunghezza, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }
}

} // namespace vel
