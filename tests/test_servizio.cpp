// The look-up service for other radio programs, through real connections: the HamQTH XML
// interface (login, look-up, portable forms, sessions), the escaping of the fields, the record's
// page and its JSON form, answers a client reading the raw bytes once gets whole, connections
// kept or closed as asked, malformed and hostile requests (each answered and closed, none holding
// up the others), the tool's command with SIGTERM and with a socket handed over by the service
// manager, the archive left byte for byte as it was, and the WSJT-X/JTDX call file.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <filesystem>
#include <iterator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "archive/Database.h"
#include "startup/Utente.h"
#include "platform/Impostazioni.h"
#include "service/Call3.h"
#include "service/RichiestaHttp.h"
#include "service/ServizioInSottofondo.h"
#include "service/Sessioni.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using test::RigaCallbook;
using Campi = QMap<QString, QString>;

namespace {

// Holds one HTTP answer as leggiRisposta assembles it; stato stays 0 when no complete head
// arrived, so a closed connection with nothing sent compares as 0.
struct RispostaHttpLetta {
    int stato = 0;
    QMap<QByteArray, QByteArray> intestazioni;   // names in small letters
    QByteArray corpo;
    bool chiusa = false;                         // the service closed the connection after it
    // Every byte received on the connection: the head, the body and anything read afterwards while
    // waiting for the close, so it can hold more than head plus corpo.
    QByteArray grezza;
};

// A blocking connection to the service on the loopback; -1 when it cannot be made.
int connetti(quint16 porta)
{
    // SOCK_CLOEXEC keeps these client sockets out of the tool processes that QProcess starts later
    // in this test.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(porta);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // No O_NONBLOCK is set, so send and connect block, and reads are bounded only by the poll in
    // ricevi.
    return fd;
}

// Writes all of dati, looping because send may accept fewer bytes than asked; MSG_NOSIGNAL turns a
// write to a connection the service already closed into an error return instead of a SIGPIPE that
// would end the test process.
void invia(int fd, const QByteArray &dati)
{
    // fatto counts the bytes the kernel has already taken, so each send resumes where the last
    // stopped.
    for (qsizetype fatto = 0; fatto < dati.size();) {
        const ssize_t n = ::send(fd, dati.constData() + fatto, static_cast<size_t>(dati.size() - fatto), MSG_NOSIGNAL);
        if (n <= 0)
            return;   // the service may close before reading everything: that is allowed
        fatto += n;
    }
}

// Bytes that arrive within the wait; `fine` tells whether the service closed the connection.
QByteArray ricevi(int fd, int attesaMs, bool &fine)
{
    // Cleared first so a timeout reports "still open"; only a recv of 0 or less sets it.
    fine = false;
    pollfd p{fd, POLLIN, 0};
    // A timeout (0) and a poll error (-1) both return empty with fine false, so callers see them
    // as "nothing yet".
    if (::poll(&p, 1, attesaMs) != 1)
        return QByteArray();
    // At most one recv of up to 16384 bytes per call; a longer answer needs several calls, as
    // leggiRisposta makes.
    char buffer[16384];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // recv returning 0 is the service's orderly close; a negative result, such as a reset, is
    // treated as the end too.
    if (n <= 0) {
        fine = true;
        return QByteArray();
    }
    return QByteArray(buffer, static_cast<qsizetype>(n));
}

// One HTTP answer: the head, then Content-Length bytes; then whether the service closes the
// connection (a short wait for the end).
RispostaHttpLetta leggiRisposta(int fd, int attesaMs = 5000, bool attendiChiusura = true)
{
    // Reads in 50 ms slices until the head and Content-Length body bytes are in, the connection
    // ends, or attesaMs runs out.
    RispostaHttpLetta r;
    QElapsedTimer t;
    t.start();
    qsizetype fineTesta = -1;
    qint64 lunghezza = -1;
    bool fine = false;
    while (!fine && t.elapsed() < attesaMs) {
        // The assignment inside the test keeps fineTesta at -1 until the blank line arrives, so
        // the head is parsed exactly once; for "HTTP/1.1 200 OK\r\nContent-Length:
        // 5\r\n\r\nhello", fineTesta is the index of the first "\r\n\r\n".
        if (fineTesta < 0 && (fineTesta = r.grezza.indexOf("\r\n\r\n")) >= 0) {
            // Splitting on '\n' alone leaves the '\r' at each line's end; the trimmed calls below
            // drop it.
            const QList<QByteArray> righe = r.grezza.left(fineTesta).split('\n');
            const QList<QByteArray> prima = righe.first().trimmed().split(' ');
            // The status is the second word of the status line: "HTTP/1.1 404 Not Found" gives
            // 404; a one-word first line gives 0.
            r.stato = prima.size() > 1 ? prima.at(1).toInt() : 0;
            for (qsizetype i = 1; i < righe.size(); ++i) {
                const qsizetype d = righe.at(i).indexOf(':');
                // Names are lowered so lookups can use small letters; a header repeated under the
                // same name keeps only its last value.
                r.intestazioni.insert(righe.at(i).left(d).trimmed().toLower(), righe.at(i).mid(d + 1).trimmed());
            }
            // An answer without Content-Length is taken as having an empty body.
            lunghezza = r.intestazioni.value("content-length", "0").toLongLong();
        }
        // Body bytes so far are the total minus the head and its four separator bytes: a head
        // ending at 30 and 39 bytes read give 5, enough for Content-Length 5.
        if (fineTesta >= 0 && r.grezza.size() - fineTesta - 4 >= lunghezza)
            break;
        r.grezza += ricevi(fd, 50, fine);
    }
    if (fineTesta >= 0)
        r.corpo = r.grezza.mid(fineTesta + 4, lunghezza);
    // Up to 40 more 50 ms reads, about two seconds, to see whether the service closes; callers on
    // a kept connection pass false so the next request can follow at once.
    for (int i = 0; attendiChiusura && !fine && i < 40; ++i)
        r.grezza += ricevi(fd, 50, fine);
    // false also when the wait ended with the connection still open.
    r.chiusa = fine;
    return r;
}

// One connection per request; when the connection cannot be made it returns an answer with stato
// 0, which the callers' comparisons then reject.
RispostaHttpLetta chiedi(quint16 porta, const QByteArray &richiesta, int attesaMs = 5000)
{
    const int fd = connetti(porta);
    if (fd < 0)
        return {};
    invia(fd, richiesta);
    const RispostaHttpLetta r = leggiRisposta(fd, attesaMs);
    ::close(fd);
    return r;
}

// The default "Connection: close" makes the service end the connection, so the wait for closure in
// leggiRisposta finishes early; passing "" sends a plain HTTP/1.1 request that stays open.
QByteArray get(const QByteArray &bersaglio, const QByteArray &altre = "Connection: close\r\n")
{
    // The final "\r\n" is the blank line ending the head, so each line in altre must carry its own
    // CRLF.
    return "GET " + bersaglio + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + altre + "\r\n";
}

// Returns the text between the first <elemento> and the first </elemento>, entities left as sent;
// "<assente>" when either is missing or the close comes first, so data rows can expect absence as
// a value. For "<error>x</error>" and "error": a is 0, inizio is 0+5+2=7, b is 8, giving "x".
QString tra(const QByteArray &testo, const QByteArray &elemento)
{
    const qsizetype a = testo.indexOf(QByteArray("<" + elemento + ">"));
    const qsizetype b = testo.indexOf(QByteArray("</" + elemento + ">"));
    if (a < 0 || b < a)
        return QStringLiteral("<assente>");
    const qsizetype inizio = a + elemento.size() + 2;
    return QString::fromUtf8(testo.mid(inizio, b - inizio));
}

// The street holds an apostrophe, an ampersand and angle brackets so each output form has
// something to escape; the same record is expected in the XML, HTML and JSON tests.
const RigaCallbook Hqd{QStringLiteral("IK3HQD"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
                       QStringLiteral("VIA DELL'ORTO & C. <12>"), QStringLiteral("35100"), QStringLiteral("PADOVA"),
                       QStringLiteral("PD"), QStringLiteral("IK3ABC"), QStringLiteral("049 123456"), QStringLiteral("JN55VJ"),
                       QStringLiteral("IK3BBS"), QStringLiteral("mario.rossi@example.it")};

} // namespace

// Uses one archive for the whole run and one service inside this process; tests that need other
// credentials or limits call avvia with them and call avvia() again at their end, so the tests
// after them find the default open service.
class TestServizio : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Started again by each avvia; its port can change, so requests always use m_porta as
    // refreshed there.
    ServizioInSottofondo m_servizio;
    quint16 m_porta = 0;

