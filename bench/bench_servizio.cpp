// The look-up service under load, with its own load generator: 20 clients at once make 10,000
// HamQTH look-ups (login once, then /xml.php?id=...&callsign=...) of callsigns spread over the
// whole 1,000,000-record archive (the one bench_archivio keeps beside the programs). Two ways of
// asking: each client on one kept-alive connection (scripts, loggers), and a new connection for
// every look-up, closed after the answer (as fldigi does). Reported: median, 99th percentile and
// slowest look-up, look-ups per second, the CPU time a look-up costs (service and client
// together: the figure the load of the machine does not change), and the machine's load average
// when the run began (the 2 cores are shared: compare runs at similar load).
//
// The service runs in this process, in its own thread, as the program runs it. Another one
// already running can be measured instead: VELMORIN_BENCH_SERVIZIO=127.0.0.1:8073 (for example
// `velmorin-tool servizio build-release/bin/bench_archivio_1000000.mdb`).
//   build-release/bin/bench_servizio --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "ArchivioBench.h"
#include "archive/Database.h"
#include "service/ServizioInSottofondo.h"

namespace {

constexpr int Record = 1000000;
constexpr int Clienti = 20;
constexpr int Ricerche = 10000;

quint16 g_porta = 0;
QStringList g_nominativi;
vel::ServizioInSottofondo *g_servizio = nullptr;

using Orologio = std::chrono::steady_clock;

void prepara()
{
    const QString esterno = qEnvironmentVariable("VELMORIN_BENCH_SERVIZIO");
    const QString percorso = vel::bench::PreparaArchivioBench(Record);
    vel::Database db;
    db.apri(percorso, vel::bench::ChiaveBench);
    // 1,000 callsigns spread evenly over the table
    vel::Statement st = db.prepara(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE velmorin_id % 1000 = 7"));
    while (st.passo())
        g_nominativi << st.colonna(0).toString();
    if (!esterno.isEmpty()) {
        g_porta = static_cast<quint16>(esterno.section(QLatin1Char(':'), -1).toInt());
        return;
    }
    g_servizio = new vel::ServizioInSottofondo();
    vel::ConfigurazioneServizio c;
    c.archivio = percorso;
    c.chiave = vel::bench::ChiaveBench;
    QString errore;
    if (!g_servizio->avvia(c, &errore)) {
        std::fprintf(stderr, "servizio non avviato: %s\n", qPrintable(errore));
        std::exit(1);
    }
    g_porta = static_cast<quint16>(QUrl(g_servizio->indirizzo()).port());
}

// A blocking client on the loopback.
class Cliente {
public:
    ~Cliente() { chiudi(); }
    bool connetti()
    {
        chiudi();
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int uno = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(g_porta);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    void chiudi()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_letto.clear();
    }
    // Sends a request and reads its answer's body (by Content-Length); empty on failure.
    QByteArray chiedi(const QByteArray &richiesta)
    {
        if (::send(m_fd, richiesta.constData(), static_cast<size_t>(richiesta.size()), MSG_NOSIGNAL) != richiesta.size())
            return QByteArray();
        qsizetype testa = -1;
        qsizetype lunghezza = 0;
        char buffer[16384];
        for (;;) {
            if (testa < 0 && (testa = m_letto.indexOf("\r\n\r\n")) >= 0) {
                const qsizetype i = m_letto.indexOf("Content-Length: ");
                lunghezza = i >= 0 ? m_letto.mid(i + 16, m_letto.indexOf('\r', i) - i - 16).toLongLong() : 0;
            }
            if (testa >= 0 && m_letto.size() >= testa + 4 + lunghezza) {
                const QByteArray corpo = m_letto.mid(testa + 4, lunghezza);
                m_letto.remove(0, testa + 4 + lunghezza);
                return corpo;
            }
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return QByteArray();
            m_letto.append(buffer, static_cast<qsizetype>(n));
        }
    }

private:
    int m_fd = -1;
    QByteArray m_letto;
};

QByteArray richiesta(const QByteArray &bersaglio, bool chiudi)
{
    return "GET " + bersaglio + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (chiudi ? "Connection: close\r\n" : "") + "\r\n";
}

// CPU time of the whole process (service and clients), in seconds.
double tempoCpu()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double caricoMedio()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').first().toDouble() : -1;
}

void BM_RicercheHamQTH(benchmark::State &state)
{
    const bool nuovaConnessione = state.range(0) != 0;
    for (auto _ : state) {
        const double carico = caricoMedio();
        const double cpuPrima = tempoCpu();
        std::vector<std::vector<double>> tempi(Clienti);
        std::atomic<int> errori{0};
        const auto inizio = Orologio::now();
        std::vector<std::thread> fili;
        for (int c = 0; c < Clienti; ++c) {
            fili.emplace_back([c, nuovaConnessione, &tempi, &errori] {
                Cliente cliente;
                if (!cliente.connetti()) {
                    ++errori;
                    return;
                }
                const QByteArray accesso = cliente.chiedi(richiesta("/xml.php?u=bench&p=bench", nuovaConnessione));
                const qsizetype a = accesso.indexOf("<session_id>");
                const QByteArray id = accesso.mid(a + 12, 40);
                std::vector<double> &miei = tempi[static_cast<size_t>(c)];
                miei.reserve(Ricerche / Clienti);
                for (int i = 0; i < Ricerche / Clienti; ++i) {
                    const QByteArray nominativo = g_nominativi.at((c * 7919 + i * 31) % g_nominativi.size()).toLatin1();
                    const auto t0 = Orologio::now();
                    if (nuovaConnessione && !cliente.connetti()) {
                        ++errori;
                        continue;
                    }
                    const QByteArray corpo = cliente.chiedi(
                        richiesta("/xml.php?id=" + id + "&callsign=" + nominativo + "&prg=bench", nuovaConnessione));
                    miei.push_back(std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
                    if (!corpo.contains(QByteArray("<callsign>" + nominativo + "</callsign>")))
                        ++errori;
                }
            });
        }
        for (std::thread &f : fili)
            f.join();
        const double secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
        state.SetIterationTime(secondi);
        std::vector<double> tutti;
        for (const auto &v : tempi)
            tutti.insert(tutti.end(), v.begin(), v.end());
        std::sort(tutti.begin(), tutti.end());
        if (errori > 0 || tutti.empty()) {
            state.SkipWithError("ricerche fallite");
            return;
        }
        const auto percentile = [&tutti](double p) { return tutti[std::min(tutti.size() - 1, static_cast<size_t>(p * static_cast<double>(tutti.size())))]; };
        state.counters["mediana_ms"] = percentile(0.5);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["massimo_ms"] = tutti.back();
        state.counters["ricerche_al_s"] = static_cast<double>(tutti.size()) / secondi;
        state.counters["carico_1min"] = carico;
        // what a look-up costs the machine whatever the load: service and client together
        state.counters["cpu_us_per_ricerca"] = (tempoCpu() - cpuPrima) * 1e6 / static_cast<double>(tutti.size());
    }
}
BENCHMARK(BM_RicercheHamQTH)->ArgName("nuova_connessione")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepara();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_servizio)
        g_servizio->ferma();
    return 0;
}
