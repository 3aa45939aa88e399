/*
 * Holds the shared Italian locale and number parsing that ignores the machine's locale.
 * LeggiNumero rewrites the text into a plain ASCII form that std::from_chars can read.
 * NumeroIniziale cuts out the leading numeric part of a field and hands it to LeggiNumero.
 */
#include "platform/Formato.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vel {
namespace {
bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

const QLocale &localeItaliano()
{
    // The locale is built once on first use and returned by reference, so every caller shares one
    // instance.
    static const QLocale it(QLocale::Italian, QLocale::Italy);
    return it;
}

QString meseAnnoMaiuscolo(int mese, int anno)
{
    return localeItaliano().monthName(mese, QLocale::LongFormat).toUpper() + QStringLiteral(" - ")
        + QString::number(anno);
}

double LeggiNumero(const QString &testo, bool *ok)
{
    const QString t = testo.trimmed();
    // The text rewritten as "[-]digits.digits" for std::from_chars, which ignores the locale;
    // a missing whole part or a missing fraction reads as 0.
    std::string c;
    c.reserve(static_cast<std::size_t>(t.size()) + 3);
    int i = 0;
    // A leading '+' is dropped because std::from_chars does not accept it; a '-' is kept.
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        if (t.at(i) == QLatin1Char('-'))
            c.push_back('-');
        ++i;
    }
    bool cifre = false, separatoreVisto = false, valido = true;
    for (; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (cifra(ch)) {
            c.push_back(static_cast<char>(ch.unicode()));
            cifre = true;
        } else if ((ch == QLatin1Char(',') || ch == QLatin1Char('.')) && !separatoreVisto) {
            if (!cifre)
                c.push_back('0');
            c.push_back('.');
            separatoreVisto = true;
        } else {
            valido = false;
            break;
        }
    }
    double v = 0.0;
    // A sign or a separator alone, such as "-" or ",", has no digit and is not a number.
    valido = valido && cifre;
    if (valido) {
        // A trailing separator gets a zero: "3," becomes "3." and then "3.0".
        if (c.back() == '.')
            c.push_back('0');
        const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
        if (r.ec == std::errc::result_out_of_range) {
            // Still a number: too large gives an infinity (above any limit), too small zero.
            const auto primaCifra = c.find_first_of("123456789");
            // When out of range, a nonzero digit before the point means overflow; otherwise it is
            // underflow. A fraction with hundreds of leading zeros therefore reads as 0 and is
            // still valid.
            const bool grande = primaCifra != std::string::npos && primaCifra < c.find('.');
            const bool negativo = c.front() == '-';
            v = grande ? (negativo ? -HUGE_VAL : HUGE_VAL) : (negativo ? -0.0 : 0.0);
        } else {
            // The whole rewritten text must be consumed for the value to count.
            valido = r.ec == std::errc() && r.ptr == c.data() + c.size();
        }
    }
    if (!valido)
        v = 0.0;
    if (ok)
        *ok = valido;
    return v;
}

double NumeroIniziale(const QString &testo)
{
    int i = 0;
    // Only spaces and tabs are skipped here.
    while (i < testo.size() && (testo.at(i) == QLatin1Char(' ') || testo.at(i) == QLatin1Char('\t')))
        ++i;
    QString n;
    if (i < testo.size() && (testo.at(i) == QLatin1Char('-') || testo.at(i) == QLatin1Char('+')))
        n += testo.at(i++);
    while (i < testo.size() && cifra(testo.at(i)))
        n += testo.at(i++);
    // Unlike LeggiNumero, only a point starts a fraction here, so "3,5" stops at the comma and
    // gives 3.
    if (i < testo.size() && testo.at(i) == QLatin1Char('.')) {
        n += testo.at(i++);
        while (i < testo.size() && cifra(testo.at(i)))
            n += testo.at(i++);
    }
    return LeggiNumero(n);   // no digits: not a number, 0
}

} // namespace vel
