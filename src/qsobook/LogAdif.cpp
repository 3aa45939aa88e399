/*
 * Reads an ADIF log into tables of byte offsets over the bytes it keeps, and writes the bytes back
 * with only the fields that were set changed. leggi scans for '<' tags, keeps each field as
 * offsets (Campo) and groups the fields into Records closed by <EOR>; an <EOH> before any record
 * ends the header. imposta stores the changes of each record in m_modifiche, keyed by field index
 * or, for an added field, by name, already encoded in the file's encoding; valore looks at these
 * changes before the original bytes. testo copies the original bytes up to each changed value,
 * rewrites that tag's length and the value, and appends added fields after the record's last
 * field. Free helpers build single fields, transliterate text to ASCII and pick a field's _INTL
 * twin.
 */
#include "qsobook/LogAdif.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cctype>
#include <cstring>

#include "platform/CodificaTesti.h"

namespace vel {
namespace {

// Bounds on a tag's parts: a '<' whose name, length digits or type runs past them is left as text,
// so a stray '<' in a comment cannot pull a long stretch of the file into one tag.
constexpr int NomeMassimo = 100;    // characters of a field name
constexpr int CifreMassime = 10;    // digits of a length
constexpr int TipoMassimo = 10;     // characters of a type indicator

// A UTF-8 continuation byte has the form 10xxxxxx, 0x80 to 0xBF.
bool continuazione(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool utf8Valido(const unsigned char *d, qint64 n)
{
    qint64 i = 0;
    while (i < n) {
        const unsigned char c = d[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int seguito;
        unsigned char minimo = 0x80, massimo = 0xBF;
        // Lead bytes 0xC0 and 0xC1 are refused because they could only start overlong forms of
        // ASCII characters, and bytes above 0xF4 would go past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            seguito = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            seguito = 2;
            // After 0xE0 the second byte must be at least 0xA0 (no overlong forms); after 0xED it
            // must be at most 0x9F, which keeps out the surrogates U+D800 to U+DFFF.
            if (c == 0xE0)
                minimo = 0xA0;
            else if (c == 0xED)
                massimo = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            seguito = 3;
            // After 0xF0 the second byte must be at least 0x90 (no overlong forms); after 0xF4 it
            // must be at most 0x8F, which keeps the code point below U+110000.
            if (c == 0xF0)
                minimo = 0x90;
            else if (c == 0xF4)
                massimo = 0x8F;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + seguito, so a sequence cut short by the end of
        // the data is invalid: with n = 2 and a two-byte lead at i = 1, 1 + 1 >= 2 fails.
        if (i + seguito >= n)
            return false;
        // Only the second byte has the narrowed range; later bytes need only be continuation
        // bytes.
        if (d[i + 1] < minimo || d[i + 1] > massimo)
            return false;
        for (int k = 2; k <= seguito; ++k)
            if (!continuazione(d[i + k]))
                return false;
        i += seguito + 1;
    }
    return true;
}

bool ugualeSenzaCaso(const char *a, qint32 lunghezza, const QByteArray &b)
{
    // The lengths are compared first, so "EORX" or "EO" never matches "EOR"; qstrnicmp then
    // compares exactly that many bytes.
    return lunghezza == b.size() && qstrnicmp(a, b.constData(), lunghezza) == 0;
}

bool carattereDelNome(unsigned char c)
{
    // Printable ASCII except the characters that delimit tags; a blank may appear inside a name,
    // but leading and trailing blanks are refused by leggi.
    return c >= 0x20 && c <= 0x7E && c != ',' && c != ':' && c != '<' && c != '>' && c != '{' && c != '}';
}

bool soloSpazi(const char *d, qint32 lunghezza)
{
    // Zero length counts as blank.
    for (qint32 i = 0; i < lunghezza; ++i)
        if (d[i] != ' ' && d[i] != '\t' && d[i] != '\r' && d[i] != '\n')
            return false;
    return true;
}

// Where the text of a line starts, 1-based, for messages.
int riga(const char *d, qint32 posizione)
{
    // Counts the line breaks before the position; it runs over the whole prefix on each call and
    // is used only for error messages.
    int r = 1;
    for (qint32 i = 0; i < posizione; ++i)
        if (d[i] == '\n')
            ++r;
    return r;
}

const QHash<QChar, QString> &sostituzioniAscii()
{
    // Looked up before any decomposition, so these characters always take the listed form,
    // whatever NFKD would give them. The table is built once, on the first call.
    static const QHash<QChar, QString> s = {
        {QChar(0x00DF), QStringLiteral("ss")}, {QChar(0x00C6), QStringLiteral("AE")}, {QChar(0x00E6), QStringLiteral("ae")},
        {QChar(0x00D8), QStringLiteral("O")},  {QChar(0x00F8), QStringLiteral("o")},  {QChar(0x0152), QStringLiteral("OE")},
        {QChar(0x0153), QStringLiteral("oe")}, {QChar(0x0110), QStringLiteral("D")},  {QChar(0x0111), QStringLiteral("d")},
        {QChar(0x0141), QStringLiteral("L")},  {QChar(0x0142), QStringLiteral("l")},  {QChar(0x00DE), QStringLiteral("TH")},
        {QChar(0x00FE), QStringLiteral("th")}, {QChar(0x00D0), QStringLiteral("D")},  {QChar(0x00F0), QStringLiteral("d")},
        {QChar(0x0131), QStringLiteral("i")},  {QChar(0x2018), QStringLiteral("'")},  {QChar(0x2019), QStringLiteral("'")},
        {QChar(0x201A), QStringLiteral("'")},  {QChar(0x201B), QStringLiteral("'")},  {QChar(0x00B4), QStringLiteral("'")},
        {QChar(0x0060), QStringLiteral("'")},  {QChar(0x201C), QStringLiteral("\"")}, {QChar(0x201D), QStringLiteral("\"")},
        {QChar(0x201E), QStringLiteral("\"")}, {QChar(0x00AB), QStringLiteral("\"")}, {QChar(0x00BB), QStringLiteral("\"")},
        {QChar(0x2013), QStringLiteral("-")},  {QChar(0x2014), QStringLiteral("-")},  {QChar(0x2026), QStringLiteral("...")},
        {QChar(0x00A0), QStringLiteral(" ")},  {QChar(0x00BA), QStringLiteral("o")},  {QChar(0x00AA), QStringLiteral("a")},
        {QChar(0x20AC), QStringLiteral("EUR")},
    };
    return s;
}

} // namespace

// ---- single fields ------------------------------------------------------------------------------

QByteArray CampoLogAdif(const QByteArray &nome, const QByteArray &valore)
{
    // An empty value gives no field at all, not "<NAME:0>".
    if (valore.isEmpty())
        return QByteArray();
    // The length is the byte count of the encoded value: "CALL" and "IK3HQD" give
    // "<CALL:6>IK3HQD".
    return '<' + nome + ':' + QByteArray::number(valore.size()) + '>' + valore;
}

QString TraslitteraAscii(const QString &testo, bool righe)
{
    QString r;
    r.reserve(testo.size());
    // Characters are taken one UTF-16 unit at a time: printable ASCII as it is, then control
    // characters, then the table, then decomposition.
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            r += c;
            continue;
        }
        if (u < 0x20 || u == 0x7F) {
            r += (righe && (u == '\r' || u == '\n')) ? c : QLatin1Char(' ');
            continue;
        }
        const auto s = sostituzioniAscii().constFind(c);
        if (s != sostituzioniAscii().constEnd()) {
            r += *s;
            continue;
        }
        // a letter with marks: its base letter
        const QString scomposto = QString(c).normalized(QString::NormalizationForm_KD);
        QString base;
        bool altro = false;
        for (const QChar k : scomposto) {
            if (k.unicode() >= 0x20 && k.unicode() < 0x7F)
                base += k;
            else if (k.category() != QChar::Mark_NonSpacing && k.category() != QChar::Mark_SpacingCombining)
                altro = true;
        }
        r += (altro || base.isEmpty()) ? QStringLiteral("?") : base;
    }
    return r;
}

QByteArray CampoIntlDi(const QByteArray &nome)
{
    // The String and MultilineString fields that have an international twin.
    static const QByteArrayList conGemello = {"ADDRESS", "COMMENT", "COUNTRY", "MY_ANTENNA", "MY_CITY", "MY_COUNTRY",
                                              "MY_NAME", "MY_POSTAL_CODE", "MY_RIG", "MY_SIG", "MY_SIG_INFO", "MY_STREET",
                                              "NAME", "NOTES", "QSLMSG", "QTH", "RIG", "SIG", "SIG_INFO"};
    // The name is upper-cased before the lookup, so "name" also gives "NAME_INTL", always in
    // capitals.
    const QByteArray n = nome.toUpper();
    return conGemello.contains(n) ? n + "_INTL" : QByteArray();
}

QByteArray CoppiaCampiAdif(const QByteArray &nome, const QString &valore)
{
    // Only ADDRESS keeps line breaks. CR LF is first turned into LF and then every LF into CR LF,
    // so a lone LF and a CR LF both end as one CR LF, never CR CR LF.
    const bool righe = nome.toUpper() == "ADDRESS";
    QString testo = valore;
    if (righe)
        testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString ascii = TraslitteraAscii(testo, righe);
    // The transliterated text is all ASCII, so toLatin1 loses nothing.
    QByteArray r = CampoLogAdif(nome, ascii.toLatin1());
    const QByteArray intl = CampoIntlDi(nome);
    // The twin is written only when transliteration changed something, after a blank: NAME
    // "NICOLÒ" gives "<NAME:6>NICOLO <NAME_INTL:7>NICOLÒ", Ò being two UTF-8 bytes.
    if (!intl.isEmpty() && ascii != testo)
        r += ' ' + CampoLogAdif(intl, testo.toUtf8());
    return r;
}

// ---- reading ------------------------------------------------------------------------------------

void LogAdif::pulisci()
{
    // Called at the start of leggi and on every failure, so a failed read never leaves a half-read
    // log behind.
    m_dati.clear();
    m_codifica = CodificaLog::Utf8;
    m_inizio = m_fineIntestazione = m_fineRecord = 0;
    m_campi.clear();
    m_record.clear();
    m_modifiche.clear();
    m_avvisi.clear();
}

bool LogAdif::leggiFile(const QString &percorso, QString *errore)
{
    const auto fallisci = [&](const QString &motivo) {
        if (errore)
            *errore = motivo;
        pulisci();
        return false;
    };
    const QFileInfo info(percorso);
    if (!info.exists())
        return fallisci(QStringLiteral("Il file %1 non esiste.").arg(percorso));
    if (!info.isFile())
        return fallisci(QStringLiteral("%1 non è un file da leggere.").arg(percorso));
    // The size is first checked from the file's metadata; reading at most one byte past the limit
    // then also catches a file that grew after that check.
    if (info.size() > LimiteLogAdif)
        return fallisci(QStringLiteral("Il file %1 è troppo grande: %2 MB (un log si legge fino a %3 MB).")
                            .arg(percorso)
                            .arg(info.size() / (1024 * 1024))
                            .arg(LimiteLogAdif / (1024 * 1024)));
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return fallisci(QStringLiteral("Non posso leggere %1: %2").arg(percorso, f.errorString()));
    QByteArray dati = f.read(LimiteLogAdif + 1);
    if (dati.size() > LimiteLogAdif)
        return fallisci(QStringLiteral("Il file %1 è troppo grande (un log si legge fino a %2 MB).")
                            .arg(percorso)
                            .arg(LimiteLogAdif / (1024 * 1024)));
    return leggi(std::move(dati), errore);
}

bool LogAdif::leggi(QByteArray dati, QString *errore)
{
    pulisci();
    const auto fallisci = [&](const QString &motivo) {
        if (errore)
            *errore = motivo;
        pulisci();
        return false;
    };
    if (dati.size() > LimiteLogAdif)
        return fallisci(QStringLiteral("Il log è troppo grande (si legge fino a %1 MB).").arg(LimiteLogAdif / (1024 * 1024)));
    m_dati = std::move(dati);
    const char *d = m_dati.constData();
    const auto *u = reinterpret_cast<const unsigned char *>(d);
    const qint32 n = static_cast<qint32>(m_dati.size());
    // A byte-order mark is skipped for scanning and for the encoding check but stays in m_dati, so
    // testo writes it back with the header bytes.
    if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        m_inizio = 3;
    // The encoding is decided once for the whole file: a single invalid sequence anywhere makes
    // every value Windows-1252.
    m_codifica = utf8Valido(u + m_inizio, n - m_inizio) ? CodificaLog::Utf8 : CodificaLog::Windows1252;
    m_fineIntestazione = m_inizio;

    static const QByteArray Eor("EOR"), Eoh("EOH");
    // The fields are inizio, primoCampo, numeroCampi, fineCampi, fine, chiuso and modifiche.
    Record corrente{m_inizio, 0, 0, m_inizio, m_inizio, false, -1};
    int caratteriInvece = 0;
    bool eohDopo = false;
    qint32 pos = m_inizio;
    while (pos < n) {
        const void *trovato = std::memchr(d + pos, '<', static_cast<size_t>(n - pos));
        if (!trovato)
            break;
        const qint32 i = static_cast<qint32>(static_cast<const char *>(trovato) - d);
        pos = i + 1;   // unless a tag is read, the '<' is plain text
        // name
        qint32 j = i + 1;
        // Reads at most NomeMassimo + 1 name characters, enough to tell that a name is too long.
        while (j < n && j - i - 1 <= NomeMassimo && carattereDelNome(u[j]))
            ++j;
        const qint32 lunghezzaNome = j - i - 1;
        if (lunghezzaNome == 0 || lunghezzaNome > NomeMassimo || j >= n || (d[j] != ':' && d[j] != '>'))
            continue;
        if (d[i + 1] == ' ' || d[j - 1] == ' ')
            continue;
        const bool marcatore = ugualeSenzaCaso(d + i + 1, lunghezzaNome, Eor) || ugualeSenzaCaso(d + i + 1, lunghezzaNome, Eoh);
        qint64 lunghezza = 0;
        qint32 inizioValore;
        // Only <EOR> and <EOH> may come without a length; any other "<NAME>" is text.
        if (d[j] == '>') {
            if (!marcatore)
                continue;
            inizioValore = j + 1;
        } else {
            qint32 k = j + 1;
            // At most CifreMassime + 1 digits are read into a qint64, so even eleven nines cannot
            // overflow.
            while (k < n && k - j - 1 <= CifreMassime && d[k] >= '0' && d[k] <= '9')
                lunghezza = lunghezza * 10 + (d[k++] - '0');
            const qint32 cifre = k - j - 1;
            if (cifre == 0 || cifre > CifreMassime || k >= n)
                continue;
            // The type is optional and may be empty ("<CALL:6:>"); it must be letters and digits
            // only.
            if (d[k] == ':') {
                const qint32 t = ++k;
                while (k < n && k - t <= TipoMassimo && (std::isalnum(u[k]) != 0))
                    ++k;
                if (k - t > TipoMassimo || k >= n)
                    continue;
            }
            if (d[k] != '>')
                continue;
            inizioValore = k + 1;
            // A marker with a nonzero length, such as "<EOR:1>", is text, while "<EOR:0>" still
            // ends the record.
            if (marcatore && lunghezza != 0)
                continue;
        }
        if (marcatore) {
            pos = inizioValore;
            const bool fineRecord = ugualeSenzaCaso(d + i + 1, lunghezzaNome, Eor);
            if (!fineRecord) {
                // pos has already moved past this <EOH>, so its bytes stay as text inside the next
                // record's span.
                if (!m_record.empty()) {   // an <EOH> among the records: text
                    eohDopo = true;
                    continue;
                }
                // the header ends here: what was read as fields belongs to it
                m_campi.clear();
                m_fineIntestazione = pos;
                corrente = Record{pos, 0, 0, pos, pos, false, -1};
                continue;
            }
            // pos has moved past the marker, so its bytes become text in the next record's span,
            // before that record's first field.
            if (corrente.numeroCampi == 0)   // <EOR> without fields: text of the next record
                continue;
            corrente.fine = pos;
            corrente.chiuso = true;
            m_record.push_back(corrente);
            // The next record starts after this <EOR>; its first field will have the index
            // m_campi.size().
            corrente = Record{pos, static_cast<qint32>(m_campi.size()), 0, pos, pos, false, -1};
            continue;
        }
        // a field
        if (inizioValore + lunghezza > n) {
            QString nome = QString::fromLatin1(d + i + 1, lunghezzaNome);
            return fallisci(QStringLiteral("Il campo %1 alla riga %2 (record %3) dichiara %4 byte, ma il file finisce "
                                           "%5 byte dopo: il log è troncato o non è un file ADIF.")
                                .arg(nome)
                                .arg(riga(d, i))
                                .arg(m_record.size() + 1)
                                .arg(lunghezza)
                                .arg(n - inizioValore));
        }
        qint32 fineValore = inizioValore + static_cast<qint32>(lunghezza);
        // The declared byte count ended inside a UTF-8 character, so it is read as a character
        // count: each step passes one lead byte and its continuation bytes. "<NAME:6>NICOLÒ": six
        // bytes end after Ò's first byte 0xC3, the next byte 0x92 is a continuation, and six
        // characters span seven bytes.
        if (m_codifica == CodificaLog::Utf8 && fineValore < n && lunghezza > 0 && continuazione(u[fineValore])) {
            // the length counts characters, not bytes: read that many characters
            qint32 k = inizioValore;
            qint64 c = 0;
            for (; c < lunghezza && k < n; ++c) {
                ++k;
                while (k < n && continuazione(u[k]))
                    ++k;
            }
            if (c < lunghezza)
                return fallisci(QStringLiteral("Il campo %1 alla riga %2 (record %3) dichiara %4 caratteri, ma il file "
                                               "finisce prima: il log è troncato.")
                                    .arg(QString::fromLatin1(d + i + 1, lunghezzaNome))
                                    .arg(riga(d, i))
                                    .arg(m_record.size() + 1)
                                    .arg(lunghezza));
            fineValore = k;
            ++caratteriInvece;
        }
        // Checked before each new field, so at most LimiteCampiLogAdif fields are ever kept.
        if (static_cast<qint64>(m_campi.size()) >= LimiteCampiLogAdif)
            return fallisci(QStringLiteral("Il log ha più di %1 campi: non lo leggo.").arg(LimiteCampiLogAdif));
        if (corrente.numeroCampi == 0)
            corrente.primoCampo = static_cast<qint32>(m_campi.size());
        m_campi.push_back(Campo{i, i + 1, inizioValore, fineValore - inizioValore, lunghezzaNome});
        ++corrente.numeroCampi;
        // fine is set to the end of the value as well, for a last record that no <EOR> closes; a
        // later <EOR> moves it past itself.
        corrente.fineCampi = corrente.fine = fineValore;
        // Jumping past the value keeps any '<' inside it from being read as a tag.
        pos = fineValore;
    }
    // The unclosed last record stays with chiuso false, so testo closes it with " <EOR>".
    if (corrente.numeroCampi > 0) {
        m_record.push_back(corrente);
        m_avvisi << QStringLiteral("L'ultimo record non termina con <EOR>: è letto come record e chiuso con <EOR> "
                                   "nel file scritto.");
    }
    m_fineRecord = m_record.empty() ? m_fineIntestazione : m_record.back().fine;
    if (m_record.empty())
        return fallisci(QStringLiteral("Il file non contiene record ADIF (campi <NOME:LUNGHEZZA> chiusi da <EOR>)."));
    const qint32 primoTag = m_campi[static_cast<size_t>(m_record.front().primoCampo)].tag;
    // With no <EOH>, non-blank text before the first field is reported; that text stays where it
    // was, before the first record.
    if (m_fineIntestazione == m_inizio && !soloSpazi(d + m_inizio, primoTag - m_inizio))
        m_avvisi << QStringLiteral("Manca <EOH>: il testo prima del primo campo è letto come commento.");
    if (caratteriInvece > 0)
        m_avvisi << QStringLiteral("%1 campi contano la lunghezza in caratteri invece che in byte: sono letti per "
                                   "caratteri.")
                        .arg(caratteriInvece);
    if (eohDopo)
        m_avvisi << QStringLiteral("Un <EOH> tra i record è ignorato.");
    return true;
}

// ---- fields of a record -----------------------------------------------------------------------

int LogAdif::cerca(int record, const QByteArray &nome) const
{
    // The first field of the record with that name, in any case, as an index into m_campi; -1 when
    // there is none.
    const Record &r = m_record.at(static_cast<size_t>(record));
    for (qint32 k = 0; k < r.numeroCampi; ++k) {
        const Campo &c = m_campi[static_cast<size_t>(r.primoCampo + k)];
        if (ugualeSenzaCaso(m_dati.constData() + c.nome, c.lunghezzaNome, nome))
            return r.primoCampo + k;
    }
    return -1;
}

QString LogAdif::decodifica(qint32 inizio, qint32 lunghezza) const
{
    return m_codifica == CodificaLog::Utf8 ? QString::fromUtf8(m_dati.constData() + inizio, lunghezza)
                                           : daWindows1252(m_dati.constData() + inizio, lunghezza);
}

QByteArray LogAdif::codifica(const QString &testo) const
{
    if (m_codifica == CodificaLog::Utf8)
        return testo.toUtf8();
    // Text that Windows-1252 cannot hold falls back to its ASCII transliteration, keeping line
    // breaks.
    if (const auto b = inWindows1252(testo))
        return *b;
    return TraslitteraAscii(testo, true).toLatin1();
}

QString LogAdif::valore(int record, const QByteArray &nome, bool *trovato) const
{
    if (trovato)
        *trovato = false;
    if (record < 0 || record >= numeroRecord())
        return QString();
    const Record &r = m_record[static_cast<size_t>(record)];
    const int campo = cerca(record, nome);
    // A change wins over the original bytes: a replacement of the field cerca found, or an added
    // field of that name.
    if (r.modifiche >= 0)
        for (const Modifica &m : m_modifiche[static_cast<size_t>(r.modifiche)])
            if ((campo >= 0 && m.campo == campo) || (m.campo < 0 && m.nome.compare(nome, Qt::CaseInsensitive) == 0)) {
                if (trovato)
                    *trovato = true;
                // Changed bytes were encoded by codifica, so they are decoded in the file's
                // encoding too.
                return m_codifica == CodificaLog::Utf8 ? QString::fromUtf8(m.valore) : daWindows1252(m.valore);
            }
    if (campo < 0)
        return QString();
    if (trovato)
        *trovato = true;
    const Campo &c = m_campi[static_cast<size_t>(campo)];
    return decodifica(c.valore, c.lunghezza);
}

QStringList LogAdif::nomiCampi(int record) const
{
    // The original names keep their spelling as written, and added names follow in the order they
    // were set.
    QStringList nomi;
    const Record &r = m_record.at(static_cast<size_t>(record));
    for (qint32 k = 0; k < r.numeroCampi; ++k) {
        const Campo &c = m_campi[static_cast<size_t>(r.primoCampo + k)];
        nomi << QString::fromLatin1(m_dati.constData() + c.nome, c.lunghezzaNome);
    }
    if (r.modifiche >= 0)
        for (const Modifica &m : m_modifiche[static_cast<size_t>(r.modifiche)])
            if (m.campo < 0)
                nomi << QString::fromLatin1(m.nome);
    return nomi;
}

void LogAdif::imposta(int record, const QByteArray &nome, const QString &valore)
{
    // An empty value is ignored, so imposta can neither add an empty field nor empty an existing
    // one.
    if (record < 0 || record >= numeroRecord() || valore.isEmpty() || nome.isEmpty())
        return;
    Record &r = m_record[static_cast<size_t>(record)];
    // A record's list of changes is made on its first change, and the record keeps its index.
    if (r.modifiche < 0) {
        r.modifiche = static_cast<int>(m_modifiche.size());
        m_modifiche.emplace_back();
    }
    std::vector<Modifica> &modifiche = m_modifiche[static_cast<size_t>(r.modifiche)];
    const int campo = cerca(record, nome);
    for (Modifica &m : modifiche)
        if ((campo >= 0 && m.campo == campo) || (campo < 0 && m.campo < 0 && m.nome.compare(nome, Qt::CaseInsensitive) == 0)) {
            m.valore = codifica(valore);
            return;
        }
    // A replacement needs no name because its tag is rebuilt from the original; an added field
    // keeps the name as passed.
    modifiche.push_back(Modifica{campo, campo >= 0 ? QByteArray() : nome, codifica(valore)});
}

bool LogAdif::modificato(int record) const
{
    // True once imposta has stored any change, even a value equal to the old one.
    return record >= 0 && record < numeroRecord() && m_record[static_cast<size_t>(record)].modifiche >= 0;
}

// ---- writing ----------------------------------------------------------------------------------

QByteArray LogAdif::testo() const
{
    const char *d = m_dati.constData();
    QByteArray t;
    t.reserve(m_dati.size() + static_cast<qsizetype>(m_modifiche.size()) * 160);
    // The header, byte-order mark included, goes out unchanged.
    t.append(d, m_fineIntestazione);
    qint32 scritto = m_fineIntestazione;
    // Appends the original bytes from scritto up to fino; it never goes back, so nothing is copied
    // twice.
    const auto copia = [&](qint32 fino) {
        if (fino > scritto)
            t.append(d + scritto, fino - scritto);
        scritto = std::max(scritto, fino);
    };
    for (const Record &r : m_record) {
        if (r.modifiche >= 0) {
            const std::vector<Modifica> &modifiche = m_modifiche[static_cast<size_t>(r.modifiche)];
            for (qint32 k = 0; k < r.numeroCampi; ++k) {
                const int indice = r.primoCampo + k;
                const Campo &c = m_campi[static_cast<size_t>(indice)];
                for (const Modifica &m : modifiche) {
                    if (m.campo != indice)
                        continue;
                    // The bytes before the changed tag, such as blanks and comments, are copied as
                    // they are.
                    copia(c.tag);
                    // the tag as written, with the new length: "<name:" + length + ":type>" + value
                    qint32 p = c.nome + c.lunghezzaNome + 1;
                    while (p < c.valore && d[p] >= '0' && d[p] <= '9')
                        ++p;
                    t.append(d + c.tag, c.nome + c.lunghezzaNome + 1 - c.tag);
                    t.append(QByteArray::number(m.valore.size()));
                    t.append(d + p, c.valore - p);
                    t.append(m.valore);
                    // scritto jumps past the old value, so its bytes are never copied.
                    scritto = c.valore + c.lunghezza;
                    break;
                }
            }
            copia(r.fineCampi);
            // new fields go after the last one, separated as the last one is from the field before
            const Campo &ultimo = m_campi[static_cast<size_t>(r.primoCampo + r.numeroCampi - 1)];
            // The separator is the text between the last two fields, or, with one field, between
            // the record's start and that field's tag; it is used only when it is 1 to 8 blank
            // bytes, otherwise a single blank. For one field a line break is refused too, as that
            // span may be the line end after the previous <EOR>.
            const qint32 prima = r.numeroCampi > 1 ? m_campi[static_cast<size_t>(r.primoCampo + r.numeroCampi - 2)].valore
                    + m_campi[static_cast<size_t>(r.primoCampo + r.numeroCampi - 2)].lunghezza
                                                   : r.inizio;
            QByteArray separatore(d + prima, ultimo.tag - prima);
            if (separatore.isEmpty() || !soloSpazi(separatore.constData(), static_cast<qint32>(separatore.size()))
                || separatore.size() > 8)
                separatore = " ";
            if (r.numeroCampi == 1 && separatore.contains('\n'))
                separatore = " ";
            for (const Modifica &m : modifiche)
                if (m.campo < 0 && !m.valore.isEmpty())
                    t.append(separatore).append(CampoLogAdif(m.nome, m.valore));
        }
        // The rest of the record, its <EOR> included, is copied as it stands.
        copia(r.fine);
        if (!r.chiuso)
            t.append(" <EOR>");
    }
    // Text after the last record is copied last, as it stands.
    copia(static_cast<qint32>(m_dati.size()));
    return t;
}

} // namespace vel
