// The engine's allocator: sizes, contents through reallocation, blocks given back, threads and
// fork, and the engine itself running on it.
#include <QThread>
#include <QtTest>

#include "archive/Database.h"
#include "archive/MemoriaMotore.h"
#include "support/Supporto.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

#ifdef VEL_CONTROLLO_INDIRIZZI
#include <sanitizer/lsan_interface.h>
#endif


using namespace vel;

namespace {

// Fills an allocation with bytes that depend on its seed, and checks them.
void riempi(void *p, int n, unsigned seme)
{
    auto *c = static_cast<unsigned char *>(p);
    for (int i = 0; i < n; ++i)
        c[i] = static_cast<unsigned char>(seme * 31 + i * 7);
}

bool intatto(const void *p, int n, unsigned seme)
{
    const auto *c = static_cast<const unsigned char *>(p);
    for (int i = 0; i < n; ++i)
        if (c[i] != static_cast<unsigned char>(seme * 31 + i * 7))
            return false;
    return true;
}

#ifdef VEL_CONTROLLO_INDIRIZZI
constexpr bool ConControllo = true;
#else
constexpr bool ConControllo = false;
#endif

// What a faulty user of an allocation does to it.
enum class Abuso {
    OltreLaFine, DopoLiberata, OrigineRiscritta, DimensioneRiscritta, DimensioneRiscrittaRialloca, DueVolte,
    LiberaRiscritta
};

} // namespace

Q_DECLARE_METATYPE(Abuso)

