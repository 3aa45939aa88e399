#pragma once
// A small reader of RTF documents written by other programs. It keeps the text with its
// paragraphs and line breaks and the bold, italic, underline, strike-through, font size
// and colour of each run; fonts, styles, tables, pictures, fields' codes and every other
// part are dropped (a field shows its result), never shown as control words.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace vel {

// Appends the document's text at the end of doc, built in large runs (a document nothing
// shows yet is laid out once, when it is shown). False, with the reason in English in errore,
// for a document above the editor's limits of characters and paragraphs; groups nested
// deeper than a thousand levels keep the format of that level.
bool leggiRtf(const QByteArray &rtf, QTextDocument &doc, QString *errore = nullptr);

} // namespace vel
