#pragma once
// The callbook update file "velmMMYY.dbf" and its field scrambler.
//
// The file is a dBASE III table: a header of 385 or 386 bytes (11 character fields, the 0x0D
// terminator and, from most writers, one more byte), then per record a deletion flag and 116
// data bytes, then the 0x1A end mark. The reader checks the header against the fixed layout
// below and refuses any other; the records start where the header says it ends. Five fields are
// scrambled with a repeating key built per record from the built-in key texts, the record's
// callsign and its postcode.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <stdexcept>

namespace vel {

// A failure of the update: a text for the user (Italian), shown after "Aggiornamento fallito!".
class ErroreAggiornamento : public std::runtime_error {
public:
    explicit ErroreAggiornamento(const QString &messaggio)
        : std::runtime_error(messaggio.toStdString()), m_messaggio(messaggio) {}
    QString messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// Built-in keys of the scrambled fields: five key texts, the multiplier and three offsets.
// Settings section "Aggiornamento" (keys Chiave5, Chiave10a, Chiave6, Chiave10b, Chiave2,
// Moltiplicatore, Scarto1, Scarto2, Scarto3) override the defaults; the update provider must
// produce the files with the same values.
struct ChiaviAggiornamento {
    QByteArray chiave5;     // callsign
    QByteArray chiave10a;   // surname
    QByteArray chiave6;     // first name
    QByteArray chiave10b;   // telephone
    QByteArray chiave2;     // locator
    int moltiplicatore = 0;
    int scarto1 = 0;        // N1, surname
    int scarto2 = 0;        // N2, first name
    int scarto3 = 0;        // N3, telephone

    static ChiaviAggiornamento predefinite();
    // The defaults overridden by the settings store. A key text that is empty or holds a
    // character outside Windows-1252, or a number that is not an integer, is an error.
    static ChiaviAggiornamento daImpostazioni();
};

// The descrambler: key repeated to the data's length, each byte XOR its key byte, low seven
// bits kept; the result loses its leading and trailing blanks. Works on raw bytes (a scrambled
// byte may be 0x00 or any value). The key must not be empty.
QByteArray DecodificaCampo(const QByteArray &dati, const QByteArray &chiave);

// The scrambler the update writer uses: text bytes (codes 0-127) to scrambled bytes that
// DecodificaCampo turns back into the text. With proteggiEstremi a scrambled byte that would be
// a blank at either end gets its high bit set, so no reader's trimming can take it away.
QByteArray CodificaCampo(const QByteArray &testo, const QByteArray &chiave, bool proteggiEstremi = true);

// The four per-record keys derived from the decoded callsign and the postcode field.
struct ChiaviRecord {
    QByteArray cognome, nome, telefono, locator;
};
// nominativo: the decoded, trimmed callsign (must not be empty); cap: the postcode as read.
ChiaviRecord ChiaviPerRecord(const ChiaviAggiornamento &chiavi, const QByteArray &nominativo, const QByteArray &cap);

// The largest file of an update that is read (a real update takes a few megabytes).
constexpr qint64 LimiteFileAggiornamento = qint64(256) * 1024 * 1024;

// Sizes of the file.
namespace formato {
constexpr int LunghezzaIntestazione = 386;   // as written: 32 + 11 x 32 + terminator + 1
constexpr int PosizioneTerminatore = 384;    // the 0x0D after the 11 field descriptors
constexpr char Terminatore = 0x0D;
constexpr int LunghezzaRecord = 117;         // flag + 116 data bytes
constexpr int LunghezzaDati = 116;
constexpr int NumeroCampi = 11;
// Field widths in file order; the BBS is 6 wide in the table, its 7th byte in the fixed-width
// reading is the next record's deletion flag (or the end mark).
constexpr int Larghezza[NumeroCampi] = {15, 15, 6, 24, 5, 20, 2, 6, 11, 6, 6};
constexpr const char *NomeCampo[NumeroCampi] = {"COGNOME", "NOME", "NOMINATIVO", "INDIRIZZO", "CAP",
                                                  "CITTA", "PR", "PRECEDENTE", "TEL", "QRA", "BBS"};
constexpr int LunghezzaNomeCifrato = 11;     // only the first name's first 11 bytes are decoded
constexpr char MarcaEliminato = '*';
constexpr char FineFile = 0x1A;

// Whole records in a file of that length after a header of that length; -1 when the file is
// shorter than its header. What is left over must be the end mark (see ApriFileAggiornamento).
qint64 NumeroRecordPerLunghezza(qint64 lunghezza, qint64 intestazione = LunghezzaIntestazione);
} // namespace formato

// One record, decoded. Text fields as the callbook stores them.
struct RecordAggiornamento {
    int numero = 0;           // 1-based position in the file
    bool eliminato = false;   // deletion flag "*": not imported
    QString cognome, nome, nominativo, indirizzo, cap, citta, pr, precedente, tel, qra, bbs;
};

// Reader of one update file, open between ApriFileAggiornamento and ChiudiFileAggiornamento.
class FileAggiornamento {
public:
    explicit FileAggiornamento(ChiaviAggiornamento chiavi = ChiaviAggiornamento::predefinite());
    ~FileAggiornamento();
    FileAggiornamento(const FileAggiornamento &) = delete;
    FileAggiornamento &operator=(const FileAggiornamento &) = delete;

    // Opens the file, checks and skips its header and returns NumeroRecord. ErroreAggiornamento
    // for a file that cannot be opened, a header of another layout (record length, header
    // length, fields, terminator), a file shorter than its header, larger than
    // LimiteFileAggiornamento, without records, ending with a record cut short or with
    // anything after the end mark (after the last whole record only the end mark may
    // follow, or nothing) or holding another number of records than its header states.
    int ApriFileAggiornamento(const QString &percorso);
    void ChiudiFileAggiornamento();
    bool aperto() const { return m_file.isOpen(); }
    int NumeroRecord() const { return m_numeroRecord; }
    int recordLetti() const { return m_corrente; }

    // Reads the next record's bytes (false after the last). A record that cannot be read
    // whole: ErroreAggiornamento.
    bool LeggiRecord();
    bool eliminato() const;

    // Decoders of the current record, callsign first: the others use the decoded callsign,
    // the locator also the postcode field. An empty callsign: ErroreAggiornamento.
    QString DecodificaNominativo();
    QString DecodificaCognome() const;
    QString DecodificaNome() const;
    QString DecodificaTelefono() const;
    QString DecodificaLocator() const;

    // Reads and decodes the next record; false after the last.
    bool leggi(RecordAggiornamento &record);

    // Raw field of the current record (window of the fixed-width layout), as read.
    QByteArray campoGrezzo(int indice) const;

private:
    // Checks the header of the open file.
    struct Intestazione {
        int lunghezza = 0;
        qint64 record = 0;   // the record count it states
    };
    Intestazione LeggiIntestazione(const QString &nome);
    QString campoInChiaro(int indice) const;
    void richiediNominativo() const;

    ChiaviAggiornamento m_chiavi;
    QFile m_file;
    int m_numeroRecord = 0;
    int m_corrente = 0;                 // number of the record in m_record
    QByteArray m_record;                // flag + 116 data bytes
    QByteArray m_nominativo;            // decoded callsign of the current record
    ChiaviRecord m_chiaviRecord;
    bool m_decodificato = false;
};

} // namespace vel
