/*
 * Builds the bytes the look-up service answers with. The XML answers share one declaration and
 * root element, and elementoXml adds one escaped element per non-empty field. The HTML pages are
 * apriPagina, their own content, moduloRicerca and chiudiPagina, concatenated in that order. The
 * JSON form comes from a QJsonObject. All text from a record goes through TestoXml or TestoHtml
 * before it enters a document. RispostaHttp finally wraps any body in a complete HTTP/1.1 answer
 * built in one buffer.
 */
#include "service/Risposte.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "geo/Geo.h"
#include "platform/Nominativo.h"
#include "qsobook/Adif.h"
#include "records/Dettaglio.h"

namespace vel {
namespace {

// Every XML answer begins with this and ends with CodaXml, so session, error and search documents
// have the same root.
const QByteArray TestaXml = "<?xml version=\"1.0\"?>\n<HamQTH version=\"2.7\" xmlns=\"https://www.hamqth.com\">\n";
const QByteArray CodaXml = "</HamQTH>\n";

// A value that is empty or only whitespace adds nothing, so the client sees the element as absent.
// The rest is trimmed, escaped and written as UTF-8.
void elementoXml(QByteArray &xml, const char *nome, const QString &valore)
{
    const QString v = valore.trimmed();
    if (v.isEmpty())
        return;
    xml += '<';
    xml += nome;
    xml += '>';
    xml += TestoXml(v).toUtf8();
    xml += "</";
    xml += nome;
    xml += ">\n";
}

// Zero or a negative number stands for unknown and becomes empty, which elementoXml then leaves
// out: an entity with dxcc 0 gives no <adif>.
QString numero(int n) { return n > 0 ? QString::number(n) : QString(); }

// Decimal degrees with a point, as HamQTH writes them.
QString gradiDecimali(double v) { return QString::number(v, 'f', 6); }

// Trimmed twice so a missing part leaves no stray space: "Mario" with an empty surname gives
// "Mario", and both empty give an empty string.
QString nomeCompleto(const SchedaOM &s) { return QString(s.nome.trimmed() + QLatin1Char(' ') + s.cognome.trimmed()).trimmed(); }

QString locatorDi(const QString &qra) { return qra.trimmed().toUpper(); }

const QByteArray StileHtml =
    "<style>body{font-family:sans-serif;margin:1.5em auto;max-width:44em;padding:0 1em;color:#222}"
    "h1{margin:0 0 .2em}h2{font-size:1.1em;margin:1.4em 0 .4em}p.sotto{margin:0 0 1em;color:#444}"
    "table{border-collapse:collapse}th{text-align:left;font-weight:normal;color:#555;padding:.15em 1.2em .15em 0;"
    "vertical-align:top}td{padding:.15em 0}form{margin-top:1.6em}input{font-size:1em;text-transform:uppercase}"
    "footer{margin-top:2em;color:#777;font-size:.85em}</style>";

// The title is escaped; the style is inline, so the page needs no further request.
QByteArray apriPagina(const QString &titolo)
{
    return "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>"
        + TestoHtml(titolo).toUtf8() + "</title>" + StileHtml + "</head><body>\n";
}

// The form submits a GET to / with the parameter call. The prefilled value sits inside a
// double-quoted attribute, which is why TestoHtml escapes quotes.
QByteArray moduloRicerca(const QString &valore = QString())
{
    return "<form action=\"/\" method=\"get\"><label>Nominativo <input name=\"call\" size=\"14\" maxlength=\"13\" value=\""
        + TestoHtml(valore).toUtf8()
        + "\" autofocus></label> <button type=\"submit\">Cerca</button></form>\n";
}

QByteArray chiudiPagina()
{
    return "<footer>VELMORIN, callbook dei radioamatori italiani: servizio di ricerca locale.</footer>\n</body></html>\n";
}

// Unlike elementoXml, this writes the row even for an empty value, so every field label appears on
// the page. The label goes out unescaped, and callers pass fixed literals.
void rigaTabella(QByteArray &html, const char *etichetta, const QString &valore)
{
    html += "<tr><th>";
    html += etichetta;
    html += "</th><td>" + TestoHtml(valore.trimmed()).toUtf8() + "</td></tr>\n";
}

} // namespace

QString TestoXml(const QString &testo)
{
    QString t;
    t.reserve(testo.size());
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case '&': t += QLatin1String("&amp;"); break;
        case '<': t += QLatin1String("&lt;"); break;
        case '>': t += QLatin1String("&gt;"); break;
        default:
            // Control characters other than tab and LF are dropped, CR included: "A\rB" becomes
            // "AB". Characters from 0x20 up pass as they are.
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
                t += c;
        }
    }
    return t;
}

