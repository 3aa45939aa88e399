/*
 * Turns a decoded path and query into a status, content type and body, without touching the
 * network. rispondi picks the route from the path; each route looks a callsign up through trova,
 * which normalizes and checks the text, reduces it to its home callsign and asks the FonteSchede.
 * The HamQTH route hands out a session id once credenzialiValide accepts the login and checks that
 * id through Sessioni before each look-up. A DbError from any route becomes a 503 answer in the
 * format the client expects.
 */
#include "service/ServizioRicerca.h"

#include "archive/Database.h"
#include "platform/Nominativo.h"

namespace vel {
namespace {

const QByteArray TipoXml = "text/xml; charset=utf-8";
const QByteArray TipoHtml = "text/html; charset=utf-8";
const QByteArray TipoJson = "application/json";
const QByteArray TipoTesto = "text/plain; charset=utf-8";

RispostaServizio xml(const QByteArray &corpo, int stato = 200) { return {stato, TipoXml, corpo}; }

// Compares the whole of both texts whatever they hold, so that the time taken tells nothing of
// where they differ.
bool ugualiSenzaScorciatoie(const QByteArray &a, const QByteArray &b)
{
    // Runs over the longer length with missing bytes read as 0, and a size difference marks the
    // texts different from the start: "ab" against "ab" gives 0, "ab" against "abc" gives 1.
    const qsizetype n = qMax(a.size(), b.size());
    unsigned diversi = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a.at(i) : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b.at(i) : 0);
        diversi |= static_cast<unsigned>(x ^ y);
    }
    return diversi == 0;
}

QString valore(const QUrlQuery &query, const char *chiave)
{
    return query.queryItemValue(QString::fromLatin1(chiave), QUrl::FullyDecoded);
}

} // namespace

ServizioRicerca::ServizioRicerca(FonteSchede &fonte, Credenziali credenziali, int massimoSessioni)
    : m_fonte(fonte), m_credenziali(std::move(credenziali)), m_sessioni(massimoSessioni)
{
}

bool ServizioRicerca::credenzialiValide(const QString &utente, const QString &password) const
{
    // An empty configured password accepts any user and any password.
    if (m_credenziali.password.isEmpty())
        return true;
    // The user is trimmed and compared without letter case; the password is compared exactly, byte
    // by byte in UTF-8.
    const bool utenteGiusto = utente.trimmed().compare(m_credenziali.utente.trimmed(), Qt::CaseInsensitive) == 0;
    const bool passwordGiusta = ugualiSenzaScorciatoie(password.toUtf8(), m_credenziali.password.toUtf8());
    return utenteGiusto && passwordGiusta;
}

std::optional<SchedaOM> ServizioRicerca::trova(const QString &testo, QString &richiesto)
{
    // richiesto is filled before any check, so pagina and json can still show or test the
    // normalized text when nothing is found.
    richiesto = NormalizzaNominativo(testo);
    if (!NominativoValido(richiesto))
        return std::nullopt;
    // The source is asked for NominativoBase's result, not the text as typed; an empty result
    // counts as not found.
    const QString casa = NominativoBase(richiesto);
    if (casa.isEmpty())
        return std::nullopt;
    return m_fonte.cerca(casa);
}

RispostaServizio ServizioRicerca::rispondi(const QString &percorso, const QUrlQuery &query)
{
    try {
        // Tested first and by suffix, so "/xml.php" under any prefix reaches hamqth instead of
        // being taken for a callsign page.
        if (percorso.endsWith(QLatin1String("/xml.php")))
            return hamqth(query);
        if (percorso == QLatin1String("/") || percorso.isEmpty()) {
            // A fully decoded QUrlQuery leaves '+' as it is, so it is turned into a space here as
            // form submissions use it.
            const QString cercato = valore(query, "call").replace(QLatin1Char('+'), QLatin1Char(' ')).trimmed();
            if (cercato.isEmpty())
                return {200, TipoHtml, PaginaRicerca()};
            return pagina(cercato);
        }
        // mid(5) drops "/api/": "/api/IK2ABC" looks up "IK2ABC".
        if (percorso.startsWith(QLatin1String("/api/")))
            return json(percorso.mid(5));
        if (percorso == QLatin1String("/api"))
            return {404, TipoJson, JsonErrore(QStringLiteral("Manca il nominativo: /api/NOMINATIVO"))};
        // Any other path is a callsign after its leading slash: "/IK2ABC" gives "IK2ABC".
        return pagina(percorso.mid(1));
    } catch (const DbError &e) {
        const QString testo = QStringLiteral("Archivio non disponibile, riprovare tra poco (") + e.descrizione() + QLatin1Char(')');
        // HamQTH clients get the failure as an XML error they can read; every other route gets
        // plain text.
        if (percorso.endsWith(QLatin1String("/xml.php")))
            return xml(XmlErrore(testo), 503);
        return {503, TipoTesto, testo.toUtf8() + '\n'};
    }
}

