#pragma once
// Single-byte character sets of the update files: Windows-1252 for the callbook update,
// the code page named by a dBASE file's language driver (or .cpg file) for modem.dbf.
#include <QByteArray>
#include <QString>
#include <optional>

namespace vel {

// Windows-1252 bytes to text. The five bytes the set leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) come through as the control characters of the same code.
QString daWindows1252(const char *dati, qsizetype lunghezza);
inline QString daWindows1252(const QByteArray &dati) { return daWindows1252(dati.constData(), dati.size()); }

// Text to Windows-1252 bytes; nothing when a character has no place in the set.
std::optional<QByteArray> inWindows1252(const QString &testo);

// Decoder for the code page text shapelib reports for a dBASE file ("LDID/87", the content
// of a .cpg file such as "UTF-8" or "1252", or empty when the header names none).
// Windows-1252 when empty or unknown.
class DecodificatoreCodePage {
public:
    explicit DecodificatoreCodePage(const QString &codePage = QString());
    QString operator()(const QByteArray &dati) const;
    QString nome() const { return m_nome; }   // the set in use, for messages

private:
    QString m_nome;   // empty: own Windows-1252 table
};

// Blank (0x20) trimming: never any other byte.
QByteArray senzaSpaziFinali(const QByteArray &dati);
QByteArray senzaSpazi(const QByteArray &dati);

} // namespace vel
