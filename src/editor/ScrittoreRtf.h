#pragma once
// Documents written as RTF, for the programs that read rich text: paragraphs with their
// alignment, list items with their bullet or number, line breaks and tabs, the font, size,
// colour, bold, italic, underline and strike-through of each run, and the pictures (PNG).
// The text is plain ASCII: every other character goes as its Unicode number.
#include <QByteArray>

class QTextDocument;

namespace vel {

QByteArray scriviRtf(const QTextDocument &doc);

} // namespace vel
