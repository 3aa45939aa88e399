#pragma once
// OpenDocument text files, read back: paragraphs and headings with their alignment, bullet
// lists, line breaks, tabs and spaces, the bold, italic, underline, strike-through, font,
// size and colour of the text, and the pictures stored in the file. Page layout, tables'
// borders, notes and the styles shared through styles.xml are dropped.
#include <QByteArray>

class QTextDocument;

namespace vel {

// Appends the document to doc; false when the bytes are no OpenDocument text.
bool leggiOdt(const QByteArray &dati, QTextDocument &doc);

} // namespace vel