QString TestoHtml(const QString &testo)
{
    // Quotes are replaced after the XML escaping. The other order would turn the '&' of "&quot;"
    // into "&amp;quot;".
    QString t = TestoXml(testo);
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    t.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return t;
}

QByteArray XmlSessione(const QString &idSessione)
{
    return TestaXml + "<session>\n<session_id>" + TestoXml(idSessione).toUtf8() + "</session_id>\n</session>\n" + CodaXml;
}

QByteArray XmlErrore(const QString &errore)
{
    return TestaXml + "<session>\n<error>" + TestoXml(errore).toUtf8() + "</error>\n</session>\n" + CodaXml;
}

QByteArray XmlRicerca(const SchedaOM &s, const QString &richiesto)
{
    // The entity of the callsign as asked gives country, zones and continent, so a portable form
    // reports where the station is. The record's own callsign gives only adr_country.
    const EntitaDxcc entita = EntitaDelNominativo(richiesto);
    const EntitaDxcc casa = EntitaDelNominativo(s.nominativo);
    const QString locator = locatorDi(s.qra);
    QByteArray xml = TestaXml + "<search>\n";
    elementoXml(xml, "callsign", s.nominativo);
    elementoXml(xml, "nick", s.nome);
    elementoXml(xml, "qth", s.citta);
    elementoXml(xml, "country", entita.paese);
    elementoXml(xml, "adif", numero(entita.dxcc));
    elementoXml(xml, "itu", numero(entita.zonaItu));
    elementoXml(xml, "cq", numero(entita.zonaCq));
    elementoXml(xml, "grid", GridsquareAdif(locator));
    elementoXml(xml, "adr_name", nomeCompleto(s));
    elementoXml(xml, "adr_street1", s.indirizzo);
    elementoXml(xml, "adr_city", s.citta);
    elementoXml(xml, "adr_zip", s.cap);
    elementoXml(xml, "adr_country", casa.paese);
    elementoXml(xml, "district", s.pr);
    elementoXml(xml, "email", s.email);
    // Coordinates appear only for a valid locator. The longitude is negated, so east is positive
    // as in the JSON form.
    if (LocatorValido(locator)) {
        elementoXml(xml, "latitude", gradiDecimali(CalcolaLatitudine(locator)));
        elementoXml(xml, "longitude", gradiDecimali(-CalcolaLongitudine(locator)));
    }
    elementoXml(xml, "continent", entita.continente);
    return xml + "</search>\n" + CodaXml;
}

