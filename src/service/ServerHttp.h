#pragma once
// The look-up service on the network: Qt HTTP Server's listening, connections and HTTP/1.1 parser,
// with a gate in front of the parser. The gate sees every byte first (EsameRichiesta) and lets
// through only a bounded GET head without a body; a connection that sends anything else gets a
// short answer (400, 405, 413, 414, 431...) and is closed. A request must arrive whole within a
// few seconds, an idle connection is closed, and the number of connections is bounded (a new one
// closes the one idle the longest). One thread serves every connection: a slow or hostile client
// never holds up the others. Every answer (status line, headers, body) goes out in one write.
// The HTTP library stays inside this class: nothing else of the program depends on it.
#include <QString>
#include <memory>

namespace vel {

class ServizioRicerca;

struct LimitiServer {
    int connessioni = 64;            // open at once
    int attesaRichiestaMs = 5000;    // a new connection, or a request begun, must be complete within
    int inattivitaMs = 15000;        // a kept-alive connection with nothing to do is closed after
    int attesaChiusuraMs = 1000;     // after a refusal, what the client still sends is dropped for
};

class ServerHttp {
public:
    // Serves in the thread that makes it, through that thread's event loop.
    explicit ServerHttp(ServizioRicerca &servizio, LimitiServer limiti = {});
    ~ServerHttp();
    ServerHttp(const ServerHttp &) = delete;
    ServerHttp &operator=(const ServerHttp &) = delete;

    // Listens on an IP address ("127.0.0.1", "::1", "0.0.0.0"...) and port (0: a free port);
    // false with the reason.
    bool ascolta(const QString &indirizzo, quint16 porta, QString *errore = nullptr);
    // Serves on a socket already listening (handed over by the service manager).
    bool adotta(int descrittore, QString *errore = nullptr);

    QString indirizzo() const;
    quint16 porta() const;
    // Listening on a loopback address only: nothing outside this machine can ask.
    bool soloQuestaMacchina() const;
    // "http://127.0.0.1:8073/" ("http://127.0.0.1/" on port 80).
    QString url() const;
    int connessioniAperte() const;
    quint64 richiesteServite() const;

private:
    class Motore;
    std::unique_ptr<Motore> d;
};

} // namespace vel
