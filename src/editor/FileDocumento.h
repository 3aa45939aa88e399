#pragma once
// Files of the editor's documents.
//
// Writing: the name's extension says the format: ".odt" OpenDocument text, ".rtf" RTF, ".txt"
// plain text (UTF-8, lines ended by CR LF), ".html"/".htm" and a name without an extension
// HTML. Pictures travel inside the file. A name with any other extension (Markdown's among
// them) is not written: the editor would put a format in it that the name does not promise.
// Reading: RTF (recognised by its header), HTML, Markdown and OpenDocument by their names
// (HTML also by its opening tag), anything else as plain text. A file is read only when it is
// a regular file of at most LimiteFileDocumento bytes; a document that would go past the
// limits below is refused whole, never shown in part or as its raw bytes.
// Every write goes through a save file: a write that fails leaves the old file whole.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTextDocument>

#include "platform/FileIngresso.h"

class QImage;
class QTextCursor;

namespace vel {

enum class FormatoScrittura { Html, Odt, Testo, Rtf, Nessuno };
enum class FormatoLettura { Html, Markdown, Rtf, Odt, Testo };

// Limits of what the editor reads.
inline constexpr qint64 LimiteFileDocumento = 64 * 1024 * 1024;   // a document file (Open, Insert File)
inline constexpr qint64 LimiteFileImmagine = 32 * 1024 * 1024;    // a picture file, or one inside a document
inline constexpr qint64 LimiteCaratteri = 16 * 1024 * 1024;       // characters of a document read
inline constexpr qint64 LimiteParagrafi = 1024 * 1024;            // its paragraphs
inline constexpr qint64 LimitePixel = 256 * 1024 * 1024;          // bytes of all its pictures, decoded
// Changes of format within one paragraph: the text engine lays a paragraph out as a whole,
// in a time that grows with the square of its runs (40,000 runs in one paragraph take seconds).
inline constexpr int LimiteTratti = 4000;

FormatoScrittura formatoScrittura(const QString &percorso);
FormatoLettura formatoLettura(const QByteArray &dati, const QString &percorso);
bool formatoDiTesto(FormatoScrittura formato);   // true: the CR LF after the text applies
// False for a name whose extension the editor does not write (".doc", ".pdf", ...).
bool nomeScrivibile(const QString &percorso);
// The extensions written, for the messages: ".html, .odt, .rtf, .txt".
QString estensioniScritte();

// A plain file's bytes as text: UTF-16 or UTF-8 after their byte-order mark, UTF-8 when the
// bytes are valid UTF-8, otherwise Windows-1252. Line breaks become '\n'.
QString leggiTestoSemplice(const QByteArray &dati);
// True when the bytes are text: no NUL, no control character but tab, line ends and form feed.
bool sembraTesto(const QByteArray &dati);
// Paragraphs the text engine makes of a text: line ends, paragraph separators, frame marks.
qsizetype contaParagrafi(QStringView testo);
// Text read from a document without the characters the text engine takes as paragraph or
// frame marks or as a picture's place, and without control characters but the tab: a
// reader makes paragraphs only from the file's own marks, where it counts them.
void pulisciTesto(QString &testo);

// The editor's documents. Pictures and style sheets they link to come only from regular files
// of at most LimiteFileImmagine bytes (never from a pipe or a device), each read and decoded
// once, all of them together within LimitePixel once decoded.
class DocumentoEditor : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    // The bytes of a picture file the document read, by the file's URL (empty for others).
    QByteArray datiOriginali(const QString &nome) const { return m_originali.value(nome); }
    void ricordaOriginale(const QString &nome, const QByteArray &dati) { m_originali.insert(nome, dati); }
    // Decodes a picture within what is left of LimitePixel; a null picture when it is
    // damaged, too large or over the budget.
    QImage decodifica(const QByteArray &dati);
    qint64 pixelDecodificati() const { return m_pixel; }

protected:
    QVariant loadResource(int tipo, const QUrl &nome) override;

private:
    QHash<QString, QByteArray> m_originali;
    qint64 m_pixel = 0;
};

struct EsitoLettura {
    bool letto = true;
    QString errore;       // English, for the editor's message: why the file was refused
    // False when the reader dropped or guessed parts of the file (RTF, Markdown, bytes that
    // are no text, formats of a paragraph past LimiteTratti): the document is never saved
    // over that file.
    bool fedele = true;
};

// A paragraph with more than LimiteTratti runs of their own format: the text after the last
// one allowed takes its format (pictures stay as they are). True when something changed.
bool limitaTratti(QTextDocument &doc);

// The document read from the file's bytes into doc, a document that nothing shows yet (the
// text engine lays out nothing while it is built): the old content, pictures and history go;
// the document ends unmodified. Pictures the file links to are taken inside the document.
// A refused file leaves doc with no meaning: it is thrown away.
EsitoLettura caricaDocumento(DocumentoEditor &doc, const QByteArray &dati, const QString &percorso);
// The same, reading the file first (only a regular file of at most LimiteFileDocumento bytes).
// A file that is not there gives an empty errore: the caller's own message.
EsitoLettura apriDocumento(DocumentoEditor &doc, const QString &percorso);
// Why a document file was not read, in English ("it is not a regular file ..."); empty for a
// file that is not there.
QString motivoInInglese(MotivoRifiuto motivo);

// The bytes of the document in a format (no line break added; empty for Nessuno).
QByteArray datiDocumento(const QTextDocument &doc, FormatoScrittura formato);

// Writes the bytes into percorso through a save file. False on any failure, with the
// reason in errore; the file that was there stays as it was.
bool scriviFile(const QString &percorso, const QByteArray &dati, QString *errore = nullptr);

// Writes the document in the format its name calls for; crLfFinale adds CR LF after a
// text format (never inside an OpenDocument file). A name the editor does not write fails.
bool salvaDocumento(const QTextDocument &doc, const QString &percorso, bool crLfFinale, QString *errore = nullptr);

// Plain text as written into files: UTF-8, every line break as CR LF.
QByteArray datiTestoSemplice(const QString &testo);

// The selection as plain text: line breaks as '\n', pictures left out.
QString testoSemplice(const QTextCursor &cursore);

// A picture as a data URL (PNG) that names it inside the document and in saved files.
QString urlDatiImmagine(const QImage &immagine);
// The same from the bytes of a picture file, kept as they are when they are PNG, JPEG, GIF
// or BMP (no decoding and encoding again); empty for other formats.
QString urlDatiFile(const QByteArray &dati);

// Every picture of the document that is not yet inside it (a link to a file) is taken in
// as a data URL; pictures that cannot be found stay as they are.
void incorporaImmagini(QTextDocument &doc);

} // namespace vel