QByteArray PaginaScheda(const SchedaOM &s, const Stazione &operatore)
{
    const QString nominativo = s.nominativo.trimmed();
    QByteArray html = apriPagina(nominativo + QStringLiteral(" - VELMORIN"));
    html += "<h1>" + TestoHtml(nominativo).toUtf8() + "</h1>\n";
    QString sotto = nomeCompleto(s);
    // The subtitle reads "Mario Rossi, Padova (PD)", or "Padova (PD)" without a name. The province
    // shows only together with a city.
    if (!s.citta.trimmed().isEmpty())
        sotto += (sotto.isEmpty() ? QString() : QStringLiteral(", ")) + s.citta.trimmed()
            + (s.pr.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + s.pr.trimmed() + QLatin1Char(')'));
    if (!sotto.isEmpty())
        html += "<p class=\"sotto\">" + TestoHtml(sotto).toUtf8() + "</p>\n";

    html += "<table>\n";
    rigaTabella(html, "Nominativo", s.nominativo);
    rigaTabella(html, "Cognome", s.cognome);
    rigaTabella(html, "Nome", s.nome);
    rigaTabella(html, "Indirizzo", s.indirizzo);
    rigaTabella(html, "CAP", s.cap);
    rigaTabella(html, "Città", s.citta);
    rigaTabella(html, "Provincia", s.pr);
    rigaTabella(html, "Nominativo precedente", s.precedente);
    rigaTabella(html, "Telefono", s.tel);
    rigaTabella(html, "Locator", s.qra);
    rigaTabella(html, "BBS", s.bbs);
    rigaTabella(html, "E-mail", s.email);
    const EntitaDxcc entita = EntitaDelNominativo(nominativo);
    // The DXCC row appears only when the trimmed callsign maps to an entity with a positive
    // number.
    if (entita.dxcc > 0)
        rigaTabella(html, "Entità DXCC",
                    QStringLiteral("%1 (%2), zona CQ %3, zona ITU %4")
                        .arg(entita.nome, QString::number(entita.dxcc), QString::number(entita.zonaCq), QString::number(entita.zonaItu)));
    html += "</table>\n";

    const Coordinate c = MostraCoordinate(operatore.locator, s.qra);
    // The position block depends on MostraCoordinate giving a latitude. The distance and bearing
    // rows depend on it also giving a distance.
    if (!c.latitudine.isEmpty()) {
        html += "<h2>Posizione del locator " + TestoHtml(locatorDi(s.qra)).toUtf8() + "</h2>\n<table>\n";
        rigaTabella(html, "Latitudine", c.latitudine);
        rigaTabella(html, "Longitudine", c.longitudine);
        if (!c.distanza.isEmpty()) {
            // The origin is "callsign (LOCATOR)" when the operator has a callsign, otherwise the
            // locator alone.
            const QString da = operatore.nominativo.trimmed().isEmpty()
                ? locatorDi(operatore.locator)
                : QString(operatore.nominativo.trimmed() + QStringLiteral(" (") + locatorDi(operatore.locator) + QLatin1Char(')'));
            // Written by hand rather than through rigaTabella because the label holds escaped text
            // and " km" follows the escaped value.
            html += "<tr><th>Distanza da " + TestoHtml(da).toUtf8() + "</th><td>" + TestoHtml(c.distanza).toUtf8()
                + " km</td></tr>\n";
            rigaTabella(html, "Azimut", c.bearing);
        }
        html += "</table>\n";
    }
    html += moduloRicerca();
    return html + chiudiPagina();
}

QByteArray PaginaRicerca(const QString &cercato)
{
    QByteArray html = apriPagina(QStringLiteral("VELMORIN - ricerca"));
    // Without a search term the page introduces the form. With one, it reports the term as not in
    // the archive and prefills the form with it.
    if (cercato.isEmpty()) {
        html += "<h1>Ricerca nel callbook</h1>\n<p class=\"sotto\">Il nominativo di un radioamatore italiano "
                "(anche in forma portatile: IK3HQD/P).</p>\n";
    } else {
        html += "<h1>" + TestoHtml(cercato).toUtf8() + "</h1>\n<p class=\"sotto\">" + TestoHtml(cercato).toUtf8()
            + " non in archivio!</p>\n";
    }
    html += moduloRicerca(cercato);
    return html + chiudiPagina();
}

QByteArray PaginaErrore(const QString &titolo, const QString &testo)
{
    QByteArray html = apriPagina(titolo);
    html += "<h1>" + TestoHtml(titolo).toUtf8() + "</h1>\n<p class=\"sotto\">" + TestoHtml(testo).toUtf8() + "</p>\n";
    html += moduloRicerca();
    return html + chiudiPagina();
}