class TestMemoria : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(memoria::Installa()); }

    // A size's first block stays in small pages whatever the system's policy: where every aligned
    // 2 MB is made a huge page (what the collapse asked for here does), a few lines of each size
    // would cost 2 MB apiece. Runs first, while no size has a block.
    void primoBloccoSenzaPagineGrandi()
    {
        const std::size_t dueMega = std::size_t(2) << 20;
        void *prova = mmap(nullptr, 2 * dueMega, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(prova != MAP_FAILED);
        auto *allineata = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(prova) + dueMega - 1) & ~(dueMega - 1));
        allineata[0] = 1;
        const bool sistemaLeConcede = madvise(allineata, dueMega, MADV_COLLAPSE) == 0;
        munmap(prova, 2 * dueMega);
        if (!sistemaLeConcede)
            QSKIP("this system gives no huge pages on request");
        void *linea = memoria::Alloca(3000);
        riempi(linea, 3000, 1);
        auto *blocco = reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(linea) & ~(dueMega - 1));
        QVERIFY(madvise(blocco, dueMega, MADV_COLLAPSE) != 0);
        QVERIFY(intatto(linea, 3000, 1));
        memoria::Libera(linea);
    }

    // Sizes on both sides of the blocks' range and of a slot size; each reallocated to every other
    // size keeps its bytes up to the smaller size, and reports the size asked for (rounded to 8).
    void dimensioniERiallocazioni()
    {
        const std::vector<int> dimensioni{1, 8, 1000, 1016, 1017, 1024, 1080, 1081, 1300, 1312, 4096, 4200, 5112, 5113, 5120,
                                          70000};
        for (int da : dimensioni)
            for (int a : dimensioni) {
                void *p = memoria::Alloca(da);
                QVERIFY(p);
                QCOMPARE(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
                QCOMPARE(memoria::Dimensione(p), (da + 7) / 8 * 8);
                riempi(p, memoria::Dimensione(p), da);
                void *q = memoria::Rialloca(p, a);
                QVERIFY(q);
                QCOMPARE(memoria::Dimensione(q), (a + 7) / 8 * 8);
                QVERIFY2(intatto(q, std::min(da, a), da), qPrintable(QStringLiteral("%1 -> %2").arg(da).arg(a)));
                riempi(q, memoria::Dimensione(q), a);
                memoria::Libera(q);
            }
        memoria::Libera(nullptr);
        void *vuota = memoria::Alloca(0);
        QVERIFY(vuota);
        QCOMPARE(memoria::Dimensione(vuota), 0);
        memoria::Libera(vuota);
    }

    // Many lines of one size take several blocks; freed, all but one go back to the system,
    // whichever order they are freed in, and the kept one serves the next round.
    void blocchiRestituiti()
    {
        const std::size_t prima = memoria::BlocchiMappati();
        for (int giro = 0; giro < 3; ++giro) {
            std::vector<void *> linee(20000);
            for (std::size_t i = 0; i < linee.size(); ++i) {
                linee[i] = memoria::Alloca(1400);
                riempi(linee[i], 1400, unsigned(i));
            }
            QVERIFY(memoria::BlocchiMappati() >= prima + 12);   // 20,000 x 1,472 bytes
            std::mt19937 caso(giro);
            std::shuffle(linee.begin(), linee.end(), caso);
            for (void *p : linee)
                memoria::Libera(p);
            QVERIFY(memoria::BlocchiMappati() <= prima + 1);
        }
    }

    // Four threads allocating, growing, shrinking and freeing at random: every allocation keeps its
    // own bytes.
    void threadInsieme()
    {
        std::atomic<int> rovinate{0};
        auto lavoro = [&](unsigned seme) {
            std::mt19937 caso(seme);
            struct Viva { void *p; int n; unsigned seme; };
            std::vector<Viva> vive;
            for (int i = 0; i < 60000; ++i) {
                const int scelta = int(caso() % 10);
                if (scelta < 5 || vive.empty()) {
                    const int n = 1 + int(caso() % 6000);
                    void *p = memoria::Alloca(n);
                    riempi(p, n, unsigned(i));
                    vive.push_back({p, n, unsigned(i)});
                } else {
                    const std::size_t k = caso() % vive.size();
                    Viva &v = vive[k];
                    if (!intatto(v.p, v.n, v.seme))
                        ++rovinate;
                    if (scelta < 7) {
                        const int n = 1 + int(caso() % 6000);
                        v.p = memoria::Rialloca(v.p, n);
                        if (!intatto(v.p, std::min(n, v.n), v.seme))
                            ++rovinate;
                        riempi(v.p, n, unsigned(i));
                        v.n = n;
                        v.seme = unsigned(i);
                    } else {
                        memoria::Libera(v.p);
                        v = vive.back();
                        vive.pop_back();
                    }
                }
            }
            for (const Viva &v : vive) {
                if (!intatto(v.p, v.n, v.seme))
                    ++rovinate;
                memoria::Libera(v.p);
            }
        };
        std::vector<std::thread> thread;
        for (unsigned t = 0; t < 4; ++t)
            thread.emplace_back(lavoro, t + 1);
        for (std::thread &t : thread)
            t.join();
        QCOMPARE(rovinate.load(), 0);
    }

    // A child forked while another thread allocates can allocate.
    void allocaDopoUnForkInMezzo()
    {
        QVERIFY(test::FigliDuranteUnThread(
            50, [] { memoria::Libera(memoria::Alloca(1300)); },
            [] {
                void *p = memoria::Alloca(1300);
                memoria::Libera(p);
                return p ? 0 : 1;
            }));
    }

    // Misuse of an allocation stops the program instead of going on with memory in an unknown state:
    // a header rewritten or a second free by this allocator's own checks, an overrun or a use after
    // freeing by the address checker when it is built in (it sees the blocks as its own heap).
    void abusiFermati_data()
    {
        QTest::addColumn<int>("dimensione");
        QTest::addColumn<Abuso>("abuso");
        QTest::addColumn<bool>("soloConControllo");
        for (int n : {4000, 100}) {
            const char *da = n == 4000 ? "linea" : "malloc";
            QTest::addRow("origine riscritta (%s)", da) << n << Abuso::OrigineRiscritta << false;
            QTest::addRow("dimensione riscritta (%s)", da) << n << Abuso::DimensioneRiscritta << false;
            QTest::addRow("dimensione riscritta, poi riallocata (%s)", da) << n << Abuso::DimensioneRiscrittaRialloca << false;
            QTest::addRow("liberata due volte (%s)", da) << n << Abuso::DueVolte << false;
        }
        QTest::newRow("libera, riscritta da chi la precede (linea)") << 2000 << Abuso::LiberaRiscritta << false;
        QTest::newRow("oltre la fine (linea)") << 4000 << Abuso::OltreLaFine << true;
        QTest::newRow("dopo liberata (linea)") << 4000 << Abuso::DopoLiberata << true;
    }

    void abusiFermati()
    {
        QFETCH(int, dimensione);
        QFETCH(Abuso, abuso);
        QFETCH(bool, soloConControllo);
        if (soloConControllo && !ConControllo)
            QSKIP("without the address checker an overrun is not seen");
        const pid_t figlio = fork();
        if (figlio == 0) {
            const int nulla = open("/dev/null", O_WRONLY);
            dup2(nulla, STDERR_FILENO);
            auto *p = static_cast<unsigned char *>(memoria::Alloca(dimensione));
            auto *testa = reinterpret_cast<std::uint32_t *>(p) - 2;
            switch (abuso) {
            case Abuso::OltreLaFine: p[memoria::Dimensione(p)] = 1; break;
            case Abuso::DopoLiberata: memoria::Libera(p); p[16] = 1; break;
            case Abuso::OrigineRiscritta: testa[1] ^= 1; memoria::Libera(p); break;
            case Abuso::DimensioneRiscritta: testa[0] = 100000; memoria::Libera(p); break;
            case Abuso::DimensioneRiscrittaRialloca: testa[0] = 100000; memoria::Libera(memoria::Rialloca(p, 200000)); break;
            case Abuso::DueVolte: memoria::Libera(p); memoria::Libera(p); break;
            case Abuso::LiberaRiscritta: {
                // a free line's first word made to point at a line in use: that line must not be
                // handed out a second time
                void *libera = memoria::Alloca(dimensione);
                memoria::Libera(libera);
                *reinterpret_cast<void **>(static_cast<char *>(libera) - 8) = testa;
                memoria::Alloca(dimensione);
                memoria::Alloca(dimensione);
                break;
            }
            }
            _exit(0);
        }
        int stato = 0;
        for (int attese = 0; attese < 1000 && waitpid(figlio, &stato, WNOHANG) == 0; ++attese)
            QThread::msleep(20);
        if (kill(figlio, 0) == 0) {
            kill(figlio, SIGKILL);
            waitpid(figlio, nullptr, 0);
            QFAIL("the program hung instead of stopping");
        }
        QVERIFY2(!WIFEXITED(stato) || WEXITSTATUS(stato) != 0, "the misuse went unnoticed");
    }

    // The engine's page cache lives in the blocks while an archive is open with a large cache, and
    // gives them back when it closes (other sizes keep one block each); the archive is sound.
    void cacheDelMotore()
    {
        QTemporaryDir dir;
        const std::size_t prima = memoria::BlocchiMappati();
        std::size_t durante = 0;
        {
            Database db;
            db.apri(dir.filePath(QStringLiteral("a.mdb")), QStringLiteral("K72806314T"), true);
            QVERIFY(memoria::InUso());
            db.esegui(QStringLiteral("PRAGMA cache_size = -65536"), {}, Dialetto::SQLite);
            db.esegui(QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY, a TEXT, b TEXT)"), {}, Dialetto::SQLite);
            db.esegui(QStringLiteral("CREATE INDEX t_a ON t (a)"), {}, Dialetto::SQLite);
            db.esegui(QStringLiteral("BEGIN"), {}, Dialetto::SQLite);
            db.esegui(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 60000) "
                                     "INSERT INTO t (a, b) SELECT hex(randomblob(12)), printf('%0100d', i) FROM k"),
                      {}, Dialetto::SQLite);
            db.esegui(QStringLiteral("COMMIT"), {}, Dialetto::SQLite);
            durante = memoria::BlocchiMappati();
            QVERIFY2(durante >= prima + 6, qPrintable(QStringLiteral("%1 -> %2").arg(prima).arg(durante)));
            QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(),
                     QStringLiteral("ok"));
        }
        QVERIFY2(memoria::BlocchiMappati() + 5 <= durante,
                 qPrintable(QStringLiteral("%1 -> %2").arg(durante).arg(memoria::BlocchiMappati())));
        Database db;
        db.apri(dir.filePath(QStringLiteral("a.mdb")), QStringLiteral("K72806314T"), false);
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE length(b) = 100"), {}, Dialetto::SQLite).toInt(),
                 60000);
    }

    // The leak check of the address checker finds the C library's memory that the engine reaches
    // only through its lines (a file's buffers, a statement's strings) while an archive is open.
    void nessunaPerditaConArchivioAperto()
    {
#ifndef VEL_CONTROLLO_INDIRIZZI
        QSKIP("built without the address checker");
#else
        QTemporaryDir dir;
        Database db;
        db.apri(dir.filePath(QStringLiteral("a.mdb")), QStringLiteral("K72806314T"), true);
        db.esegui(QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY, a TEXT)"), {}, Dialetto::SQLite);
        db.esegui(QStringLiteral("INSERT INTO t (a) VALUES ('IK0AAA')"), {}, Dialetto::SQLite);
        QCOMPARE(__lsan_do_recoverable_leak_check(), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestMemoria)
#include "test_memoria.moc"
