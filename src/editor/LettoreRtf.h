#pragma once
// A small reader of RTF documents written by other programs. It keeps the text with its
// paragraphs and line breaks and the bold, italic, underline, strike-through, font size
// and colour of each run; fonts, styles, tables, pictures, fields' codes and every other
// part are dropped (a field shows its result), never shown as control words.
#include <QByteArray>

class QTextDocument;

namespace vel {

// Appends the document's text at the end of doc.
void leggiRtf(const QByteArray &rtf, QTextDocument &doc);

} // namespace vel