QByteArray JsonScheda(const SchedaOM &s, const Stazione &operatore)
{
    // Blank fields become JSON null rather than empty strings, so a client can tell an absent
    // field apart from a value.
    const auto testo = [](const QString &t) {
        const QString v = t.trimmed();
        return v.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(v);
    };
    QJsonObject o{
        {QStringLiteral("nominativo"), testo(s.nominativo)}, {QStringLiteral("cognome"), testo(s.cognome)},
        {QStringLiteral("nome"), testo(s.nome)}, {QStringLiteral("indirizzo"), testo(s.indirizzo)},
        {QStringLiteral("cap"), testo(s.cap)}, {QStringLiteral("citta"), testo(s.citta)},
        {QStringLiteral("pr"), testo(s.pr)}, {QStringLiteral("precedente"), testo(s.precedente)},
        {QStringLiteral("tel"), testo(s.tel)}, {QStringLiteral("qra"), testo(s.qra)},
        {QStringLiteral("bbs"), testo(s.bbs)}, {QStringLiteral("email"), testo(s.email)},
    };
    const EntitaDxcc entita = EntitaDelNominativo(s.nominativo);
    // The entity fields are added only when the callsign maps to a positive DXCC number; otherwise
    // those keys are absent.
    if (entita.dxcc > 0) {
        o.insert(QStringLiteral("dxcc"), entita.dxcc);
        o.insert(QStringLiteral("paese"), entita.paese);
        o.insert(QStringLiteral("continente"), entita.continente);
        o.insert(QStringLiteral("zona_cq"), entita.zonaCq);
        o.insert(QStringLiteral("zona_itu"), entita.zonaItu);
    }
    const QString locator = locatorDi(s.qra);
    if (LocatorValido(locator)) {
        o.insert(QStringLiteral("latitudine"), CalcolaLatitudine(locator));
        o.insert(QStringLiteral("longitudine"), -CalcolaLongitudine(locator));   // east positive
        const QString mio = locatorDi(operatore.locator);
        // Distance and bearing need both locators valid. "da" names the operator's callsign, or
        // the operator's locator when there is no callsign. The bearing goes both as the text
        // CalcolaDistanza returns and through GradiInteri.
        if (LocatorValido(mio)) {
            QString latA, lonA, latB, lonB, bearing;
            double distanza = 0;
            CalcolaDistanza(mio, locator, latA, lonA, latB, lonB, distanza, bearing);
            o.insert(QStringLiteral("da"), operatore.nominativo.trimmed().isEmpty() ? mio : operatore.nominativo.trimmed());
            o.insert(QStringLiteral("distanza_km"), distanza);
            o.insert(QStringLiteral("azimut"), bearing);
            o.insert(QStringLiteral("azimut_gradi"), GradiInteri(bearing));
        }
    }
    // Compact JSON followed by a newline, as JsonErrore also writes.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray JsonErrore(const QString &testo)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("errore"), testo}}).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray FraseStato(int stato)
{
    // Any status not listed gets the generic phrase "Error".
    switch (stato) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

// The head is reserved 256 bytes above the body, so a typical answer is built without growing the
// buffer.
QByteArray RispostaHttp(int stato, const QByteArray &tipo, const QByteArray &corpo, bool chiudi,
                        const QList<QPair<QByteArray, QByteArray>> &altre)
{
    QByteArray r;
    r.reserve(corpo.size() + 256);
    // The status line is always HTTP/1.1, even for an HTTP/1.0 request.
    r += "HTTP/1.1 " + QByteArray::number(stato) + ' ' + FraseStato(stato) + "\r\n";
    r += "Content-Type: " + tipo + "\r\n";
    // Content-Length comes from the body, so a client on a kept-alive connection knows where this
    // answer ends and the next begins.
    r += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
    // The Connection header follows chiudi, telling the client whether the server will close after
    // this answer.
    r += chiudi ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    r += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nServer: VELMORIN\r\n";
    // Extra headers are appended in the given order, exactly as passed; the 405 refusal uses this
    // to add "Allow: GET".
    for (const auto &[nome, valore] : altre)
        r += nome + ": " + valore + "\r\n";
    // The blank line ends the head; the body follows at once in the same buffer.
    r += "\r\n";
    r += corpo;
    return r;
}

} // namespace vel
