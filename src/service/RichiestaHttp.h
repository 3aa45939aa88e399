#pragma once
// The head of an HTTP/1.x request examined as its bytes arrive, before the HTTP library parses it.
// The look-up service answers one kind of request: a GET of at most a few hundred bytes, with no
// body. Whatever else a client sends is refused here, at its first wrong byte when possible, with
// a status and a short Italian text; nothing unbounded ever reaches the library or the memory.
#include <QByteArray>

namespace vel {

inline constexpr int MassimaRigaRichiesta = 2048;    // request line, without its line end
inline constexpr int MassimaTestaRichiesta = 8192;   // request line and headers, line ends included
inline constexpr int MassimoIntestazioni = 50;

struct TestaRichiesta {
    QByteArray metodo;       // "GET"
    QByteArray bersaglio;    // as sent: "/xml.php?id=...&callsign=IK3HQD"
    int versioneMinore = 1;  // HTTP/1.0 or HTTP/1.1
    QByteArray host;         // the Host header, empty without one
    bool chiudi = false;     // the client wants the connection closed after the answer
};

struct RifiutoHttp {
    int stato = 0;           // 400, 405, 413, 414, 431...
    QByteArray testo;        // one Italian line for the client
};

class EsameRichiesta {
public:
    enum class Esito { Incompleta, Completa, Rifiutata };

    // The next bytes of the connection. Completa once the head has ended (eccedenza() bytes of
    // this call come after it); Rifiutata at the first byte that cannot belong to a request the
    // service answers. After either, further bytes change nothing until ricomincia().
    Esito aggiungi(const char *dati, qsizetype quanti);
    Esito aggiungi(const QByteArray &dati) { return aggiungi(dati.constData(), dati.size()); }

    Esito esito() const { return m_esito; }
    // A byte of a request has arrived (blank lines before a request do not count).
    bool iniziata() const { return m_iniziata; }
    const TestaRichiesta &testa() const { return m_testa; }
    const RifiutoHttp &rifiuto() const { return m_rifiuto; }
    qsizetype eccedenza() const { return m_eccedenza; }

    // Ready for the next request on the same connection.
    void ricomincia();

private:
    Esito rifiuta(int stato, const char *testo);
    Esito fineRiga();
    Esito rigaRichiesta();
    Esito intestazione();
    Esito fineTesta();

    Esito m_esito = Esito::Incompleta;
    TestaRichiesta m_testa;
    RifiutoHttp m_rifiuto;
    QByteArray m_riga;             // the line being read, without its line end
    bool m_iniziata = false;
    bool m_rigaRichiestaLetta = false;
    bool m_metodoLetto = false;
    bool m_keepAlive = false;
    bool m_haHost = false;
    int m_intestazioni = 0;
    qsizetype m_byteTesta = 0;
    qsizetype m_eccedenza = 0;
};

// Whether every '%' of a request target is followed by two hexadecimal digits.
bool CodificaPercentualeValida(const QByteArray &bersaglio);

} // namespace vel
