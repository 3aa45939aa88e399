/*
 * Converts between single-byte character sets and QString. A hand-built Windows-1252 table decodes
 * and encodes the update files, and DecodificatoreCodePage turns the code page text of a dBASE
 * file into a QStringDecoder name. The constructor resolves that text once into m_nome, and each
 * call of the operator then uses either the local table (when m_nome is empty) or a decoder of
 * that name. Numeric code pages pass through codePageDaLdid and nomeDaCodePage, where both 0 and
 * 1252 mean the local table. Two helpers trim only blanks from raw field bytes.
 */
#include "platform/CodificaTesti.h"

#include <QHash>
#include <QStringDecoder>

namespace vel {
namespace {

// Code points of the bytes 0x80-0x9F; the rest of the set coincides with Latin-1.
constexpr char16_t Alto1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// dBASE language driver ids and their code pages (the ids found in practice).
int codePageDaLdid(int ldid)
{
    // Several language driver ids share one code page. An id that is not listed returns 0, which
    // nomeDaCodePage turns into the Windows-1252 fallback.
    switch (ldid) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15:
    case 0x18: case 0x19: case 0x1B:
        return 437;
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16:
    case 0x1A: case 0x1D: case 0x25: case 0x37:
        return 850;
    case 0x03: case 0x57: case 0x58: case 0x59:
        return 1252;
    case 0x08: case 0x17: case 0x66:
        return 865;
    case 0x1C: case 0x6C:
        return 863;
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: case 0x87:
        return 852;
    case 0x24:
        return 860;
    case 0x26: case 0x65:
        return 866;
    case 0x67:
        return 861;
    case 0x6A: case 0x86:
        return 737;
    case 0x6B: case 0x88:
        return 857;
    case 0xC8:
        return 1250;
    case 0xC9:
        return 1251;
    case 0xCA:
        return 1254;
    case 0xCB:
        return 1253;
    case 0xCC:
        return 1257;
    default:
        return 0;
    }
}

QString nomeDaCodePage(int cp)
{
    // Both 0 (an unknown id) and 1252 give an empty name, so the caller uses the local table
    // rather than a library decoder.
    if (cp == 0 || cp == 1252)
        return QString();
    // Windows pages get the "windows-N" name, so 1250 gives "windows-1250". Every other page gets
    // "IBM" plus the number, so 850 gives "IBM850".
    if (cp >= 1250 && cp <= 1258)
        return QStringLiteral("windows-%1").arg(cp);
    return QStringLiteral("IBM%1").arg(cp);
}

} // namespace

QString daWindows1252(const char *dati, qsizetype lunghezza)
{
    // Each byte yields exactly one UTF-16 unit, so the string is sized once and filled in place.
    QString s(lunghezza, Qt::Uninitialized);
    QChar *d = s.data();
    for (qsizetype i = 0; i < lunghezza; ++i) {
        const auto b = static_cast<unsigned char>(dati[i]);
        // Only bytes 0x80-0x9F go through the table, indexed by b - 0x80 (0x85 reads entry 5).
        // Every other byte is its own Latin-1 code point.
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(Alto1252[b - 0x80]) : QChar(b);
    }
    return s;
}

std::optional<QByteArray> inWindows1252(const QString &testo)
{
    // The reverse map is built once, on the first call, from the same 32 entries. Latin-1 code
    // points are handled before it is consulted.
    static const QHash<char16_t, char> inverso = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 32; ++i)
            h.insert(Alto1252[i], static_cast<char>(0x80 + i));
        return h;
    }();
    QByteArray out;
    out.reserve(testo.size());
    for (const QChar ch : testo) {
        const char16_t u = ch.unicode();
        // C1 code points 0x80-0x9F are not copied directly; they fall through to the table, so
        // only those it lists get a byte.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        const auto it = inverso.constFind(u);
        // One character outside the set makes the whole conversion fail, and no partial output is
        // returned.
        if (it == inverso.cend())
            return std::nullopt;
        out.append(it.value());
    }
    return out;
}

DecodificatoreCodePage::DecodificatoreCodePage(const QString &codePage)
{
    const QString cp = codePage.trimmed();
    // Empty or blank text leaves m_nome empty, which means Windows-1252.
    if (cp.isEmpty())
        return;
    if (cp.startsWith(QLatin1String("LDID/"), Qt::CaseInsensitive)) {
        // For "LDID/87" the text after the five-character prefix is read as decimal 87, which
        // codePageDaLdid matches against its hexadecimal labels (0x57 gives 1252, hence the local
        // table). Text that is not a number reads as 0 and so also gives the fallback.
        m_nome = nomeDaCodePage(codePageDaLdid(cp.mid(5).toInt()));
    } else {
        bool numero = false;
        const int n = cp.toInt(&numero);
        // A bare number such as "850" goes through nomeDaCodePage. Any other text, such as
        // "UTF-8", is kept as the decoder name.
        m_nome = numero ? nomeDaCodePage(n) : cp;
    }
    if (!m_nome.isEmpty()) {
        const QString n = m_nome.toLower();
        // Known spellings of Windows-1252 are cleared, so the local table is used instead of a
        // library decoder.
        if (n == QLatin1String("windows-1252") || n == QLatin1String("cp1252") || n == QLatin1String("ansi 1252"))
            m_nome.clear();
        else if (!QStringDecoder(m_nome.toLatin1().constData()).isValid())
            m_nome.clear();   // a set nobody here knows: the update files' own set
    }
}

QString DecodificatoreCodePage::operator()(const QByteArray &dati) const
{
    if (m_nome.isEmpty())
        return daWindows1252(dati);
    // A new decoder is built on every call, so no decoding state carries over from one call to the
    // next.
    QStringDecoder dec(m_nome.toLatin1().constData());
    return dec.decode(dati);
}

QByteArray senzaSpaziFinali(const QByteArray &dati)
{
    qsizetype fine = dati.size();
    // Only 0x20 counts as a blank; tabs, NULs and any other padding stay in place.
    while (fine > 0 && dati.at(fine - 1) == ' ')
        --fine;
    return dati.left(fine);
}

QByteArray senzaSpazi(const QByteArray &dati)
{
    qsizetype inizio = 0;
    qsizetype fine = dati.size();
    // The end is trimmed first so that the leading scan stops at fine. An all-blank input leaves
    // inizio equal to fine and gives an empty result.
    while (fine > 0 && dati.at(fine - 1) == ' ')
        --fine;
    while (inizio < fine && dati.at(inizio) == ' ')
        ++inizio;
    return dati.mid(inizio, fine - inizio);
}

} // namespace vel
