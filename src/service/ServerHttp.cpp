#include "service/ServerHttp.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>

#include <sys/socket.h>
#include <unistd.h>

#include "service/RichiestaHttp.h"
#include "service/Risposte.h"
#include "service/ServizioRicerca.h"

namespace vel {

namespace {
// What a refused connection may still send before it is cut off.
constexpr qint64 MassimoScartato = 256 * 1024;
// Bytes of a connection read from the network before the gate has looked at them.
constexpr qint64 MemoriaConnessione = 64 * 1024;
} // namespace

// The HTTP library's server with the gate in front of its parser.
class ServerHttp::Motore : public QAbstractHttpServer {
public:
    Motore(ServizioRicerca &servizio, LimitiServer limiti);
    ~Motore() override;

    bool inizia(bool ok, QString *errore);
    class Ascoltatore;
    class Connessione;
    Ascoltatore *nuovoAscoltatore();

    QTcpSocket *accogli(Ascoltatore *ascoltatore, qintptr descrittore);
    void suLettura(Connessione *c);
    void controllaConsegna(Connessione *c);
    void rifiuta(Connessione *c, int stato, const QByteArray &testo);
    void scaduta(Connessione *c);
    bool hostAmmesso(const QByteArray &host) const;

    ServizioRicerca &m_servizio;
    LimitiServer m_limiti;
    Ascoltatore *m_ascoltatore = nullptr;
    Ascoltatore *m_nuovo = nullptr;
    QHash<QTcpSocket *, Connessione *> m_connessioni;
    QElapsedTimer m_orologio;
    bool m_soloHostLocali = true;
    QByteArray m_nomeMacchina;
    quint64 m_servite = 0;

protected:
    bool handleRequest(const QHttpServerRequest &richiesta, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &richiesta, QTcpSocket *socket) override;
};

class ServerHttp::Motore::Ascoltatore : public QTcpServer {
public:
    explicit Ascoltatore(Motore *server) : QTcpServer(server), m_server(server) {}

protected:
    void incomingConnection(qintptr descrittore) override
    {
        if (QTcpSocket *s = m_server->accogli(this, descrittore))
            addPendingConnection(s);   // the HTTP library takes it at newConnection
    }

private:
    Motore *m_server;
};

// The gate's state of one connection; a child of its socket, so it goes with it.
class ServerHttp::Motore::Connessione : public QObject {
public:
    Connessione(Motore *server, QTcpSocket *socket) : QObject(socket), server(server), socket(socket)
    {
        scadenza.setSingleShot(true);
        QObject::connect(&scadenza, &QTimer::timeout, this, [this] { this->server->scaduta(this); });
        server->m_connessioni.insert(socket, this);
    }
    ~Connessione() override
    {
        if (server->m_connessioni.value(socket) == this)
            server->m_connessioni.remove(socket);
    }

