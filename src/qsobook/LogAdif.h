#pragma once
// A logger's ADIF file (.adi, ADIF 3.1) read as it stands and written back with only the fields
// we set changed: every other byte (header, comments between fields, line ends, field order,
// application and user fields, the tags' own spelling) comes out as it went in.
//
// What is read:
// - an optional header: text that does not start with '<', ended by <EOH> (any case);
// - fields <NAME:LEN> and <NAME:LEN:TYPE>; LEN counts bytes (the bytes of the UTF-8 text in a
//   UTF-8 file, one byte per character in a Windows-1252 one);
// - any text between fields (comments, blanks, a stray '<' that opens no field) is kept and
//   otherwise ignored; records end with <EOR> (any case).
// The file is UTF-8 when its bytes are valid UTF-8 (a byte-order mark is kept), otherwise
// Windows-1252; values are decoded, and new values written, in the file's own encoding.
//
// What is refused, with a sentence that says where: a file larger than LimiteLogAdif, a field
// whose length runs past the end of the file, more than LimiteCampiLogAdif fields. What is
// recovered, with a notice in `avvisi`: fields after the last <EOR> (read as a last record,
// closed with <EOR> when written), a length counted in characters instead of bytes (a value
// that would end inside a UTF-8 character), <EOR> before any <EOH> (no header after all).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace vel {

// Largest log read (256 MiB, about 800,000 QSOs as loggers write them).
constexpr qint64 LimiteLogAdif = 256LL * 1024 * 1024;
// Most fields in one log (header included).
constexpr qint64 LimiteCampiLogAdif = 16LL * 1024 * 1024;

enum class CodificaLog { Utf8, Windows1252 };

// ---- writing single fields -------------------------------------------------------------------

// "<NAME:n>value" for bytes already encoded (n: their number); empty for an empty value.
QByteArray CampoLogAdif(const QByteArray &nome, const QByteArray &valore);
// The text with every letter outside ASCII turned into its plain ASCII letters ("NICOLÒ" ->
// "NICOLO", "ß" -> "ss", "’" -> "'"); what has no ASCII form becomes '?'. Control characters
// become blanks, except CR and LF when `righe` (ADIF's multi-line strings).
QString TraslitteraAscii(const QString &testo, bool righe = false);
// The name of the international twin ADIF defines for a String field ("NAME" -> "NAME_INTL"),
// or empty when there is none (EMAIL, STATE, GRIDSQUARE...).
QByteArray CampoIntlDi(const QByteArray &nome);
// The field as ADIF wants it in UTF-8: the ASCII form (transliterated), and beside it the
// _INTL field with the whole text when the text is not plain ASCII and ADIF defines one.
// ADDRESS keeps its line breaks as CR LF.
QByteArray CoppiaCampiAdif(const QByteArray &nome, const QString &valore);

// ---- a whole log ----------------------------------------------------------------------------

class LogAdif {
public:
    // Reads the bytes; false with the reason (in Italian) in errore. On failure the log is empty.
    bool leggi(QByteArray dati, QString *errore = nullptr);
    // Reads a file (at most LimiteLogAdif bytes; only regular files).
    bool leggiFile(const QString &percorso, QString *errore = nullptr);

    CodificaLog codifica() const { return m_codifica; }
    bool haIntestazione() const { return m_fineIntestazione > m_inizio; }
    int numeroRecord() const { return static_cast<int>(m_record.size()); }
    // Recoveries made while reading, one sentence each.
    const QStringList &avvisi() const { return m_avvisi; }

    // The value of the first field of that name (any case) in the record, decoded; empty when
    // the field is missing or empty. With `trovato` false when missing.
    QString valore(int record, const QByteArray &nome, bool *trovato = nullptr) const;
    // The names of the record's fields in their order, as written (for tests and tools).
    QStringList nomiCampi(int record) const;
    // Sets a field: the first field of that name gets the new value in its place (its tag keeps
    // its spelling and type), or a new field is added after the record's last one. An empty
    // value leaves a missing field missing.
    void imposta(int record, const QByteArray &nome, const QString &valore);
    // Whether the record was changed by imposta.
    bool modificato(int record) const;

    // The whole file: the bytes read, with the changes.
    QByteArray testo() const;

private:
    struct Campo {
        qint32 tag;          // offset of '<'
        qint32 nome;         // offset of the name
        qint32 valore;       // offset of the value
        qint32 lunghezza;    // bytes of the value
        qint32 lunghezzaNome;
    };
    struct Modifica {
        int campo = -1;      // index in m_campi of the field replaced; -1: a field added
        QByteArray nome;     // added field's name
        QByteArray valore;   // encoded
    };
    struct Record {
        qint32 inizio;             // first byte after the previous record (or the header)
        qint32 primoCampo, numeroCampi;
        qint32 fineCampi;          // end of the last field's value
        qint32 fine;               // end of <EOR> (end of the last field when unclosed)
        bool chiuso;
        int modifiche = -1;        // index in m_modifiche, -1 when unchanged
    };

    int cerca(int record, const QByteArray &nome) const;
    QString decodifica(qint32 inizio, qint32 lunghezza) const;
    QByteArray codifica(const QString &testo) const;
    void pulisci();

    QByteArray m_dati;
    CodificaLog m_codifica = CodificaLog::Utf8;
    qint32 m_inizio = 0;              // after a byte-order mark
    qint32 m_fineIntestazione = 0;    // end of <EOH> (m_inizio without a header)
    qint32 m_fineRecord = 0;          // where the text after the last record starts
    std::vector<Campo> m_campi;
    std::vector<Record> m_record;
    std::vector<std::vector<Modifica>> m_modifiche;
    QStringList m_avvisi;
};

} // namespace vel