RispostaServizio ServizioRicerca::hamqth(const QUrlQuery &query)
{
    // id is tested before u and p, so a request carrying both is treated as a look-up.
    if (query.hasQueryItem(QStringLiteral("id"))) {
        // usa also makes the session the most recently used, keeping it away from eviction.
        if (!m_sessioni.usa(valore(query, "id")))
            return xml(XmlErrore(ErroreSessione));
        QString richiesto;
        const std::optional<SchedaOM> s = trova(valore(query, "callsign"), richiesto);
        return xml(s ? XmlRicerca(*s, richiesto) : XmlErrore(ErroreNonTrovato));
    }
    if (query.hasQueryItem(QStringLiteral("u")) || query.hasQueryItem(QStringLiteral("p"))) {
        if (!credenzialiValide(valore(query, "u"), valore(query, "p")))
            return xml(XmlErrore(ErroreCredenziali));
        // Each login makes a new session; earlier ones stay valid until Sessioni evicts them.
        return xml(XmlSessione(m_sessioni.nuova()));
    }
    return {400, TipoTesto, "xml.php vuole u e p (accesso) oppure id e callsign (ricerca)\n"};
}

RispostaServizio ServizioRicerca::pagina(const QString &testo)
{
    QString richiesto;
    if (const std::optional<SchedaOM> s = trova(testo, richiesto))
        return {200, TipoHtml, PaginaScheda(*s, m_fonte.operatore())};
    // Both cases are 404: text that is not a callsign gets an error page, a valid callsign missing
    // from the archive gets the search form filled with it.
    if (!NominativoValido(richiesto))
        return {404, TipoHtml, PaginaErrore(QStringLiteral("Pagina non trovata"),
                                            QStringLiteral("L'indirizzo non è un nominativo: cercalo qui sotto."))};
    return {404, TipoHtml, PaginaRicerca(richiesto)};
}

RispostaServizio ServizioRicerca::json(const QString &testo)
{
    QString richiesto;
    if (const std::optional<SchedaOM> s = trova(testo, richiesto))
        return {200, TipoJson, JsonScheda(*s, m_fonte.operatore())};
    // The echoed text is cut to LunghezzaMassimaNominativo characters, bounding what a request can
    // put into the answer.
    return {404, TipoJson, JsonErrore(richiesto.left(LunghezzaMassimaNominativo) + QStringLiteral(" non in archivio"))};
}

QUrl UrlDelBersaglio(const QByteArray &bersaglio)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    const qsizetype domanda = bersaglio.indexOf('?');
    const qsizetype cancelletto = bersaglio.indexOf('#');
    // The path ends at '?', else at '#', else at the end: "/xml.php?id=1&callsign=X#f" gives path
    // "/xml.php" and query "id=1&callsign=X".
    const qsizetype finePercorso = domanda >= 0 ? domanda : cancelletto >= 0 ? cancelletto : bersaglio.size();
    url.setPath(QString::fromUtf8(bersaglio.left(finePercorso)), QUrl::TolerantMode);
    if (domanda >= 0) {
        const qsizetype fineQuery = cancelletto > domanda ? cancelletto : bersaglio.size();
        url.setQuery(QString::fromUtf8(bersaglio.mid(domanda + 1, fineQuery - domanda - 1)));
    }
    return url;
}

} // namespace vel