    Motore *server;
    QTcpSocket *socket;
    EsameRichiesta esame;
    QTimer scadenza;
    QMetaObject::Connection lettura;   // the gate's readyRead: dropped if the library gives up on the socket
    qint64 attivita = 0;
    bool consegnata = false;   // a whole head went on to the library, its answer is due
    bool rifiutata = false;    // refused: the client's bytes are dropped until it closes
    qint64 scartati = 0;
};

ServerHttp::Motore::Motore(ServizioRicerca &servizio, LimitiServer limiti) : m_servizio(servizio), m_limiti(limiti)
{
    m_orologio.start();
    m_nomeMacchina = QHostInfo::localHostName().toLower().toUtf8();
}

ServerHttp::Motore::~Motore()
{
    // the connections go while the registry they leave is still there
    const QList<QTcpSocket *> socket = m_connessioni.keys();
    for (QTcpSocket *s : socket)
        delete s;
    delete m_ascoltatore;
    delete m_nuovo;
}

ServerHttp::Motore::Ascoltatore *ServerHttp::Motore::nuovoAscoltatore()
{
    delete m_nuovo;
    m_nuovo = new Ascoltatore(this);
    return m_nuovo;
}

bool ServerHttp::Motore::inizia(bool ok, QString *errore)
{
    Ascoltatore *a = m_nuovo;
    m_nuovo = nullptr;
    if (!ok) {
        if (errore)
            *errore = a->errorString();
        delete a;
        return false;
    }
    delete m_ascoltatore;
    m_ascoltatore = a;
    bind(a);
    m_soloHostLocali = a->serverAddress().isLoopback();
    return true;
}

QTcpSocket *ServerHttp::Motore::accogli(Ascoltatore *ascoltatore, qintptr descrittore)
{
    if (m_connessioni.size() >= m_limiti.connessioni) {
        // The connection idle the longest makes room. It leaves the count at once: its socket
        // goes only when control is back in the event loop, and a burst of new connections is
        // accepted before that (counted until then, it was chosen again and again while the
        // burst piled up open sockets without limit).
        Connessione *vecchia = nullptr;
        for (Connessione *c : std::as_const(m_connessioni))
            if (!vecchia || c->attivita < vecchia->attivita)
                vecchia = c;
        if (vecchia) {
            m_connessioni.remove(vecchia->socket);
            vecchia->scadenza.stop();
            vecchia->socket->abort();
        }
    }
    auto *s = new QTcpSocket(ascoltatore);
    if (!s->setSocketDescriptor(descrittore)) {
        ::close(static_cast<int>(descrittore));
        delete s;
        return nullptr;
    }
    s->setReadBufferSize(MemoriaConnessione);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto *c = new Connessione(this, s);
    // connected before the library's own slot, so the gate sees every byte first
    c->lettura = connect(s, &QTcpSocket::readyRead, c, [this, c] { suLettura(c); });
    c->attivita = m_orologio.elapsed();
    c->scadenza.start(m_limiti.attesaRichiestaMs);
    return s;
}

void ServerHttp::Motore::suLettura(Connessione *c)
{
    QTcpSocket *s = c->socket;
    if (c->rifiutata) {
        c->scartati += s->readAll().size();
        if (c->scartati > MassimoScartato)
            s->abort();
        return;
    }
    const qint64 disponibili = s->bytesAvailable();
    if (disponibili <= 0)
        return;
    const QByteArray nuovi = s->peek(disponibili);
    c->attivita = m_orologio.elapsed();
    const bool primaIniziata = c->esame.iniziata();
    switch (c->esame.aggiungi(nuovi)) {
    case EsameRichiesta::Esito::Rifiutata:
        rifiuta(c, c->esame.rifiuto().stato, c->esame.rifiuto().testo);
        return;
    case EsameRichiesta::Esito::Completa:
        if (c->esame.eccedenza() > 0) {
            rifiuta(c, 400, "Una richiesta alla volta: attendere la risposta prima di mandare la successiva");
            return;
        }
        if (!hostAmmesso(c->esame.testa().host)) {
            rifiuta(c, 403, "Host non ammesso: il servizio risponde a indirizzi IP, localhost e al nome di questa macchina");
            return;
        }
        c->consegnata = true;
        break;
    case EsameRichiesta::Esito::Incompleta:
        // the next request on a kept-alive connection has begun: it must now arrive whole
        if (!primaIniziata && c->esame.iniziata() && c->scadenza.interval() == m_limiti.inattivitaMs)
            c->scadenza.start(m_limiti.attesaRichiestaMs);
        break;
    }
    // The library's slot runs next on these same bytes: a whole head is answered through
    // handleRequest before control comes back; if the library refuses the bytes instead, it only
    // drops the socket's connections. Either shows once it has run.
    QMetaObject::invokeMethod(c, [this, c] { controllaConsegna(c); }, Qt::QueuedConnection);
}

void ServerHttp::Motore::controllaConsegna(Connessione *c)
{
    if (c->rifiutata)
        return;
    if (c->consegnata || !c->lettura)
        rifiuta(c, 400, "Richiesta non valida");
}

void ServerHttp::Motore::rifiuta(Connessione *c, int stato, const QByteArray &testo)
{
    QTcpSocket *s = c->socket;
    c->rifiutata = true;
    c->consegnata = false;
    // the library reads nothing more of this connection
    QObject::disconnect(s, &QTcpSocket::readyRead, this, nullptr);
    if (!c->lettura)
        c->lettura = connect(s, &QTcpSocket::readyRead, c, [this, c] { suLettura(c); });
    // its own clean-up may be gone with the connections it dropped
    connect(s, &QTcpSocket::disconnected, c, [s] { s->deleteLater(); });
    if (s->isTransactionStarted())
        s->commitTransaction();
    c->scartati = s->readAll().size();
    QList<QPair<QByteArray, QByteArray>> altre;
    if (stato == 405)
        altre.append(qMakePair(QByteArray("Allow"), QByteArray("GET")));
    s->write(RispostaHttp(stato, "text/plain; charset=utf-8", testo + '\n', true, altre));
    s->flush();
    // The answer is out; what the client still sends is read and dropped until it closes (or the
    // wait ends), so that closing with unread bytes does not reset the connection under the answer.
    if (s->socketDescriptor() >= 0)
        ::shutdown(static_cast<int>(s->socketDescriptor()), SHUT_WR);
    c->scadenza.start(m_limiti.attesaChiusuraMs);
}

void ServerHttp::Motore::scaduta(Connessione *c)
{
    if (c->rifiutata || (!c->esame.iniziata() && !c->consegnata)) {
        c->socket->abort();   // refused and waited for, or idle
        return;
    }
    rifiuta(c, 408, "Richiesta incompleta: tempo scaduto");
}

bool ServerHttp::Motore::hostAmmesso(const QByteArray &host) const
{
    // A service on the loopback answers only to names that are this machine: a web page whose
    // name was made to point at 127.0.0.1 cannot read the callbook through the user's browser.
    if (!m_soloHostLocali || host.isEmpty())
        return true;
    QByteArray h = host.toLower();
    if (h.startsWith('[')) {
        const qsizetype fine = h.indexOf(']');
        if (fine < 0)
            return false;
        h = h.mid(1, fine - 1);
    } else if (h.count(':') == 1) {
        h = h.left(h.indexOf(':'));
    }
    if (QHostAddress().setAddress(QString::fromLatin1(h)))
        return true;
    if (h.endsWith('.'))
        h.chop(1);
    return h == "localhost" || h.endsWith(".localhost") || (!m_nomeMacchina.isEmpty() && (h == m_nomeMacchina || h == m_nomeMacchina + ".local"));
}

bool ServerHttp::Motore::handleRequest(const QHttpServerRequest &richiesta, QTcpSocket *socket)
{
    Connessione *c = m_connessioni.value(socket);
    if (!c || !c->consegnata) {
        // a request the gate has not seen whole: never answered
        if (c)
            rifiuta(c, 400, "Richiesta non valida");
        else
            socket->abort();
        return true;
    }
    c->consegnata = false;
    const TestaRichiesta testa = c->esame.testa();
    c->esame.ricomincia();
    RispostaServizio r;
    if (richiesta.method() == QHttpServerRequest::Method::Get)
        r = m_servizio.rispondi(richiesta.url().path(), richiesta.query());
    else
        r = {405, "text/plain; charset=utf-8", "Metodo non ammesso: il servizio risponde solo a GET\n"};
    // one write: a client that reads the raw bytes once finds the whole answer
    socket->write(RispostaHttp(r.stato, r.tipo, r.corpo, testa.chiudi));
    socket->flush();
    ++m_servite;
    if (testa.chiudi)
        socket->disconnectFromHost();
    else
        c->scadenza.start(m_limiti.inattivitaMs);
    return true;
}

void ServerHttp::Motore::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    socket->write(RispostaHttp(404, "text/plain; charset=utf-8", "Non trovato\n", true));
    socket->flush();
    socket->disconnectFromHost();
}

