/*
 * Reads callbook update files and descrambles their fields. ApriFileAggiornamento checks the dBASE
 * header against the fixed layout in formato, checks the file length against the stated record
 * count, and leaves the file positioned at the first record. LeggiRecord then reads 117 bytes at a
 * time. DecodificaNominativo must run before the other decoders, because it builds the per-record
 * keys in m_chiaviRecord from the decoded callsign and the postcode, and it sets m_decodificato.
 * leggi chains these steps for one record. Keys come from built-in defaults, which the settings
 * group "Aggiornamento" can override.
 */
#include "update/FileAggiornamento.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/Impostazioni.h"
#include "platform/CodificaTesti.h"

namespace vel {

// ---- keys ----------------------------------------------------------------------------------

ChiaviAggiornamento ChiaviAggiornamento::predefinite()
{
    // The built-in values. daImpostazioni starts from these, so any setting that is absent keeps
    // its default.
    ChiaviAggiornamento c;
    c.chiave5 = QByteArrayLiteral("Q7mVx");
    c.chiave10a = QByteArrayLiteral("R4kpZ9wLeT");
    c.chiave6 = QByteArrayLiteral("h2TbN8");
    c.chiave10b = QByteArrayLiteral("cY6sJ0qMuD");
    c.chiave2 = QByteArrayLiteral("G5");
    c.moltiplicatore = 37;
    c.scarto1 = 1201;
    c.scarto2 = 523;
    c.scarto3 = 2999;
    return c;
}

ChiaviAggiornamento ChiaviAggiornamento::daImpostazioni()
{
    ChiaviAggiornamento c = predefinite();
    const auto s = impostazioni::apri();
    s->beginGroup(QStringLiteral("Aggiornamento"));
    // A key text must convert to Windows-1252 and be non-empty. An empty key would make every
    // decode of that field throw.
    const auto testo = [&](const char *nome, QByteArray &dest) {
        const QString chiave = QString::fromLatin1(nome);
        if (!s->contains(chiave))
            return;
        const auto byte = inWindows1252(s->value(chiave).toString());
        if (!byte || byte->isEmpty())
            throw ErroreAggiornamento(QStringLiteral("Impostazione Aggiornamento/%1 non valida.").arg(chiave));
        dest = *byte;
    };
    const auto numero = [&](const char *nome, int &dest) {
        const QString chiave = QString::fromLatin1(nome);
        if (!s->contains(chiave))
            return;
        bool ok = false;
        // Surrounding blanks are trimmed before toInt, so " 37 " is accepted and "3.7" is refused.
        const int n = s->value(chiave).toString().trimmed().toInt(&ok);
        if (!ok)
            throw ErroreAggiornamento(QStringLiteral("Impostazione Aggiornamento/%1 non valida.").arg(chiave));
        dest = n;
    };
    testo("Chiave5", c.chiave5);
    testo("Chiave10a", c.chiave10a);
    testo("Chiave6", c.chiave6);
    testo("Chiave10b", c.chiave10b);
    testo("Chiave2", c.chiave2);
    numero("Moltiplicatore", c.moltiplicatore);
    numero("Scarto1", c.scarto1);
    numero("Scarto2", c.scarto2);
    numero("Scarto3", c.scarto3);
    s->endGroup();
    return c;
}

// ---- scrambler -----------------------------------------------------------------------------

QByteArray DecodificaCampo(const QByteArray &dati, const QByteArray &chiave)
{
    // Empty data is returned before the key is checked, so a blank field decodes to empty whatever
    // the key.
    if (dati.isEmpty())
        return {};
    if (chiave.isEmpty())
        throw ErroreAggiornamento(QStringLiteral("Chiave di decodifica vuota."));
    const qsizetype n = dati.size();
    const qsizetype k = chiave.size();
    QByteArray out(n, Qt::Uninitialized);
    // The key repeats through i % k. With a 5-byte key, data byte 7 uses key byte 2. Masking with
    // 0x7F drops the high bit, so 0xC1 XOR 0x41 gives 0x00.
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<char>((static_cast<unsigned char>(dati[i]) ^ static_cast<unsigned char>(chiave[i % k])) & 0x7F);
    // Both ends are trimmed after decoding, so a blank produced at either end of the text is lost.
    return senzaSpazi(out);
}

QByteArray CodificaCampo(const QByteArray &testo, const QByteArray &chiave, bool proteggiEstremi)
{
    if (testo.isEmpty())
        return {};
    if (chiave.isEmpty())
        throw ErroreAggiornamento(QStringLiteral("Chiave di codifica vuota."));
    const qsizetype n = testo.size();
    const qsizetype k = chiave.size();
    QByteArray out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<char>((static_cast<unsigned char>(testo[i]) ^ static_cast<unsigned char>(chiave[i % k])) & 0x7F);
    // Only the two end bytes need protection, because blanks inside the field survive any
    // trimming.
    if (proteggiEstremi) {
        // The high bit is dropped by the decoder, so 0xA0 decodes like 0x20 would.
        if (out.at(0) == ' ')
            out[0] = static_cast<char>(0xA0);
        if (out.at(n - 1) == ' ')
            out[n - 1] = static_cast<char>(0xA0);
    }
    return out;
}

ChiaviRecord ChiaviPerRecord(const ChiaviAggiornamento &chiavi, const QByteArray &nominativo, const QByteArray &cap)
{
    if (nominativo.isEmpty())
        throw ErroreAggiornamento(QStringLiteral("Nominativo vuoto."));
    // c is the callsign's last byte as 0-255. The products use qint64, so int multipliers and
    // offsets cannot overflow. For example, m=3, c=65 and scarto1=100 give "95", and a negative
    // result gives text such as "-5".
    const qint64 c = static_cast<unsigned char>(nominativo.back());
    // t2 is the last two bytes, or the whole callsign when it has only one character.
    const QByteArray t2 = nominativo.size() >= 2 ? nominativo.right(2) : nominativo;
    const qint64 m = chiavi.moltiplicatore;
    const QByteArray n1 = QByteArray::number(m * c - chiavi.scarto1);
    const QByteArray n2 = QByteArray::number(m * c - chiavi.scarto2);
    const QByteArray n3 = QByteArray::number(m * c - chiavi.scarto3);

    ChiaviRecord k;
    k.cognome = t2 + chiavi.chiave10a + n1;
    k.nome = n2 + chiavi.chiave6 + t2;
    k.telefono = chiavi.chiave10b + n3 + t2;
    k.locator = chiavi.chiave2 + t2;
    // For a postcode of five or more bytes, the last byte and the fifth byte are both appended.
    // For "20121" that is '1' and '1', and with exactly five bytes it is the same byte twice.
    if (!cap.isEmpty())
        k.locator.append(cap.back());
    if (cap.size() >= 5)
        k.locator.append(cap.at(4));
    return k;
}

// ---- layout --------------------------------------------------------------------------------

namespace formato {
qint64 NumeroRecordPerLunghezza(qint64 lunghezza, qint64 intestazione)
{
    // The remainder after whole records is ignored here. For example, 386 + 234 + 1 bytes with a
    // 386-byte header gives 2 records.
    if (lunghezza < intestazione)
        return -1;
    return (lunghezza - intestazione) / LunghezzaRecord;
}
} // namespace formato

namespace {
// Offset of each field inside the record (after the deletion flag).
constexpr int offsetCampo(int indice)
{
    // Counting starts at 1 to skip the deletion flag, so offsetCampo(2) = 1 + 15 + 15 = 31.
    int o = 1;
    for (int i = 0; i < indice; ++i)
        o += formato::Larghezza[i];
    return o;
}
// A compile-time check that the flag plus the eleven widths fill exactly one record.
static_assert(offsetCampo(formato::NumeroCampi) == formato::LunghezzaRecord, "the record layout adds up to 117");

// The enum order matches the indices of Larghezza and NomeCampo.
enum Campo { Cognome, Nome, Nominativo, Indirizzo, Cap, Citta, Pr, Precedente, Tel, Qra, Bbs };
} // namespace

// ---- reader --------------------------------------------------------------------------------

FileAggiornamento::FileAggiornamento(ChiaviAggiornamento chiavi) : m_chiavi(std::move(chiavi)) {}

FileAggiornamento::~FileAggiornamento() = default;

namespace {
quint32 interoLE(const QByteArray &b, int posizione, int byte)
{
    // Little-endian: bytes are folded from the highest address down. Bytes 0x82 0x01 at offset 8
    // give 0x0182, which is 386.
    quint32 v = 0;
    for (int i = byte - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(posizione + i));
    return v;
}
} // namespace

FileAggiornamento::Intestazione FileAggiornamento::LeggiIntestazione(const QString &nome)
{
    using namespace formato;
    const auto diverso = [&](const QString &perche) {
        return ErroreAggiornamento(
            QStringLiteral("Il file %1 non ha la struttura di un aggiornamento del callbook: %2.").arg(nome, perche));
    };
    const auto corto = [&] { return ErroreAggiornamento(QStringLiteral("Il file %1 è più corto della sua intestazione.").arg(nome)); };

    // The fixed 32-byte prefix holds the record count at offset 4 (4 bytes), the header length at
    // 8 and the record length at 10 (2 bytes each).
    QByteArray h = m_file.read(32);
    if (h.size() < 32)
        throw corto();
    const int lunghezza = static_cast<int>(interoLE(h, 8, 2));
    const int record = static_cast<int>(interoLE(h, 10, 2));
    if (record != LunghezzaRecord)
        throw diverso(QStringLiteral("record di %1 byte invece di %2").arg(record).arg(LunghezzaRecord));
    // Both 385 and 386 are accepted. With 385, the terminator at 384 is the last header byte.
    if (lunghezza != LunghezzaIntestazione && lunghezza != LunghezzaIntestazione - 1)
        throw diverso(QStringLiteral("intestazione di %1 byte invece di %2 o %3")
                          .arg(lunghezza).arg(LunghezzaIntestazione - 1).arg(LunghezzaIntestazione));
    h += m_file.read(lunghezza - 32);
    if (h.size() < lunghezza)
        throw corto();
    for (int i = 0; i < NumeroCampi; ++i) {
        // Each field descriptor is 32 bytes and follows the prefix. Its byte 11 is the type letter
        // and byte 16 the width.
        const QByteArray d = h.mid(32 + 32 * i, 32);
        if (d.at(0) == Terminatore)
            throw diverso(QStringLiteral("%1 campi invece di %2").arg(i).arg(NumeroCampi));
        const QString campo = QString::fromLatin1(NomeCampo[i]);
        if (d.at(11) != 'C')
            throw diverso(QStringLiteral("il campo %1 (%2) non è di tipo carattere").arg(i + 1).arg(campo));
        const int larghezza = static_cast<unsigned char>(d.at(16));
        if (larghezza != Larghezza[i])
            throw diverso(QStringLiteral("il campo %1 (%2) è largo %3 invece di %4").arg(i + 1).arg(campo).arg(larghezza).arg(Larghezza[i]));
    }
    if (h.at(PosizioneTerminatore) != Terminatore)
        throw diverso(QStringLiteral("manca il terminatore dei campi (0x0D) dopo l'undicesimo"));
    // The header length as found is returned, so records are read from where this file's header
    // ends.
    return {lunghezza, interoLE(h, 4, 4)};
}

int FileAggiornamento::ApriFileAggiornamento(const QString &percorso)
{
    using namespace formato;
    // Any previous file is closed and the state reset, so one reader can open files in turn.
    ChiudiFileAggiornamento();
    const QString nome = QFileInfo(percorso).fileName();
    m_file.setFileName(percorso);
    if (!m_file.open(QIODevice::ReadOnly))
        throw ErroreAggiornamento(QStringLiteral("Impossibile aprire %1: %2").arg(nome, m_file.errorString()));
    try {
        const auto [intestazione, dichiarati] = LeggiIntestazione(nome);
        const qint64 lunghezza = m_file.size();
        const qint64 n = NumeroRecordPerLunghezza(lunghezza, intestazione);
        if (lunghezza > LimiteFileAggiornamento)
            throw ErroreAggiornamento(QStringLiteral("Il file %1 è troppo grande per un aggiornamento (%2 MB, al massimo %3 MB).")
                                          .arg(nome)
                                          .arg(lunghezza / (1024 * 1024))
                                          .arg(LimiteFileAggiornamento / (1024 * 1024)));
        // After the last whole record only the end mark may follow (or nothing at all).
        const qint64 resto = lunghezza - intestazione - n * LunghezzaRecord;
        if (resto > 0) {
            char fine = 0;
            // The byte after the last whole record is read. If it is not 0x1A, the leftover counts
            // as a cut-short record; if it is 0x1A, any extra byte is reported as trailing
            // garbage.
            if (!m_file.seek(intestazione + n * LunghezzaRecord) || !m_file.getChar(&fine))
                throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1.").arg(nome));
            if (fine != FineFile)
                throw ErroreAggiornamento(QStringLiteral("Il file %1 termina con un record incompleto (%2 byte invece di %3).")
                                              .arg(nome).arg(resto).arg(LunghezzaRecord));
            if (resto > 1)
                throw ErroreAggiornamento(QStringLiteral("Il file %1 contiene %2 byte dopo il segno di fine file.")
                                              .arg(nome).arg(resto - 1));
        }
        if (n == 0)
            throw ErroreAggiornamento(QStringLiteral("Il file %1 non contiene alcun record.").arg(nome));
        // A header stating more records than the length holds means a truncated file; fewer means
        // extra data.
        if (n != dichiarati)
            throw ErroreAggiornamento(QStringLiteral("Il file %1 è incompleto: la sua intestazione dichiara %2 record, "
                                                     "il file ne contiene %3.")
                                          .arg(nome).arg(dichiarati).arg(n));
        if (n > std::numeric_limits<int>::max())
            throw ErroreAggiornamento(QStringLiteral("Il file %1 è troppo grande.").arg(nome));
        // The checks moved the position, so it is set back to the first record.
        if (!m_file.seek(intestazione))
            throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1.").arg(nome));
        m_numeroRecord = static_cast<int>(n);
    } catch (...) {
        // On any failure the file is closed, so aperto() is false. The counters were already
        // zeroed by ChiudiFileAggiornamento at the start.
        m_file.close();
        throw;
    }
    m_corrente = 0;
    m_record.clear();
    m_decodificato = false;
    return m_numeroRecord;
}

void FileAggiornamento::ChiudiFileAggiornamento()
{
    if (m_file.isOpen())
        m_file.close();
    m_numeroRecord = 0;
    m_corrente = 0;
    m_record.clear();
    m_decodificato = false;
}

bool FileAggiornamento::LeggiRecord()
{
    // Returns false instead of throwing when nothing is open or every record has been read.
    if (!m_file.isOpen() || m_corrente >= m_numeroRecord)
        return false;
    m_record = m_file.read(formato::LunghezzaRecord);
    // The counter advances before the size check, so the error names the 1-based record that
    // failed.
    ++m_corrente;
    // Clearing the decoded state forces DecodificaNominativo to run again for each new record.
    m_decodificato = false;
    m_nominativo.clear();
    if (m_record.size() != formato::LunghezzaRecord)
        throw ErroreAggiornamento(
            QStringLiteral("Il record %1 del file %2 è incompleto.").arg(m_corrente).arg(QFileInfo(m_file.fileName()).fileName()));
    return true;
}

bool FileAggiornamento::eliminato() const
{
    // False before any record is read.
    return !m_record.isEmpty() && m_record.at(0) == formato::MarcaEliminato;
}

QByteArray FileAggiornamento::campoGrezzo(int indice) const
{
    // Returns empty for a bad index or when no whole record is loaded.
    if (m_record.size() != formato::LunghezzaRecord || indice < 0 || indice >= formato::NumeroCampi)
        return {};
    return m_record.mid(offsetCampo(indice), formato::Larghezza[indice]);
}

QString FileAggiornamento::campoInChiaro(int indice) const
{
    // Plain fields are trimmed at both ends, then converted from Windows-1252.
    return daWindows1252(senzaSpazi(campoGrezzo(indice)));
}

QString FileAggiornamento::DecodificaNominativo()
{
    // All six bytes are decoded; only the decoded text is trimmed.
    m_nominativo = DecodificaCampo(campoGrezzo(Nominativo), m_chiavi.chiave5);
    if (m_nominativo.isEmpty())
        throw ErroreAggiornamento(QStringLiteral("Il record %1 ha il nominativo vuoto.").arg(m_corrente));
    // The postcode is trimmed before it feeds the locator key, so trailing blanks never become key
    // bytes.
    m_chiaviRecord = ChiaviPerRecord(m_chiavi, m_nominativo, senzaSpazi(campoGrezzo(Cap)));
    m_decodificato = true;
    return QString::fromLatin1(m_nominativo);
}

void FileAggiornamento::richiediNominativo() const
{
    // Guards against decoding with keys left over from the previous record.
    if (!m_decodificato)
        throw ErroreAggiornamento(QStringLiteral("Il record %1 va letto a partire dal nominativo.").arg(m_corrente));
}

// A scrambled field loses only its trailing blanks: a leading 0x20 is a scrambled character.
QString FileAggiornamento::DecodificaCognome() const
{
    richiediNominativo();
    return QString::fromLatin1(DecodificaCampo(senzaSpaziFinali(campoGrezzo(Cognome)), m_chiaviRecord.cognome));
}

QString FileAggiornamento::DecodificaNome() const
{
    richiediNominativo();
    // Trailing blanks are cut first, then only the first 11 bytes are decoded.
    const QByteArray dati = senzaSpaziFinali(campoGrezzo(Nome)).left(formato::LunghezzaNomeCifrato);
    return QString::fromLatin1(DecodificaCampo(dati, m_chiaviRecord.nome));
}

QString FileAggiornamento::DecodificaTelefono() const
{
    richiediNominativo();
    return QString::fromLatin1(DecodificaCampo(senzaSpaziFinali(campoGrezzo(Tel)), m_chiaviRecord.telefono));
}

QString FileAggiornamento::DecodificaLocator() const
{
    richiediNominativo();
    return QString::fromLatin1(DecodificaCampo(senzaSpaziFinali(campoGrezzo(Qra)), m_chiaviRecord.locator));
}

bool FileAggiornamento::leggi(RecordAggiornamento &r)
{
    if (!LeggiRecord())
        return false;
    // Resetting stops fields of the previous record from carrying over.
    r = RecordAggiornamento{};
    r.numero = m_corrente;
    r.eliminato = eliminato();
    // Deleted records carry only their number and flag. They are not decoded, so an empty callsign
    // there does not throw.
    if (r.eliminato)
        return true;
    // The callsign comes first, because the next four decoders need the keys it sets.
    r.nominativo = DecodificaNominativo();
    r.cognome = DecodificaCognome();
    r.nome = DecodificaNome();
    r.tel = DecodificaTelefono();
    r.qra = DecodificaLocator();
    r.indirizzo = campoInChiaro(Indirizzo);
    r.cap = campoInChiaro(Cap);
    r.citta = campoInChiaro(Citta);
    r.pr = campoInChiaro(Pr);
    r.precedente = campoInChiaro(Precedente);
    r.bbs = campoInChiaro(Bbs);
    return true;
}

} // namespace vel
