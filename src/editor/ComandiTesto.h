#pragma once
// The editing rules of the editor, on a document and its cursor. Positions are the
// document's own: one character for each line break and each picture, as in toPlainText().
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTextCharFormat>

class QImage;
class QTextCursor;
class QTextDocument;

namespace vel {

// ---- plain text rules ------------------------------------------------------------------------

// Numbers the lines of a text: "1. " before the text, a line break after it, then "n. " after
// each line break until the rest of the text is blank (or only a line break).
QString numeraRighe(const QString &testo);

// First occurrence of parola as a whole word, case-insensitive, starting inside [da, a) and
// ending by a; -1 when there is none. The characters around decide what a whole word is.
qsizetype trovaParolaIntera(const QString &testo, const QString &parola, qsizetype da, qsizetype a);

// Line of a position, counting from 0: the line breaks before it.
int rigaDellaPosizione(const QString &testo, qsizetype posizione);

// First exact (case-sensitive) occurrence of cercato from the position after the caret.
qsizetype prossimaOccorrenza(const QString &testo, const QString &cercato, qsizetype cursore);

// Current time, a blank, current date, each in the short form of the locale.
QString testoOraData(const QDateTime &quando, const QLocale &locale);

// ---- formatting of the selection ------------------------------------------------------------

enum class Attributo { Grassetto, Corsivo, Sottolineato, Barrato };

// True when the attribute is on over the whole selection (without one: at the caret).
bool attributoAttivo(const QTextCursor &cursore, Attributo attributo);
// The format that toggles it: off when it is on everywhere, otherwise on.
QTextCharFormat formatoAlternato(const QTextCursor &cursore, Attributo attributo);

// The font the text shows: what the format sets, the document's default for the rest.
QFont fontEffettivo(const QTextDocument &doc, const QTextCharFormat &formato);
// Font name and size of the selection (at the caret without one); empty and 0 when mixed.
QString famigliaSelezione(const QTextCursor &cursore);
qreal dimensioneSelezione(const QTextCursor &cursore);
// What typed text must change to take that font name and size: an empty name or a size
// of 0 changes nothing, and neither does what the text already has.
QTextCharFormat formatoPerFont(const QTextCursor &cursore, const QString &famiglia, qreal dimensione);

// Bullets: on when any selected paragraph lacks one, otherwise off for all of them.
bool puntiElencoAttivi(const QTextCursor &cursore);
void alternaPuntiElenco(const QTextCursor &cursore);

// The whole document becomes its numbered plain text (one step of the undo history).
void numeraDocumento(QTextDocument &doc);

// The selected text in upper or lower case, each run keeping its format.
void cambiaMaiuscole(QTextCursor &cursore, bool maiuscole);

// Inserts the picture at the cursor, kept inside the document; a picture wider than
// larghezzaMassima (pixels, 0 = no limit) is shown at that width.
void inserisciImmagine(QTextCursor &cursore, const QImage &immagine, qreal larghezzaMassima = 0);

} // namespace vel
