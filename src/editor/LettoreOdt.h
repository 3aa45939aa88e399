#pragma once
// OpenDocument text files, read back: paragraphs and headings with their alignment, bullet
// lists, line breaks, tabs and spaces, the bold, italic, underline, strike-through, font,
// size and colour of the text, and the pictures stored in the file. Page layout, tables'
// borders, notes and the styles shared through styles.xml are dropped.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace vel {

class DocumentoEditor;

// Appends the document to doc. False, with the reason in English in errore, when the bytes
// are no OpenDocument text this reader can read (no zip, a damaged or encrypted content.xml)
// or when it goes past the editor's limits: content.xml above 16 MB, the package's parts above
// 64 MB unpacked, more characters or paragraphs than a document may hold. A run of blanks
// counts at most a thousand; each picture is decoded once whatever the references to it.
bool leggiOdt(const QByteArray &dati, DocumentoEditor &doc, QString *errore = nullptr);
// The same from the package's parts already unpacked: "content.xml" and "Pictures/...".
bool leggiVociOdt(const QHash<QString, QByteArray> &voci, DocumentoEditor &doc, QString *errore = nullptr);

} // namespace vel
