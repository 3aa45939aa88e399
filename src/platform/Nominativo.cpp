/*
 * Checks and dissects callsigns by character class only. NominativoValido and NominativoBase both
 * split on '/' and use haLetteraECifra to find the home callsign. EntitaDelNominativo normalizes
 * the text, picks either a leading location prefix or the home callsign, and matches its start
 * against the three entities of the callbook's area.
 */
#include "platform/Nominativo.h"

#include <QStringList>

namespace vel {
namespace {

bool haLetteraECifra(const QString &parte)
{
    bool lettera = false, cifra = false;
    for (const QChar c : parte) {
        // Only ASCII capitals count as letters, so lowercase text needs NormalizzaNominativo
        // first.
        lettera = lettera || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        cifra = cifra || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    return lettera && cifra;
}

} // namespace

QString NormalizzaNominativo(const QString &testo) { return testo.trimmed().toUpper(); }

bool NominativoValido(const QString &nominativo)
{
    if (nominativo.isEmpty() || nominativo.size() > LunghezzaMassimaNominativo)
        return false;
    for (const QChar c : nominativo) {
        const bool ammesso = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('/');
        if (!ammesso)
            return false;
    }
    const QStringList parti = nominativo.split(QLatin1Char('/'));
    bool base = false;
    for (const QString &p : parti) {
        // A leading, trailing or doubled slash leaves an empty part and fails the check.
        if (p.isEmpty())
            return false;
        base = base || haLetteraECifra(p);
    }
    return base;
}

QString NominativoBase(const QString &nominativo)
{
    if (!nominativo.contains(QLatin1Char('/')))
        return nominativo;
    QString migliore;
    for (const QString &p : nominativo.split(QLatin1Char('/')))
        if (haLetteraECifra(p) && p.size() > migliore.size())
            migliore = p;
    return migliore;
}

EntitaDxcc EntitaDelNominativo(const QString &nominativo)
{
    EntitaDxcc e;
    // a prefix before the home callsign tells where the station is ("I/DL1ABC", "9A/IK3HQD")
    QString n = NormalizzaNominativo(nominativo);
    const QString prima = n.section(QLatin1Char('/'), 0, 0);
    // The first part is tested as the location only when it differs from the home callsign:
    // "9A/IK3HQD" tests "9A", while "IK3HQD/P" tests "IK3HQD".
    n = prima.isEmpty() || prima == NominativoBase(n) ? NominativoBase(n) : prima;
    // Sardinia's IS0 and IM0 are tested before the general 'I' test below, which would match them
    // too.
    if (n.startsWith(QLatin1String("T7"))) {
        e.dxcc = 278;
        e.nome = QStringLiteral("SAN MARINO");
        e.paese = QStringLiteral("San Marino");
    } else if (n.startsWith(QLatin1String("IS0")) || n.startsWith(QLatin1String("IM0"))) {
        e.dxcc = 225;
        e.nome = QStringLiteral("SARDINIA");
        e.paese = QStringLiteral("Italy");
    } else if (n == QLatin1String("I")
               || (n.size() >= 2 && n.at(0) == QLatin1Char('I')
                   && (n.at(1).isDigit() || (n.at(1) >= QLatin1Char('A') && n.at(1) <= QLatin1Char('Z'))))) {
        e.dxcc = 248;
        e.nome = QStringLiteral("ITALY");
        e.paese = QStringLiteral("Italy");
    } else {
        // Any other callsign returns with dxcc 0 and no continent or zones.
        return e;
    }
    // All three entities share the same continent and zones.
    e.continente = QStringLiteral("EU");
    e.zonaCq = 15;
    e.zonaItu = 28;
    return e;
}

} // namespace vel