    // Starts the service on the test archive with the given credentials and limits, then reads the
    // port back from the address it reports. A failed QVERIFY here returns from this helper only;
    // the calling slot goes on after the failure is recorded.
    void avvia(const Credenziali &c = {}, LimitiServer limiti = {})
    {
        ConfigurazioneServizio conf;
        conf.archivio = m_archivio->percorso();
        // The same key archivioSostituitoSeguito uses to open its copy of the archive.
        conf.chiave = impostazioni::passwordArchivio();
        conf.credenziali = c;
        conf.limiti = limiti;
        QString errore;
        QVERIFY2(m_servizio.avvia(conf, &errore), qPrintable(errore));
        m_porta = static_cast<quint16>(QUrl(m_servizio.indirizzo()).port());
        QVERIFY(m_porta != 0);
    }

    QString accedi()
    {
        // With the default empty credentials any user and password pair gets a session, as the
        // accesso rows show.
        const RispostaHttpLetta r = chiedi(m_porta, get("/xml.php?u=velmorin&p=velmorin"));
        // "<assente>" when no session was given; the look-up that uses it then gets the session
        // error.
        return tra(r.corpo, "session_id");
    }

    RispostaHttpLetta cerca(const QByteArray &nominativo)
    {
        // Each look-up logs in anew, so no session outlives a single test row.
        return chiedi(m_porta, get("/xml.php?id=" + accedi().toLatin1() + "&callsign=" + nominativo + "&prg=prova"));
    }

private slots:
    // The seven records cover the cases checked later: a full record, Sardinia and San Marino for
    // other entities, a four-character locator, no locator and an invalid one.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        test::InserisciRiga(Hqd);
        test::InserisciRiga({QStringLiteral("IS0ABC"), QStringLiteral("MURGIA"), QStringLiteral("NICOLÒ"), QStringLiteral("VIA ROMA 1"),
                             QStringLiteral("09100"), QStringLiteral("CAGLIARI"), QStringLiteral("CA"), {}, {}, QStringLiteral("JM49NF"), {}, {}});
        test::InserisciRiga({QStringLiteral("T77XYZ"), QStringLiteral("GASPERONI"), QStringLiteral("ANNA"), QStringLiteral("VIA TRE PENNE 3"),
                             QStringLiteral("47890"), QStringLiteral("SAN MARINO"), QStringLiteral("SM"), {}, {}, QStringLiteral("JN63GW"), {}, {}});
        test::InserisciRiga({QStringLiteral("IZ0OPE"), QStringLiteral("BIANCHI"), QStringLiteral("LUCA"), QStringLiteral("VIA APPIA 5"),
                             QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"), {}, {}, QStringLiteral("JN61FV"), {}, {}});
        test::InserisciRiga({QStringLiteral("IW2NOQ"), QStringLiteral("VERDI"), QStringLiteral("GIUSEPPE"), {}, {},
                             QStringLiteral("MILANO"), QStringLiteral("MI"), {}, {}, {}, {}, {}});
        test::InserisciRiga({QStringLiteral("IK1ABC"), QStringLiteral("NERI"), QStringLiteral("ADA"), {}, {}, QStringLiteral("TORINO"),
                             QStringLiteral("TO"), {}, {}, QStringLiteral("JN45"), {}, {}});
        // XX99ZZ is rejected as a locator and the record has no first name, so ricerca expects
        // neither grid nor nick and rigaCall3 writes no line.
        test::InserisciRiga({QStringLiteral("I1XX"), QStringLiteral("GIALLI"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("XX99ZZ"), {}, {}});
        // IZ0OPE, with locator JN61FV, becomes the operator: the origin of the page's distance and
        // bearing and the JSON "da" field.
        RegistraNominativoUtente(dbArchivio(), QStringLiteral("IZ0OPE"));
        // Started last, after all rows are in the archive.
        avvia();
    }

    void cleanupTestCase()
    {
        // The service is stopped before the archive object is released.
        m_servizio.ferma();
        m_archivio.reset();
    }

    // Login: with no password set any user and password get a session; with one set, only the
    // right pair (the user in any letter case).
    void accesso_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("entra");
        QTest::newRow("nessuna password impostata") << QString() << QByteArray("u=chiunque&p=qualsiasi") << true;
        QTest::newRow("nessuna password, nemmeno p") << QString() << QByteArray("u=chiunque") << true;
        // The password holds '&', so it travels as %26; sent raw it would end the field at "s3gr",
        // which row "password sbagliata" shows is refused.
        QTest::newRow("giuste") << QStringLiteral("s3gr&ta") << QByteArray("u=operatore&p=s3gr%26ta") << true;
        QTest::newRow("utente in maiuscole") << QStringLiteral("s3gr&ta") << QByteArray("u=OPERATORE&p=s3gr%26ta") << true;
        QTest::newRow("password sbagliata") << QStringLiteral("s3gr&ta") << QByteArray("u=operatore&p=s3gr") << false;
        // The password is compared with its case, unlike the user name in the row above.
        QTest::newRow("password in maiuscole") << QStringLiteral("s3gr&ta") << QByteArray("u=operatore&p=S3GR%26TA") << false;
        QTest::newRow("utente sbagliato") << QStringLiteral("s3gr&ta") << QByteArray("u=altro&p=s3gr%26ta") << false;
    }
    void accesso()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, query);
        QFETCH(bool, entra);
        // A null QString password stands for none set, the case where any pair is let in.
        avvia(Credenziali{QStringLiteral("operatore"), password});
        const RispostaHttpLetta r = chiedi(m_porta, get("/xml.php?" + query));
        // A refused login is still a 200 with an XML error, not an HTTP error.
        QCOMPARE(r.stato, 200);
        QCOMPARE(r.intestazioni.value("content-type"), QByteArray("text/xml; charset=utf-8"));
        QVERIFY(r.corpo.startsWith("<?xml version=\"1.0\"?>\n<HamQTH version=\"2.7\" xmlns=\"https://www.hamqth.com\">"));
        if (entra) {
            // The session id must be exactly 40 lowercase hex digits; the body is the failure
            // message so the answer can be seen.
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(tra(r.corpo, "session_id")).hasMatch(), r.corpo.constData());
            QVERIFY(!r.corpo.contains("<error>"));
        } else {
            QCOMPARE(tra(r.corpo, "error"), QStringLiteral("Wrong user name or password"));
            QVERIFY(!r.corpo.contains("<session_id>"));
        }
        // Restores the open default so later tests can log in with any pair.
        avvia();
    }

    // A look-up by callsign: the record's fields, the entity of where the station is, the
    // centre of its locator; a portable form looks the home callsign up, a foreign one is not
    // the callbook's.
    void ricerca_data()
    {
        QTest::addColumn<QByteArray>("chiesto");
        // Only the listed elements are checked, each by its text; "<assente>" means the element
        // must not appear at all.
        QTest::addColumn<Campi>("campi");
        const QString assente = QStringLiteral("<assente>");
        // Latitude and longitude are the centre of JN55VJ: longitude 9·20−180+5·2 = 10, plus 21
        // subsquares of 5′ (1.75°) and half of one (2.5′), gives 11.791667; latitude 13·10−90+5 =
        // 45, plus 9·2.5′ and 1.25′, gives 45.395833.
        Campi hqd{
            {"callsign", "IK3HQD"}, {"nick", "MARIO"}, {"qth", "PADOVA"}, {"country", "Italy"}, {"adif", "248"},
            {"itu", "28"}, {"cq", "15"}, {"grid", "JN55VJ"}, {"adr_name", "MARIO ROSSI"},
            {"adr_street1", "VIA DELL'ORTO &amp; C. &lt;12&gt;"}, {"adr_city", "PADOVA"}, {"adr_zip", "35100"},
            {"adr_country", "Italy"}, {"district", "PD"}, {"email", "mario.rossi@example.it"},
            {"latitude", "45.395833"}, {"longitude", "11.791667"}, {"continent", "EU"}};
        QTest::newRow("trovato") << QByteArray("IK3HQD") << hqd;
        QTest::newRow("minuscole") << QByteArray("ik3hqd") << hqd;
        // The /P suffix is stripped and the home record answers unchanged.
        QTest::newRow("portatile /P") << QByteArray("IK3HQD/P") << hqd;
        // A foreign prefix keeps the record's own fields but drops every entity field, since the
        // station is outside the callbook's country.
        Campi estero = hqd;
        for (const char *c : {"country", "adif", "itu", "cq", "continent"})
            estero[QString::fromLatin1(c)] = assente;
        QTest::newRow("dall'estero, 9A/") << QByteArray("9A/IK3HQD") << estero;
        // IS0 gives entity 225 instead of 248; the accented name must come through in UTF-8, and
        // an empty email leaves no element.
        QTest::newRow("Sardegna") << QByteArray("IS0ABC")
                                  << Campi{{"callsign", "IS0ABC"}, {"nick", "NICOLÒ"}, {"adif", "225"},
                                                            {"country", "Italy"}, {"email", assente}, {"adr_name", "NICOLÒ MURGIA"}};
        QTest::newRow("San Marino") << QByteArray("T77XYZ")
                                    << Campi{{"adif", "278"}, {"country", "San Marino"}, {"adr_country", "San Marino"}};
        // A four-character locator is kept as the grid but gives no latitude; the record's empty
        // street leaves no adr_street1 element rather than an empty one.
        QTest::newRow("locator di 4 caratteri") << QByteArray("IK1ABC")
                                                << Campi{{"grid", "JN45"}, {"latitude", assente}, {"adr_street1", assente}};
        QTest::newRow("locator non valido") << QByteArray("I1XX") << Campi{{"grid", assente}, {"nick", assente}};
        const Campi nonTrovato{{"error", "Callsign not found"}, {"search", assente}};
        QTest::newRow("non in archivio") << QByteArray("IK3ZZZ") << nonTrovato;
        QTest::newRow("straniero in Italia") << QByteArray("I/DL1ABC") << nonTrovato;
        QTest::newRow("vuoto") << QByteArray("") << nonTrovato;
        // This decodes to "<script>", which must be answered as not found.
        QTest::newRow("non un nominativo") << QByteArray("%3Cscript%3E") << nonTrovato;
    }
    void ricerca()
    {
        QFETCH(QByteArray, chiesto);
        QFETCH(Campi, campi);
        // cerca logs in afresh for each row.
        const RispostaHttpLetta r = cerca(chiesto);
        QCOMPARE(r.stato, 200);
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            QCOMPARE(tra(r.corpo, it.key().toLatin1()), it.value());
    }

    // An id the service never gave is refused with the text clients compare; a real one stays
    // valid however many look-ups follow.
    void sessioneSconosciuta()
    {
        const QByteArray errore = "Session does not exist or expired";
        // Both a well-formed id never issued and an empty id get the same error and no search
        // block.
        for (const QByteArray &id : {QByteArray("0123456789abcdef0123456789abcdef01234567"), QByteArray("")}) {
            const RispostaHttpLetta r = chiedi(m_porta, get("/xml.php?id=" + id + "&callsign=IK3HQD&prg=prova"));
            QCOMPARE(tra(r.corpo, "error").toLatin1(), errore);
            QVERIFY(!r.corpo.contains("<search>"));
        }
        // Three look-ups on one id; they omit prg, so the service does not need it.
        const QByteArray id = accedi().toLatin1();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tra(chiedi(m_porta, get("/xml.php?id=" + id + "&callsign=IK3HQD")).corpo, "callsign"), QStringLiteral("IK3HQD"));
    }

    // A bounded number of sessions: a new one drops the one unused for the longest.
    void sessioniLimitate()
    {
        // Capacity 2: after a and b, using a leaves b the least recently used, so creating c drops
        // b while the count stays at 2 and a and c remain valid.
        Sessioni s(2);
        const QString a = s.nuova(), b = s.nuova();
        QVERIFY(a != b);
        QVERIFY(s.usa(a));
        const QString c = s.nuova();
        QCOMPARE(s.quante(), 2);
        QVERIFY(s.usa(a));
        QVERIFY(s.usa(c));
        QVERIFY(!s.usa(b));
    }

    // The record's page (all twelve fields, position, distance and bearing from the operator)
    // and its JSON form; text escaped for each.
    void paginaEJson()
    {
        // A bare callsign as the path asks for the HTML page.
        RispostaHttpLetta r = chiedi(m_porta, get("/IK3HQD"));
        QCOMPARE(r.stato, 200);
        QCOMPARE(r.intestazioni.value("content-type"), QByteArray("text/html; charset=utf-8"));
        const QString pagina = QString::fromUtf8(r.corpo);
        // The apostrophes and quotes of the address and of the degree, minute and second forms are
        // escaped as &#39; and &quot;; the distance uses a decimal comma.
        for (const QString &t : {QStringLiteral("<h1>IK3HQD</h1>"), QStringLiteral("<td>ROSSI</td>"), QStringLiteral("<td>MARIO</td>"),
                                 QStringLiteral("<td>VIA DELL&#39;ORTO &amp; C. &lt;12&gt;</td>"), QStringLiteral("<td>35100</td>"),
                                 QStringLiteral("<td>PADOVA</td>"), QStringLiteral("<td>PD</td>"), QStringLiteral("<td>IK3ABC</td>"),
                                 QStringLiteral("<td>049 123456</td>"), QStringLiteral("<td>JN55VJ</td>"), QStringLiteral("<td>IK3BBS</td>"),
                                 QStringLiteral("<td>mario.rossi@example.it</td>"), QStringLiteral("Città"),
                                 QStringLiteral("<td>45° 23&#39; 44&quot; N</td>"), QStringLiteral("<td>11° 47&#39; 30&quot; E</td>"),
                                 QStringLiteral("Distanza da IZ0OPE (JN61FV)</th><td>392,75 km</td>"),
                                 QStringLiteral("<td>352° 22&#39; 52&quot; NW</td>"), QStringLiteral("name=\"call\"")})
            QVERIFY2(pagina.contains(t), qPrintable(t));
        // The raw angle brackets of the street must never reach the page.
        QVERIFY(!pagina.contains(QStringLiteral("<12>")));

        // The form's query: lowercase, with the slash sent as %2F, is decoded, uppercased and
        // stripped of /P like the XML look-up.
        r = chiedi(m_porta, get("/?call=ik3hqd%2Fp"));
        QCOMPARE(r.stato, 200);
        QVERIFY(r.corpo.contains("<h1>IK3HQD</h1>"));
        r = chiedi(m_porta, get("/"));
        QCOMPARE(r.stato, 200);
        // The bare root gives the search form.
        QVERIFY(r.corpo.contains("<form action=\"/\" method=\"get\">"));
        r = chiedi(m_porta, get("/IK3ZZZ"));
        QCOMPARE(r.stato, 404);
        QVERIFY(r.corpo.contains("IK3ZZZ non in archivio!"));
        // %3Cb%3E decodes to "<b>"; the 404 page must not echo it unescaped.
        r = chiedi(m_porta, get("/%3Cb%3E"));
        QCOMPARE(r.stato, 404);
        QVERIFY(!r.corpo.contains("<b>"));

        r = chiedi(m_porta, get("/api/IS0ABC"));
        QCOMPARE(r.stato, 200);
        QCOMPARE(r.intestazioni.value("content-type"), QByteArray("application/json"));
        QJsonObject o = QJsonDocument::fromJson(r.corpo).object();
        QCOMPARE(o.value(QStringLiteral("nominativo")).toString(), QStringLiteral("IS0ABC"));
        QCOMPARE(o.value(QStringLiteral("nome")).toString(), QStringLiteral("NICOLÒ"));
        // A record without email gives JSON null, not an empty string or a missing key.
        QVERIFY(o.value(QStringLiteral("email")).isNull());
        QCOMPARE(o.value(QStringLiteral("dxcc")).toInt(), 225);
        QCOMPARE(o.value(QStringLiteral("da")).toString(), QStringLiteral("IZ0OPE"));
        QVERIFY(o.value(QStringLiteral("distanza_km")).toDouble() > 300);
        r = chiedi(m_porta, get("/api/IK3HQD"));
        o = QJsonDocument::fromJson(r.corpo).object();
        // After JSON parsing the address equals the record's raw text, so no HTML entities are put
        // in the JSON.
        QCOMPARE(o.value(QStringLiteral("indirizzo")).toString(), Hqd.indirizzo);
        // The JSON carries the latitude at full double precision, unlike the six decimals of the
        // XML.
        QCOMPARE(o.value(QStringLiteral("latitudine")).toDouble(), 45.395833333333336);
        r = chiedi(m_porta, get("/api/IK3ZZZ"));
        QCOMPARE(r.stato, 404);
        // The JSON error text lacks the "!" of the HTML page.
        QCOMPARE(QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("errore")).toString(), QStringLiteral("IK3ZZZ non in archivio"));
    }

    // fldigi reads the raw bytes once when they start to arrive and once more 50 ms later:
    // login and look-up answers must be whole in the first read.
    void rispostaInUnaScrittura()
    {
        // Keeps only what a single ricevi returns, so a request passes only if the whole answer
        // has arrived by the first read.
        const auto primaLettura = [this](const QByteArray &richiesta) {
            const int fd = connetti(m_porta);
            invia(fd, richiesta);
            bool fine = false;
            const QByteArray letto = ricevi(fd, 5000, fine);
            ::close(fd);
            return letto;
        };
        // as fldigi writes its requests
        const QByteArray accesso = primaLettura("GET /xml.php?u=velmorin&p=velmorin HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
        const QString id = tra(accesso, "session_id");
        QCOMPARE(id.size(), 40);
        // The look-up has no Host header at all and is still answered.
        const QByteArray ricerca = primaLettura("GET /xml.php?id=" + id.toLatin1() + "&callsign=IK3HQD&prg=FLDIGI HTTP/1.0\r\n\r\n");
        QVERIFY2(ricerca.endsWith("</search>\n</HamQTH>\n"), ricerca.constData());
        const qsizetype testa = ricerca.indexOf("\r\n\r\n");
        // Content-Length must equal the bytes after the head in this single read, proving the body
        // was complete in it.
        QVERIFY(ricerca.contains(QByteArray("Content-Length: " + QByteArray::number(ricerca.size() - testa - 4) + "\r\n")));
    }

    // HTTP/1.1 keeps the connection for the next request; "Connection: close" and HTTP/1.0
    // without keep-alive close it after the answer.
    void connessioneMantenutaOChiusa()
    {
        // One socket carries the three kept requests and the closing fourth.
        const int s = connetti(m_porta);
        QVERIFY(s >= 0);
        for (const QByteArray &nominativo : {QByteArray("IK3HQD"), QByteArray("IS0ABC"), QByteArray("T77XYZ")}) {
            // Passing "" omits the Connection header, so HTTP/1.1's default of keeping the
            // connection applies.
            invia(s, get("/api/" + nominativo, ""));
            // No wait for closure here, since the connection is meant to stay open for the next
            // request.
            const RispostaHttpLetta r = leggiRisposta(s, 5000, false);
            QCOMPARE(r.stato, 200);
            QCOMPARE(r.intestazioni.value("connection"), QByteArray("keep-alive"));
            QCOMPARE(QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("nominativo")).toString().toLatin1(), nominativo);
        }
        invia(s, get("/api/IK3HQD", "Connection: close\r\n"));
        RispostaHttpLetta r = leggiRisposta(s);
        ::close(s);
        QCOMPARE(r.stato, 200);
        QCOMPARE(r.intestazioni.value("connection"), QByteArray("close"));
        QVERIFY(r.chiusa);

        // HTTP/1.0 without a Host header is still answered, then closed.
        r = chiedi(m_porta, "GET /api/IK3HQD HTTP/1.0\r\n\r\n");
        QCOMPARE(r.stato, 200);
        QVERIFY(r.chiusa);
    }

    // Whatever a client sends that is not a bounded GET is answered with a short text and the
    // connection closed; the service goes on answering.
    void richiesteMalformate_data()
    {
        QTest::addColumn<QByteArray>("richiesta");
        QTest::addColumn<int>("stato");
        // %zz is not two hex digits, so decoding the query fails with 400.
        QTest::newRow("codifica percentuale") << QByteArray("GET /xml.php?u=a%zz&p=b HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("percentuale troncata") << QByteArray("GET /IK3HQD% HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("URL di 10 KB") << "GET /" + QByteArray(10240, 'A') + " HTTP/1.1\r\n\r\n" << 414;
        // The fixed seed 23 makes these 4096 bytes the same on every run.
        QByteArray spazzatura(4096, '\0');
        QRandomGenerator caso(23);
        for (char &c : spazzatura)
            c = static_cast<char>(caso.bounded(256));
        spazzatura[0] = '\x16';   // a TLS client hello begins so
        QTest::newRow("byte a caso") << spazzatura << 400;
        // Rows answered 405 are also checked for "Allow: GET".
        QTest::newRow("POST con corpo") << QByteArray("POST /xml.php HTTP/1.1\r\nContent-Length: 11\r\n\r\nu=a&p=b&x=1") << 405;
        QTest::newRow("GET con corpo") << QByteArray("GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nciao!") << 413;
        QTest::newRow("corpo a pezzi") << QByteArray("GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n") << 413;
        QByteArray molte = "GET / HTTP/1.1\r\n";
        // 60 header lines are over the service's count; the next row reaches 431 with a single
        // 9000-byte header instead.
        for (int i = 0; i < 60; ++i)
            molte += "X-Prova-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("troppe intestazioni") << molte + "\r\n" << 431;
        QTest::newRow("intestazione enorme") << "GET / HTTP/1.1\r\nX-A: " + QByteArray(9000, 'b') + "\r\n\r\n" << 431;
        QTest::newRow("intestazione senza due punti") << QByteArray("GET / HTTP/1.1\r\nnon valida\r\n\r\n") << 400;
        QTest::newRow("HTTP/2") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
        QTest::newRow("prefazione HTTP/2") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 405;
        // Two spaces leave the target empty.
        QTest::newRow("percorso vuoto (fldigi con la porta)") << QByteArray("GET  HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("forma assoluta") << QByteArray("GET http://example.com/ HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("ritorno a capo isolato") << QByteArray("GET /\rX HTTP/1.1\r\n\r\n") << 400;
        // Two requests in one write are refused as a whole, not answered one after the other.
        QTest::newRow("due richieste insieme") << QByteArray("GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n") << 400;
        // A Host naming another site is refused with 403; hostAmmessi lists those accepted.
        QTest::newRow("Host di un sito") << QByteArray("GET /api/IK3HQD HTTP/1.1\r\nHost: callbook.example.com\r\n\r\n") << 403;
        QTest::newRow("cambio di protocollo") << QByteArray("GET / HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n") << 400;
    }
    void richiesteMalformate()
    {
        QFETCH(QByteArray, richiesta);
        QFETCH(int, stato);
        // Each row is sent on a fresh connection and read until the service closes it.
        const RispostaHttpLetta r = chiedi(m_porta, richiesta);
        QCOMPARE(r.stato, stato);
        QVERIFY(r.intestazioni.value("content-type").startsWith("text/plain"));
        // The refusal text is non-empty and under 200 bytes.
        QVERIFY(!r.corpo.isEmpty() && r.corpo.size() < 200);
        QVERIFY(r.chiusa);
        if (stato == 405)
            QCOMPARE(r.intestazioni.value("allow"), QByteArray("GET"));
        // A normal look-up after each refusal shows the service still answers.
        QCOMPARE(tra(cerca("IK3HQD").corpo, "callsign"), QStringLiteral("IK3HQD"));
    }

    // The host names a page on this machine may use, the service on the loopback answering.
    void hostAmmessi()
    {
        // Loopback with or without a port, localhost in any case, the IPv6 loopback in brackets
        // and a private network address are all accepted.
        for (const QByteArray &host : {QByteArray("127.0.0.1:8073"), QByteArray("localhost"), QByteArray("LOCALHOST:80"),
                                      QByteArray("[::1]:8073"), QByteArray("192.168.1.5")})
            QCOMPARE(chiedi(m_porta, "GET /api/IK3HQD HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n").stato, 200);
    }

    // Hundreds of connections sending random bytes in random pieces: each is answered or closed,
    // and the service answers afterwards.
    void byteACaso()
    {
        avvia({}, LimitiServer{64, 400, 1000, 300});
        // Fixed seed 2023 so the 150 inputs repeat; each is 1 to 599 bytes, the upper bound of
        // bounded being exclusive.
        QRandomGenerator caso(2023);
        for (int i = 0; i < 150; ++i) {
            QByteArray dati(static_cast<int>(caso.bounded(1, 600)), '\0');
            for (char &c : dati)
                c = static_cast<char>(caso.bounded(256));
            // Every third input starts like a real request, reaching the checks past the first
            // line.
            if (i % 3 == 0)
                dati.prepend("GET /");   // a start that passes the first checks
            const int s = connetti(m_porta);
            QVERIFY(s >= 0);
            invia(s, dati);
            const RispostaHttpLetta r = leggiRisposta(s, 3000);
            ::close(s);
            // The input is printed as hex so a failing case can be replayed.
            QVERIFY2(r.chiusa, dati.toHex().constData());
            // 0 means the service closed without answering; otherwise only a 4xx or 5xx status is
            // allowed.
            QVERIFY2(r.stato == 0 || (r.stato >= 400 && r.stato < 600), dati.toHex().constData());
        }
        QCOMPARE(tra(cerca("IK3HQD").corpo, "callsign"), QStringLiteral("IK3HQD"));
        // Restores the default limits for the tests that follow.
        avvia();
    }

    // A client that sends half a request and waits holds nothing up: another is answered at
    // once, and the first gets 408 once its time is up.
    void richiestaAMetaNonFermaGliAltri()
    {
        avvia({}, LimitiServer{64, 3000, 15000, 300});
        const int lento = connetti(m_porta);
        QVERIFY(lento >= 0);
        QElapsedTimer t;
        t.start();
        // The head lacks its closing blank line, so it can never be complete.
        invia(lento, "GET /xml.php?u=a&p=b HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        const RispostaHttpLetta altro = chiedi(m_porta, get("/api/IK3HQD"));
        QCOMPARE(altro.stato, 200);
        bool fine = false;
        // The check that the slow client got nothing is made only before 2500 ms have passed,
        // since after that its 408 may already have come.
        if (t.elapsed() < 2500)
            QCOMPARE(ricevi(lento, 0, fine), QByteArray());
        // Up to 10 seconds for the 408 and the close.
        const RispostaHttpLetta r = leggiRisposta(lento, 10000);
        ::close(lento);
        QCOMPARE(r.stato, 408);
        QVERIFY(r.chiusa);
        avvia();
    }

    // The number of connections is bounded: idle ones make room for a new client.
    void troppeConnessioni()
    {
        // Six idle connections against a limit of 4, 20 ms apart so the service accepts them in
        // order.
        avvia({}, LimitiServer{4, 5000, 15000, 300});
        std::vector<int> ferme;
        for (int i = 0; i < 6; ++i) {
            ferme.push_back(connetti(m_porta));
            QVERIFY(ferme.back() >= 0);
            QTest::qWait(20);
        }
        QCOMPARE(chiedi(m_porta, get("/api/IK3HQD")).stato, 200);
        int chiuse = 0;
        for (const int s : ferme) {
            bool fine = false;
            // A close seen within 200 ms counts as the service dropping that idle connection.
            ricevi(s, 200, fine);
            chiuse += fine;
            ::close(s);
        }
        // Six idle connections plus the new client make seven against a limit of 4, so at least
        // three must have been closed.
        QVERIFY2(chiuse >= 3, qPrintable(QString::number(chiuse)));
        avvia();
    }

    // A burst of connections, all accepted before the service's loop turns once, is bounded too:
    // the service keeps at most its limit open (counted here as the descriptors of this process,
    // where the service runs), and answers afterwards.
    void raffica()
    {
        avvia({}, LimitiServer{8, 5000, 15000, 300});
        // /proc/self/fd lists this process's descriptors, which include the service's because it
        // runs here; the iterator's own descriptor is open in both counts and cancels out.
        const auto descrittori = [] {
            return static_cast<qsizetype>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
        };
        const qsizetype prima = descrittori();
        std::vector<int> raffica;
        // 300 connections at once, far over the limit of 8.
        for (int i = 0; i < 300; ++i) {
            raffica.push_back(connetti(m_porta));
            QVERIFY(raffica.back() >= 0);
        }
        // Gives the service half a second to accept and drop connections.
        QTest::qWait(500);
        // What is left after the baseline and the 300 client sockets is the service's side of the
        // open connections.
        const qsizetype aperti = descrittori() - prima - static_cast<qsizetype>(raffica.size());
        for (const int s : raffica)
            ::close(s);
        // The limit of 8 plus a margin of 4 for other descriptors the service may open.
        QVERIFY2(aperti <= 8 + 4, qPrintable(QString::number(aperti)));
        QCOMPARE(chiedi(m_porta, get("/api/IK3HQD")).stato, 200);
        avvia();
    }

    // The examination of a head gives the same verdict whatever pieces the bytes come in.
    void esameAPezzi_data()
    {
        QTest::addColumn<QByteArray>("richiesta");
        QTest::addColumn<int>("esito");
        QTest::addColumn<int>("stato");
        QTest::addColumn<bool>("chiudi");
        // The result enum is stored as int because the data columns hold ints.
        const int completa = static_cast<int>(EsameRichiesta::Esito::Completa);
        const int rifiutata = static_cast<int>(EsameRichiesta::Esito::Rifiutata);
        const int incompleta = static_cast<int>(EsameRichiesta::Esito::Incompleta);
        QTest::newRow("HTTP/1.1") << QByteArray("GET /IK3HQD HTTP/1.1\r\nHost: x\r\n\r\n") << completa << 0 << false;
        // "close" is found among comma-separated tokens, in any case.
        QTest::newRow("HTTP/1.1 close") << QByteArray("GET / HTTP/1.1\r\nConnection: Keep-Alive, CLOSE\r\n\r\n") << completa << 0 << true;
        QTest::newRow("HTTP/1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << completa << 0 << true;
        QTest::newRow("HTTP/1.0 keep-alive") << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << completa << 0 << false;
        // Empty lines before the request line are skipped, and bare LF line ends are accepted.
        QTest::newRow("righe vuote prima, fine LF") << QByteArray("\r\n\r\nGET / HTTP/1.1\nHost: x\n\n") << completa << 0 << false;
        // Content-Length 000 is zero, so the GET has no body and is accepted.
        QTest::newRow("Content-Length 0") << QByteArray("GET / HTTP/1.1\r\nContent-Length: 000\r\n\r\n") << completa << 0 << false;
        QTest::newRow("a meta") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << incompleta << 0 << false;
        // A lowercase method is malformed (400), not an unsupported method (405).
        QTest::newRow("metodo minuscolo") << QByteArray("get / HTTP/1.1\r\n\r\n") << rifiutata << 400 << false;
        QTest::newRow("DELETE") << QByteArray("DELETE / HTTP/1.1\r\n\r\n") << rifiutata << 405 << false;
        QTest::newRow("Host due volte") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n") << rifiutata << 400 << false;
        // A continuation line starting with a space is refused.
        QTest::newRow("intestazione ripiegata") << QByteArray("GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n") << rifiutata << 400 << false;
        QTest::newRow("carattere di controllo") << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << rifiutata << 400 << false;
        // "GET /" is 5 bytes, plus 2035 and " HTTP/1.1" (9) gives a 2049-byte line without its
        // CRLF; the next row's 2048 is the longest accepted.
        QTest::newRow("riga di 2049 byte") << "GET /" + QByteArray(2035, 'a') + " HTTP/1.1\r\n\r\n" << rifiutata << 414 << false;
        QTest::newRow("riga di 2048 byte") << "GET /" + QByteArray(2034, 'a') + " HTTP/1.1\r\n\r\n" << completa << 0 << false;
    }
    void esameAPezzi()
    {
        QFETCH(QByteArray, richiesta);
        QFETCH(int, esito);
        QFETCH(int, stato);
        QFETCH(bool, chiudi);
        // Fed the whole request in one call, then the same bytes one at a time; both must reach
        // the same result and status.
        EsameRichiesta intera;
        QCOMPARE(static_cast<int>(intera.aggiungi(richiesta)), esito);
        EsameRichiesta aByte;
        for (const char c : richiesta)
            aByte.aggiungi(&c, 1);
        QCOMPARE(static_cast<int>(aByte.esito()), esito);
        QCOMPARE(aByte.rifiuto().stato, intera.rifiuto().stato);
        // stato stays 0 when the request is not refused.
        QCOMPARE(intera.rifiuto().stato, stato);
        QCOMPARE(intera.testa().chiudi, chiudi);
        // A complete head leaves no bytes past it.
        if (esito == static_cast<int>(EsameRichiesta::Esito::Completa))
            QCOMPARE(intera.eccedenza(), 0);
    }

    // A line of the call file: callsign, grid with the subsquare in small letters, empty fields.
    void rigaCall3_data()
    {
        QTest::addColumn<QString>("nominativo");
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QByteArray>("riga");
        // The subsquare is lowercased: JN55VJ becomes JN55vj.
        QTest::newRow("sei caratteri") << QStringLiteral("IK3HQD") << QStringLiteral("JN55VJ") << QByteArray("IK3HQD,JN55vj,,,");
        // The callsign is trimmed and uppercased, the four-character locator uppercased.
        QTest::newRow("quattro caratteri") << QStringLiteral(" ik1abc ") << QStringLiteral("jn45") << QByteArray("IK1ABC,JN45,,,");
        // An empty array means no line is written: no locator, an invalid one, eight characters,
        // or a portable form.
        QTest::newRow("senza locator") << QStringLiteral("IW2NOQ") << QString() << QByteArray();
        QTest::newRow("locator non valido") << QStringLiteral("I1XX") << QStringLiteral("XX99ZZ") << QByteArray();
        QTest::newRow("otto caratteri") << QStringLiteral("IK3HQD") << QStringLiteral("JN55VJ12") << QByteArray();
        QTest::newRow("forma portatile") << QStringLiteral("IK3HQD/P") << QStringLiteral("JN55VJ") << QByteArray();
    }
    void rigaCall3()
    {
        QFETCH(QString, nominativo);
        QFETCH(QString, locator);
        QFETCH(QByteArray, riga);
        QCOMPARE(RigaCall3(nominativo, locator), riga);
    }

    // The tool's export: the records with a valid locator in callsign order, as the programs'
    // readers take them; the archive is never the output.
    void esportaCall3()
    {
        const QString uscita = m_archivio->cartella() + QStringLiteral("CALL3.TXT");
        const QString ini = m_archivio->cartella() + QStringLiteral("velmorin.ini");
        QProcess p;
        // VELMORIN_TOOL_PATH comes from the build and names the tool's binary.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), {QStringLiteral("--impostazioni"), ini, QStringLiteral("esporta-call3"),
                                                     m_archivio->percorso(), uscita});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString detto = QString::fromUtf8(p.readAllStandardOutput());
        // Five written and two without a valid locator, IW2NOQ and I1XX, account for all seven
        // records.
        QVERIFY2(detto.contains(QStringLiteral("Nominativi scritti: 5")) && detto.contains(QStringLiteral("Senza locator valido: 2")),
                 qPrintable(detto));
        QFile f(uscita);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = f.readAll().split('\n');
        QVERIFY(righe.first().startsWith("// CALL3.TXT di VELMORIN"));
        // Sorted by callsign, then a "ZZZZZZ" line; the last empty element is the final newline.
        const QList<QByteArray> attese{"IK1ABC,JN45,,,", "IK3HQD,JN55vj,,,", "IS0ABC,JM49nf,,,", "IZ0OPE,JN61fv,,,",
                                       "T77XYZ,JN63gw,,,", "ZZZZZZ", ""};
        QCOMPARE(righe.mid(1), attese);
        // as the decoders read it: a callsign of 3 or more before the first comma, a grid of 4
        // or more before the second, at most 80 characters
        for (const QByteArray &r : righe.mid(1, 5)) {
            QVERIFY(r.size() <= 80);
            const qsizetype i1 = r.indexOf(',');
            QVERIFY(i1 >= 3);
            // The second comma minus the first minus 1 is the grid length: "IK1ABC,JN45,,," has
            // commas at 6 and 11, giving 4.
            QVERIFY(r.indexOf(',', i1 + 1) - i1 - 1 >= 4);
        }
        // Naming the archive as the output makes the tool end with status 1 and must leave its
        // bytes unchanged.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), {QStringLiteral("--impostazioni"), ini, QStringLiteral("esporta-call3"),
                                                     m_archivio->percorso(), m_archivio->percorso()});
        const QByteArray prima = test::ImprontaFile(m_archivio->percorso());
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), prima);
    }

    // The tool's service: answers until SIGTERM, ends with status 0, and leaves the archive as it
    // was, byte for byte; a non-loopback address is warned about.
    void strumento()
    {
        // The in-process service is stopped first; the tool runs its own on the same archive.
        m_servizio.ferma();
        const QByteArray prima = test::ImprontaFile(m_archivio->percorso());
        const QString ini = m_archivio->cartella() + QStringLiteral("velmorin.ini");
        QProcess p;
        // Port 0 lets the system choose; the tool prints the address it got.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), {QStringLiteral("--impostazioni"), ini, QStringLiteral("servizio"),
                                                     m_archivio->percorso(), QStringLiteral("--porta"), QStringLiteral("0")});
        QVERIFY(p.waitForStarted());
        QByteArray uscita;
        const QRegularExpression url(QStringLiteral("attivo su http://127.0.0.1:(\\d+)/"));
        QRegularExpressionMatch m;
        // Reads standard output for up to 100 slices of 100 ms until the address line appears.
        for (int i = 0; i < 100 && !(m = url.match(QString::fromUtf8(uscita))).hasMatch(); ++i) {
            p.waitForReadyRead(100);
            uscita += p.readAllStandardOutput();
        }
        QVERIFY2(m.hasMatch(), uscita.constData());
        const auto porta = static_cast<quint16>(m.captured(1).toInt());
        const RispostaHttpLetta accesso = chiedi(porta, get("/xml.php?u=a&p=b"));
        const RispostaHttpLetta r = chiedi(porta, get("/xml.php?id=" + tra(accesso.corpo, "session_id").toLatin1() + "&callsign=IK3HQD/P"));
        // The escaped street proves the portable form was looked up through the tool too.
        QCOMPARE(tra(r.corpo, "adr_street1"), QStringLiteral("VIA DELL'ORTO &amp; C. &lt;12&gt;"));
        QCOMPARE(chiedi(porta, "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc").stato, 405);
        QCOMPARE(chiedi(porta, get("/IK3HQD")).stato, 200);
        // On Unix QProcess::terminate sends SIGTERM.
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Four requests were sent and the count says 3.
        QVERIFY(p.readAllStandardOutput().contains("Servizio fermato: 3 richieste servite."));
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), prima);

        // A wildcard address must produce the warning on standard error.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), {QStringLiteral("--impostazioni"), ini, QStringLiteral("servizio"),
                                                     m_archivio->percorso(), QStringLiteral("--porta"), QStringLiteral("0"),
                                                     QStringLiteral("--indirizzo"), QStringLiteral("0.0.0.0")});
        QByteArray avviso;
        for (int i = 0; i < 100 && !avviso.contains("visibili"); ++i) {
            p.waitForReadyRead(100);
            avviso += p.readAllStandardError();
        }
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY2(avviso.contains("Attenzione: il servizio ascolta su 0.0.0.0"), avviso.constData());
        // Restarts the in-process service for the tests that follow.
        avvia();
    }

    // An archive replaced under its name while the service runs (the program's compaction renames
    // its copy over it; the service from login keeps running) is followed: what the new file holds
    // is answered at once, and a file that does not open leaves the old one answering.
    void archivioSostituitoSeguito()
    {
        // Its own copy and its own service, so the shared archive and m_servizio stay untouched.
        const QString percorso = m_archivio->cartella() + QStringLiteral("seguito.mdb");
        const QString chiave = impostazioni::passwordArchivio();
        QVERIFY(QFile::copy(m_archivio->percorso(), percorso));
        ServizioInSottofondo servizio;
        ConfigurazioneServizio conf;
        conf.archivio = percorso;
        conf.chiave = chiave;
        QString errore;
        QVERIFY2(servizio.avvia(conf, &errore), qPrintable(errore));
        const auto porta = static_cast<quint16>(QUrl(servizio.indirizzo()).port());
        // IK2NEW is not in the archive yet.
        QCOMPARE(chiedi(porta, get("/api/IK2NEW")).stato, 404);

        const QString copia = m_archivio->cartella() + QStringLiteral("seguito.copia");
        QVERIFY(QFile::copy(m_archivio->percorso(), copia));
        {
            // The Database is destroyed at the block's end, before the file is renamed over the
            // service's archive.
            Database db;
            db.apri(copia, chiave);
            db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME) VALUES (?, ?)"),
                      {QStringLiteral("IK2NEW"), QStringLiteral("NUOVI")});
        }
        // rename replaces the name in one step, so the service never sees a half-written file.
        QVERIFY(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(percorso).constData()) == 0);
        // Answered from the new file with no restart.
        RispostaHttpLetta r = chiedi(porta, get("/api/IK2NEW"));
        QCOMPARE(r.stato, 200);
        QCOMPARE(QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("cognome")).toString(), QStringLiteral("NUOVI"));

        // a file that is not an archive under the name: the last good one goes on answering
        QVERIFY(test::ScriviFile(copia, QByteArray(4096, 'x')));
        QVERIFY(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(percorso).constData()) == 0);
        // Two requests show the last good archive still answers after the bad file.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(chiedi(porta, get("/api/IK2NEW")).stato, 200);
        servizio.ferma();
    }

    // A socket handed over by the service manager (LISTEN_FDS, LISTEN_PID, descriptor 3), as
    // the socket unit on port 80 does it.
    void attivazioneSocket()
    {
        // Bound to port 0 so the kernel picks a free one, read back through getsockname.
        const int ascolto = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(ascolto, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        QCOMPARE(::listen(ascolto, 16), 0);
        socklen_t n = sizeof a;
        QCOMPARE(::getsockname(ascolto, reinterpret_cast<sockaddr *>(&a), &n), 0);
        const quint16 porta = ntohs(a.sin_port);

        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // LISTEN_FDS=1 tells the tool one socket is passed, starting at descriptor 3.
        ambiente.insert(QStringLiteral("LISTEN_FDS"), QStringLiteral("1"));
        p.setProcessEnvironment(ambiente);
        // Runs in the child before exec; the copy dup2 makes at 3 does not keep SOCK_CLOEXEC, so
        // it survives exec while the original descriptor does not.
        p.setChildProcessModifier([ascolto] { ::dup2(ascolto, 3); });
        // the shell's pid is the tool's once it execs, as LISTEN_PID must say
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("LISTEN_PID=$$ exec \"$0\" \"$@\""),
                                             QStringLiteral(VELMORIN_TOOL_PATH), QStringLiteral("--impostazioni"),
                                             m_archivio->cartella() + QStringLiteral("velmorin.ini"), QStringLiteral("servizio"),
                                             m_archivio->percorso()});
        QByteArray uscita;
        for (int i = 0; i < 100 && !uscita.contains("gestore dei servizi"); ++i) {
            p.waitForReadyRead(100);
            uscita += p.readAllStandardOutput();
        }
        ::close(ascolto);
        QVERIFY2(uscita.contains("(socket ricevuto dal gestore dei servizi)"), uscita.constData());
        const RispostaHttpLetta r = chiedi(porta, get("/api/T77XYZ"));
        QCOMPARE(QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("paese")).toString(), QStringLiteral("San Marino"));
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        // SIGTERM must end the tool with status 0.
        QCOMPARE(p.exitCode(), 0);
    }
};

// A QCoreApplication without a GUI runs the tests.
QTEST_GUILESS_MAIN(TestServizio)
#include "test_servizio.moc"
