/*
 * Checks an HTTP request head byte by byte as it arrives. aggiungi reads the bytes and checks the
 * method as it is typed. At each line end, fineRiga hands the line to rigaRichiesta for the first
 * line, to intestazione for each header, and to fineTesta at the blank line. Every refusal goes
 * through rifiuta, which fixes the outcome and the status. From then on, and after Completa,
 * aggiungi returns the same result until ricomincia resets every field, so one object can serve
 * request after request on a connection.
 */
#include "service/RichiestaHttp.h"

#include <QList>

namespace vel {
namespace {

bool esadecimale(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A character of a header name (a token).
bool carattereToken(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

// A control character (tab aside) or DEL: never inside a request line or a header.
bool controllo(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

} // namespace

bool CodificaPercentualeValida(const QByteArray &bersaglio)
{
    for (qsizetype i = 0; i < bersaglio.size(); ++i) {
        if (bersaglio.at(i) != '%')
            continue;
        // Fewer than two characters after a '%' also fails: "/a%4" stops here because i + 2
        // reaches the size.
        if (i + 2 >= bersaglio.size() || !esadecimale(bersaglio.at(i + 1)) || !esadecimale(bersaglio.at(i + 2)))
            return false;
        // Skips the two digits just checked, so "%2541" is read as one escape followed by plain
        // "41".
        i += 2;
    }
    return true;
}

void EsameRichiesta::ricomincia() { *this = EsameRichiesta(); }

EsameRichiesta::Esito EsameRichiesta::rifiuta(int stato, const char *testo)
{
    m_esito = Esito::Rifiutata;
    m_rifiuto = RifiutoHttp{stato, QByteArray(testo)};
    return m_esito;
}

EsameRichiesta::Esito EsameRichiesta::aggiungi(const char *dati, qsizetype quanti)
{
    if (m_esito != Esito::Incompleta)
        return m_esito;
    for (qsizetype i = 0; i < quanti; ++i) {
        const char c = dati[i];
        // Every byte counts toward the limit, skipped blank lines and line ends included: the
        // 8193rd byte of a head is refused whatever it is.
        if (++m_byteTesta > MassimaTestaRichiesta)
            return rifiuta(431, "Intestazioni troppo grandi");
        // blank lines before a request are allowed and skipped
        if (!m_rigaRichiestaLetta && m_riga.isEmpty() && (c == '\r' || c == '\n'))
            continue;
        if (c == '\n') {
            // Both CRLF and a bare LF end a line.
            if (m_riga.endsWith('\r'))
                m_riga.chop(1);
            const Esito e = fineRiga();
            if (e == Esito::Completa)
                m_eccedenza = quanti - i - 1;
            if (e != Esito::Incompleta)
                return e;
            continue;
        }
        m_iniziata = true;
        // a carriage return only ever ends a line
        if (m_riga.endsWith('\r') || (c != '\r' && controllo(c)))
            return rifiuta(400, "Richiesta non valida");
        if (!m_rigaRichiestaLetta) {
            // Checked before appending, so the line may reach 2048 characters plus its CR.
            if (m_riga.size() >= MassimaRigaRichiesta && c != '\r')
                return rifiuta(414, "Riga di richiesta troppo lunga");
            // The method is checked as it is typed: only capitals, at most 16 of them. "get" fails
            // at its first byte with 400, and "POST" fails at the space with 405.
            if (!m_metodoLetto) {
                if (c == ' ') {
                    if (m_riga.isEmpty())
                        return rifiuta(400, "Richiesta non valida");
                    if (m_riga != "GET")
                        return rifiuta(405, "Metodo non ammesso: il servizio risponde solo a GET");
                    m_metodoLetto = true;
                } else if (c < 'A' || c > 'Z' || m_riga.size() >= 16) {
                    return rifiuta(400, "Richiesta non valida");
                }
            }
        }
        m_riga.append(c);
    }
    return Esito::Incompleta;
}

EsameRichiesta::Esito EsameRichiesta::fineRiga()
{
    if (!m_rigaRichiestaLetta)
        return rigaRichiesta();
    if (m_riga.isEmpty())
        return fineTesta();
    return intestazione();
}

EsameRichiesta::Esito EsameRichiesta::rigaRichiesta()
{
    // Splitting on single spaces turns a doubled space into an empty part. "GET  HTTP/1.1" gives
    // an empty target; "GET  / HTTP/1.1" gives four parts.
    const QList<QByteArray> parti = m_riga.split(' ');
    if (parti.size() != 3 || parti.at(0) != "GET")
        return rifiuta(400, "Richiesta non valida");
    if (parti.at(1).isEmpty())
        return rifiuta(400, "Richiesta senza percorso (un indirizzo con la porta? fldigi raggiunge solo la porta 80)");
    const QByteArray &versione = parti.at(2);
    if (versione == "HTTP/1.1")
        m_testa.versioneMinore = 1;
    else if (versione == "HTTP/1.0")
        m_testa.versioneMinore = 0;
    else if (versione.startsWith("HTTP/"))
        return rifiuta(505, "Versione HTTP non supportata");
    else
        return rifiuta(400, "Richiesta non valida");
    if (!parti.at(1).startsWith('/'))
        return rifiuta(400, "Richiesta non valida: il percorso deve cominciare con /");
    if (!CodificaPercentualeValida(parti.at(1)))
        return rifiuta(400, "Codifica percentuale non valida");
    m_testa.metodo = parti.at(0);
    m_testa.bersaglio = parti.at(1);
    m_rigaRichiestaLetta = true;
    m_riga.clear();
    return Esito::Incompleta;
}

EsameRichiesta::Esito EsameRichiesta::intestazione()
{
    // The 51st header line is refused, whatever it is, since every header counts.
    if (++m_intestazioni > MassimoIntestazioni)
        return rifiuta(431, "Intestazioni troppo grandi");
    const qsizetype duePunti = m_riga.indexOf(':');
    if (duePunti <= 0)
        return rifiuta(400, "Intestazione non valida");
    // Lowering the name makes the comparisons below case-insensitive; the value keeps its case.
    const QByteArray nome = m_riga.left(duePunti).toLower();
    for (const char c : nome)
        if (!carattereToken(c))
            return rifiuta(400, "Intestazione non valida");
    const QByteArray valore = m_riga.mid(duePunti + 1).trimmed();
    if (nome == "content-length") {
        if (valore.isEmpty())
            return rifiuta(400, "Intestazione non valida");
        // Only digits, all of them zero, pass: "0" and "00" pass, "012" stops at '1' with 413, and
        // "0x" stops at 'x' with 400.
        for (const char c : valore) {
            if (c < '0' || c > '9')
                return rifiuta(400, "Intestazione non valida");
            if (c != '0')
                return rifiuta(413, "Il servizio non accetta corpi nelle richieste");
        }
    } else if (nome == "transfer-encoding") {
        return rifiuta(413, "Il servizio non accetta corpi nelle richieste");
    } else if (nome == "upgrade") {
        return rifiuta(400, "Cambio di protocollo non supportato");
    } else if (nome == "connection") {
        // Each comma-separated token counts on its own. "close" sets chiudi whatever the version,
        // while keep-alive matters only to fineTesta for HTTP/1.0.
        for (const QByteArray &voce : valore.split(',')) {
            const QByteArray v = voce.trimmed().toLower();
            if (v == "close")
                m_testa.chiudi = true;
            else if (v == "keep-alive")
                m_keepAlive = true;
        }
    } else if (nome == "host") {
        // A second Host is refused, so testa().host always holds the only one sent. Headers not
        // named here are counted but otherwise ignored.
        if (m_haHost)
            return rifiuta(400, "Intestazione Host ripetuta");
        m_haHost = true;
        m_testa.host = valore;
    }
    m_riga.clear();
    return Esito::Incompleta;
}

EsameRichiesta::Esito EsameRichiesta::fineTesta()
{
    // HTTP/1.0 closes after the answer unless the client asked to keep the connection
    if (m_testa.versioneMinore == 0 && !m_keepAlive)
        m_testa.chiudi = true;
    m_esito = Esito::Completa;
    return m_esito;
}

} // namespace vel
