#pragma once
// Files of the editor's documents.
//
// Writing: a name ending in ".odt" gets OpenDocument text, one ending in ".txt" plain text
// (UTF-8, lines ended by CR LF), any other name HTML. Pictures travel inside the file.
// Reading: RTF (recognised by its header), HTML, Markdown and OpenDocument by their names
// (HTML also by its opening tag), anything else as plain text.
// Every write goes through a save file: a write that fails leaves the old file whole.
#include <QByteArray>
#include <QString>

class QImage;
class QTextCursor;
class QTextDocument;

namespace vel {

enum class FormatoScrittura { Html, Odt, Testo };
enum class FormatoLettura { Html, Markdown, Rtf, Odt, Testo };

FormatoScrittura formatoScrittura(const QString &percorso);
FormatoLettura formatoLettura(const QByteArray &dati, const QString &percorso);
bool formatoDiTesto(FormatoScrittura formato);   // true: the CR LF after the text applies
// False for the names of formats the editor reads but does not write (RTF, Markdown):
// a document from such a file is saved under another name, never over it.
bool nomeScrivibile(const QString &percorso);

// A plain file's bytes as text: UTF-16 or UTF-8 after their byte-order mark, UTF-8 when the
// bytes are valid UTF-8, otherwise Windows-1252. Line breaks become '\n'.
QString leggiTestoSemplice(const QByteArray &dati);

// The document read from a file: the old content, pictures and history go; the document
// ends unmodified. Pictures the file links to are taken inside the document.
void caricaDocumento(QTextDocument &doc, const QByteArray &dati, const QString &percorso);

// The bytes of the document in a format (no line break added).
QByteArray datiDocumento(const QTextDocument &doc, FormatoScrittura formato);

// Writes the bytes into percorso through a save file. False on any failure, with the
// reason in errore; the file that was there stays as it was.
bool scriviFile(const QString &percorso, const QByteArray &dati, QString *errore = nullptr);

// Writes the document in the format its name calls for; crLfFinale adds CR LF after a
// text format (never inside an OpenDocument file).
bool salvaDocumento(const QTextDocument &doc, const QString &percorso, bool crLfFinale, QString *errore = nullptr);

// Plain text as written into files: UTF-8, every line break as CR LF.
QByteArray datiTestoSemplice(const QString &testo);

// The selection as plain text: line breaks as '\n', pictures left out.
QString testoSemplice(const QTextCursor &cursore);

// A picture as a data URL (PNG) that names it inside the document and in saved files.
QString urlDatiImmagine(const QImage &immagine);

// Every picture of the document that is not yet inside it (a link to a file) is taken in
// as a data URL; pictures that cannot be found stay as they are.
void incorporaImmagini(QTextDocument &doc);

} // namespace vel