// ---- ServerHttp -------------------------------------------------------------------------------

ServerHttp::ServerHttp(ServizioRicerca &servizio, LimitiServer limiti) : d(std::make_unique<Motore>(servizio, limiti)) {}

ServerHttp::~ServerHttp() = default;

bool ServerHttp::ascolta(const QString &indirizzo, quint16 porta, QString *errore)
{
    QHostAddress a;
    if (!a.setAddress(indirizzo)) {
        if (errore)
            *errore = QStringLiteral("indirizzo IP non valido: ") + indirizzo;
        return false;
    }
    return d->inizia(d->nuovoAscoltatore()->listen(a, porta), errore);
}

bool ServerHttp::adotta(int descrittore, QString *errore)
{
    return d->inizia(d->nuovoAscoltatore()->setSocketDescriptor(descrittore), errore);
}

QString ServerHttp::indirizzo() const { return d->m_ascoltatore ? d->m_ascoltatore->serverAddress().toString() : QString(); }

quint16 ServerHttp::porta() const { return d->m_ascoltatore ? d->m_ascoltatore->serverPort() : 0; }

bool ServerHttp::soloQuestaMacchina() const { return d->m_ascoltatore && d->m_ascoltatore->serverAddress().isLoopback(); }

QString ServerHttp::url() const
{
    if (!d->m_ascoltatore)
        return QString();
    const QHostAddress a = d->m_ascoltatore->serverAddress();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol ? QString(QLatin1Char('[') + a.toString() + QLatin1Char(']')) : a.toString();
    return porta() == 80 ? QStringLiteral("http://%1/").arg(host) : QStringLiteral("http://%1:%2/").arg(host).arg(porta());
}

int ServerHttp::connessioniAperte() const { return static_cast<int>(d->m_connessioni.size()); }

quint64 ServerHttp::richiesteServite() const { return d->m_servite; }

} // namespace vel
