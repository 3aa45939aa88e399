// The archive's page cryptography and file layer: the same bytes as OpenSSL's own functions, files
// the library's shell reads and writes, gathered writes that leave a killed writer recoverable.
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/CifraturaPagine.h"
#include "archive/Database.h"
#include "archive/ScrittureRaggruppate.h"
#include "support/Supporto.h"

#include <sqlcipher/sqlite3.h>

using namespace vel;

namespace {

const QString Chiave = QStringLiteral("K72806314T");

QByteArray casuali(int n, quint32 seme)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        seme = seme * 1103515245u + 12345u;
        b[i] = char(seme >> 16);
    }
    return b;
}

const unsigned char *u(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }

// The library's shell on an archive: its output, or a null string when it is not installed.
QString shell(const QString &archivio, const QString &sql)
{
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (programma.isEmpty())
        return {};
    QProcess p;
    p.start(programma, {QStringLiteral("-batch"), archivio});
    p.write(QStringLiteral("PRAGMA key = '%1';\n%2\n").arg(Chiave, sql).toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

void creaTabella(Database &db, int righe)
{
    db.eseguiScript(QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY, a TEXT, b TEXT); CREATE INDEX t_a ON t (a);"));
    db.iniziaTransazione();
    for (int i = 1; i <= righe; ++i)
        db.esegui(QStringLiteral("INSERT INTO t (n, a, b) VALUES (?, ?, ?)"),
                  {i, QString::fromLatin1(casuali(12, i).toHex()), QString(200, QLatin1Char('x'))}, Dialetto::SQLite);
    db.confermaTransazione();
}

// Our version of a system call of the unix layer in place of the system's (under both names the
// layer may use), or the system's back; the system's are read once, before any of ours.
template <typename Chiamata>
void sostituisci(const char *nome, const char *nome64, Chiamata nostra, Chiamata nostra64, Chiamata &originale,
                 Chiamata &originale64, bool attiva)
{
    sqlite3_vfs *os = sqlite3_vfs_find("unix");
    if (!originale && !originale64) {
        originale = reinterpret_cast<Chiamata>(os->xGetSystemCall(os, nome));
        originale64 = reinterpret_cast<Chiamata>(os->xGetSystemCall(os, nome64));
    }
    os->xSetSystemCall(os, nome, attiva ? reinterpret_cast<sqlite3_syscall_ptr>(nostra) : nullptr);
    os->xSetSystemCall(os, nome64, attiva ? reinterpret_cast<sqlite3_syscall_ptr>(nostra64) : nullptr);
}

// The system's writes under the archive, counted; the process kills itself before the given one,
// or finds the disk full from the given one on.
using Pwrite = ssize_t (*)(int, const void *, size_t, off_t);
Pwrite g_pwrite = nullptr, g_pwrite64 = nullptr;
long g_scritture = 0, g_uccidiA = -1, g_pienoDa = -1;
bool contaScrittura()
{
    if (++g_scritture == g_uccidiA)
        raise(SIGKILL);
    if (g_pienoDa > 0 && g_scritture >= g_pienoDa) {
        errno = ENOSPC;
        return false;
    }
    return true;
}
ssize_t pwriteContata(int fd, const void *b, size_t n, off_t o) { return contaScrittura() ? g_pwrite(fd, b, n, o) : -1; }
ssize_t pwrite64Contata(int fd, const void *b, size_t n, off_t o) { return contaScrittura() ? g_pwrite64(fd, b, n, o) : -1; }
void contaScritture(bool conta)
{
    sostituisci("pwrite", "pwrite64", pwriteContata, pwrite64Contata, g_pwrite, g_pwrite64, conta);
    g_scritture = 0;
}

// The system's reads under the archive, counted.
using Pread = ssize_t (*)(int, void *, size_t, off_t);
Pread g_pread = nullptr, g_pread64 = nullptr;
long g_letture = 0;
ssize_t preadContata(int fd, void *b, size_t n, off_t o) { ++g_letture; return g_pread(fd, b, n, o); }
ssize_t pread64Contata(int fd, void *b, size_t n, off_t o) { ++g_letture; return g_pread64(fd, b, n, o); }
void contaLetture(bool conta)
{
    sostituisci("pread", "pread64", preadContata, pread64Contata, g_pread, g_pread64, conta);
    g_letture = 0;
}

// Changes every row of a copy of the model in one transaction (with a small page cache it spills
// to the file before the commit).
void scrivi(const QString &percorso, int pagine, const QString &pragma = {})
{
    Database db;
    db.apri(percorso, Chiave);
    db.esegui(QStringLiteral("PRAGMA cache_size = %1").arg(pagine), {}, Dialetto::SQLite);
    if (!pragma.isEmpty())
        db.eseguiScript(pragma);
    db.iniziaTransazione();
    db.esegui(QStringLiteral("UPDATE t SET a = upper(a), b = 'nuovo'"), {}, Dialetto::SQLite);
    db.esegui(QStringLiteral("DELETE FROM t WHERE n % 3 = 0"), {}, Dialetto::SQLite);
    db.confermaTransazione();
}

// The model archive of the writer's runs in dir, and the system writes of one whole run on a copy
// of it (to spread kills or failures over them).
long modelloEScritture(const QTemporaryDir &dir, int pagine, const QString &pragma = {})
{
    const QString modello = dir.filePath(QStringLiteral("modello.mdb"));
    {
        Database db;
        db.apri(modello, Chiave, true);
        creaTabella(db, 9000);
    }
    const QString intero = dir.filePath(QStringLiteral("intero.mdb"));
    QFile::copy(modello, intero);
    contaScritture(true);
    scrivi(intero, pagine, pragma);
    const long scritture = g_scritture;
    contaScritture(false);
    return scritture;
}

} // namespace

class TestCifratura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(cifratura::Installa()); }

    void derivazioneComeOpenSsl_data()
    {
        QTest::addColumn<int>("lunghezzaPassword");
        QTest::addColumn<int>("lunghezzaSale");
        QTest::addColumn<int>("iterazioni");
        QTest::addColumn<int>("lunghezzaChiave");
        QTest::newRow("archivio") << 10 << 16 << 64000 << 32;
        QTest::newRow("chiave hmac") << 32 << 16 << 2 << 32;
        QTest::newRow("una iterazione") << 5 << 16 << 1 << 20;
        QTest::newRow("password vuota") << 0 << 16 << 3 << 32;
        QTest::newRow("password di un blocco") << 64 << 8 << 5 << 32;
        QTest::newRow("password oltre il blocco") << 65 << 8 << 5 << 32;
        QTest::newRow("password lunga") << 300 << 16 << 7 << 64;
        QTest::newRow("sale vuoto") << 10 << 0 << 4 << 41;
    }
    void derivazioneComeOpenSsl()
    {
        QFETCH(int, lunghezzaPassword);
        QFETCH(int, lunghezzaSale);
        QFETCH(int, iterazioni);
        QFETCH(int, lunghezzaChiave);
        const QByteArray password = casuali(lunghezzaPassword, 1), sale = casuali(lunghezzaSale, 2);
        QByteArray attesa(lunghezzaChiave, 0), nostra(lunghezzaChiave, 0);
        QVERIFY(PKCS5_PBKDF2_HMAC_SHA1(password.constData(), lunghezzaPassword, u(sale), lunghezzaSale, iterazioni,
                                       lunghezzaChiave, reinterpret_cast<unsigned char *>(attesa.data())) == 1);
        cifratura::Pbkdf2HmacSha1(u(password), lunghezzaPassword, u(sale), lunghezzaSale, iterazioni, lunghezzaChiave,
                                  reinterpret_cast<unsigned char *>(nostra.data()));
        QCOMPARE(nostra.toHex(), attesa.toHex());
    }

    // Page HMACs of several keys in turn (the kept states must follow the key) and of every length.
    void hmacComeOpenSsl()
    {
        for (int lunghezzaChiave : {0, 1, 20, 32, 63, 64, 65, 200}) {
            for (int lunghezza : {0, 1, 55, 56, 64, 1008, 1024, 4096}) {
                const QByteArray chiave = casuali(lunghezzaChiave, lunghezzaChiave + 7);
                const QByteArray dati = casuali(lunghezza, lunghezza + 3), numero = casuali(4, 9);
                unsigned char attesa[20], nostra[20];
                unsigned int n = 0;
                const QByteArray tutto = dati + numero;
                QVERIFY(HMAC(EVP_sha1(), chiave.constData(), lunghezzaChiave, u(tutto), size_t(tutto.size()), attesa, &n));
                cifratura::HmacSha1(u(chiave), lunghezzaChiave, u(dati), lunghezza, u(numero), 4, nostra);
                QVERIFY2(std::memcmp(attesa, nostra, 20) == 0,
                         qPrintable(QStringLiteral("chiave %1, dati %2").arg(lunghezzaChiave).arg(lunghezza)));
            }
        }
    }

    // Bytes drawn are never drawn again, by this process or by a child forked after the draw.
    void casualiMaiRipetuti()
    {
        QSet<QByteArray> visti;
        for (int i = 0; i < 2000; ++i) {
            QByteArray iv(16, 0);
            QVERIFY(cifratura::Casuali(reinterpret_cast<unsigned char *>(iv.data()), 16));
            QVERIFY(!visti.contains(iv));
            visti.insert(iv);
        }
        int tubo[2];
        QVERIFY(pipe(tubo) == 0);
        const pid_t figlio = fork();
        if (figlio == 0) {
            unsigned char iv[16];
            const bool ok = cifratura::Casuali(iv, sizeof iv);
            (void)!write(tubo[1], iv, ok ? sizeof iv : 0);
            _exit(0);
        }
        close(tubo[1]);
        QByteArray delFiglio(16, 0), delPadre(16, 0);
        QCOMPARE(read(tubo[0], delFiglio.data(), 16), ssize_t(16));
        close(tubo[0]);
        waitpid(figlio, nullptr, 0);
        QVERIFY(cifratura::Casuali(reinterpret_cast<unsigned char *>(delPadre.data()), 16));
        QVERIFY(delFiglio != delPadre);
        QVERIFY(!visti.contains(delFiglio));
    }

    // A child forked while another thread is drawing bytes draws its own without waiting forever.
    void casualiDopoUnForkInMezzo()
    {
        QVERIFY(test::FigliDuranteUnThread(
            50,
            [] {
                unsigned char iv[16];
                cifratura::Casuali(iv, sizeof iv);
            },
            [] {
                unsigned char iv[16];
                return cifratura::Casuali(iv, sizeof iv) ? 0 : 1;
            }));
    }

    // What the program writes the library's shell reads, and back; a wrong key is refused by both.
    void archiviLettiDallaLibreria()
    {
        QTemporaryDir dir;
        const QString nostro = dir.filePath(QStringLiteral("nostro.mdb"));
        {
            Database db;
            db.apri(nostro, Chiave, true);
            creaTabella(db, 3000);
            db.esegui(QStringLiteral("UPDATE t SET b = 'cambiato' WHERE n % 7 = 0"), {}, Dialetto::SQLite);
        }
        const QString esito = shell(nostro, QStringLiteral("PRAGMA integrity_check; SELECT count(*), sum(b = 'cambiato') FROM t;"));
        if (esito.isNull())
            QSKIP("the sqlcipher shell is not installed");
        QCOMPARE(esito, QStringLiteral("ok\n3000|428"));

        const QString loro = dir.filePath(QStringLiteral("loro.mdb"));
        QCOMPARE(shell(loro, QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY, a TEXT);"
                                            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
                                            "INSERT INTO t SELECT i, hex(randomblob(20)) FROM k;")),
                 QString());
        Database db;
        db.apri(loro, Chiave);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
        QCOMPARE(db.valore(QStringLiteral("SELECT count(DISTINCT a) FROM t"), {}, Dialetto::SQLite).toInt(), 5000);
        db.esegui(QStringLiteral("DELETE FROM t WHERE n > 100"), {}, Dialetto::SQLite);
        db.chiudi();
        QCOMPARE(shell(loro, QStringLiteral("PRAGMA integrity_check; SELECT count(*) FROM t;")), QStringLiteral("ok\n100"));

        Database sbagliata;
        QVERIFY_THROWS_EXCEPTION(DbError, sbagliata.apri(loro, QStringLiteral("altra")));
    }

    // A large transaction: the journal's records reach the system a buffer at a time; a rollback
    // reads them back; the archive is whole after either end.
    void giornaleRaggruppato()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("a.mdb"));
        Database db;
        db.apri(percorso, Chiave, true);
        creaTabella(db, 4000);
        db.esegui(QStringLiteral("PRAGMA cache_size = 50"), {}, Dialetto::SQLite);   // spills to the file mid-transaction
        db.iniziaTransazione();
        db.esegui(QStringLiteral("UPDATE t SET a = a || 'z', b = 'y'"), {}, Dialetto::SQLite);
        db.annullaTransazione();
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b = 'y'"), {}, Dialetto::SQLite).toInt(), 0);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
        db.esegui(QStringLiteral("PRAGMA cache_size = -32768"), {}, Dialetto::SQLite);
        const auto prima = scritture::LeggiContatori();
        db.iniziaTransazione();
        db.esegui(QStringLiteral("UPDATE t SET b = 'y' WHERE n % 2 = 0"), {}, Dialetto::SQLite);
        db.confermaTransazione();
        const auto dopo = scritture::LeggiContatori();
        const qint64 richieste = dopo.scrittureRichieste - prima.scrittureRichieste;
        const qint64 fatte = dopo.scrittureGiornale - prima.scrittureGiornale;
        QVERIFY2(richieste > 1000 && fatte * 20 < richieste, qPrintable(QStringLiteral("%1 / %2").arg(fatte).arg(richieste)));
        db.chiudi();
        db.apri(percorso, Chiave);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b = 'y'"), {}, Dialetto::SQLite).toInt(), 2000);
    }

    // With a map asked for, pages are read from it, through writes that grow the file, a rollback
    // and a truncation; without, from the file again.
    void letturaDallaMappa()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("a.mdb"));
        Database db;
        db.apri(percorso, Chiave, true);
        creaTabella(db, 3000);
        db.chiudi();
        db.apri(percorso, Chiave);
        db.esegui(QStringLiteral("PRAGMA mmap_size = 268435456"), {}, Dialetto::SQLite);
        db.esegui(QStringLiteral("PRAGMA cache_size = 20"), {}, Dialetto::SQLite);   // every page read again
        contaLetture(true);
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'x%'"), {}, Dialetto::SQLite).toInt(), 3000);
        const long dallaMappa = g_letture;
        db.iniziaTransazione();
        db.esegui(QStringLiteral("INSERT INTO t (a, b) SELECT a || 'n', b FROM t"), {}, Dialetto::SQLite);
        db.annullaTransazione();
        db.iniziaTransazione();
        db.esegui(QStringLiteral("INSERT INTO t (a, b) SELECT a || 'n', 'copia' FROM t WHERE n <= 1000"), {}, Dialetto::SQLite);
        db.confermaTransazione();
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b = 'copia'"), {}, Dialetto::SQLite).toInt(), 1000);
        db.esegui(QStringLiteral("DELETE FROM t WHERE n > 500"), {}, Dialetto::SQLite);
        db.eseguiScript(QStringLiteral("VACUUM"));
        QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t"), {}, Dialetto::SQLite).toInt(), 500);
        db.esegui(QStringLiteral("PRAGMA mmap_size = 0"), {}, Dialetto::SQLite);
        g_letture = 0;
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'x%'"), {}, Dialetto::SQLite).toInt(), 500);
        const long dalFile = g_letture;
        contaLetture(false);
        QVERIFY2(dallaMappa < 5 && dalFile > 20, qPrintable(QStringLiteral("%1 %2").arg(dallaMappa).arg(dalFile)));
    }

    // Two connections of the process on one archive: each sees what the other committed, and a
    // reader never finds the writer's gathered bytes missing.
    void dueConnessioni()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("a.mdb"));
        Database a, b;
        a.apri(percorso, Chiave, true);
        creaTabella(a, 500);
        b.apri(percorso, Chiave);
        for (int giro = 0; giro < 5; ++giro) {
            a.iniziaTransazione();
            a.esegui(QStringLiteral("INSERT INTO t (a, b) SELECT a || ?, b FROM t WHERE n <= 300"), {giro}, Dialetto::SQLite);
            a.confermaTransazione();
            QCOMPARE(b.valore(QStringLiteral("SELECT count(*) FROM t"), {}, Dialetto::SQLite).toInt(), 500 + 300 * (giro + 1));
            b.esegui(QStringLiteral("UPDATE t SET b = ? WHERE n = 1"), {giro}, Dialetto::SQLite);
            QCOMPARE(a.valore(QStringLiteral("SELECT b FROM t WHERE n = 1"), {}, Dialetto::SQLite).toInt(), giro);
        }
        QCOMPARE(b.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
    }

    // A writer killed before any of its system writes, in a large transaction or in its commit:
    // the next opening rolls it back, or finds it whole; never a damaged archive.
    void uccisoDuranteLaScrittura_data()
    {
        QTest::addColumn<int>("pagine");
        QTest::addColumn<int>("punti");   // kills spread over the run
        QTest::newRow("tutto al commit") << 20000 << 40;
        QTest::newRow("pagine scritte prima del commit") << 200 << 12;
    }
    void uccisoDuranteLaScrittura()
    {
        QFETCH(int, pagine);
        QFETCH(int, punti);
        QTemporaryDir dir;
        const QString modello = dir.filePath(QStringLiteral("modello.mdb"));
        const QString intero = dir.filePath(QStringLiteral("intero.mdb"));
        const long scritture = modelloEScritture(dir, pagine);
        QVERIFY(scritture > 20);
        {
            Database db;
            db.apri(intero, Chiave);
            QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b = 'nuovo'"), {}, Dialetto::SQLite).toInt(), 6000);
        }
        int ritornati = 0, interi = 0;
        for (int parte = 0; parte <= punti; ++parte) {
            const long uccidiA = 1 + (scritture - 1) * parte / punti;
            const QString percorso = dir.filePath(QStringLiteral("a%1.mdb").arg(parte));
            QVERIFY(QFile::copy(modello, percorso));
            const pid_t figlio = fork();
            if (figlio == 0) {
                contaScritture(true);
                g_uccidiA = uccidiA;
                try {
                    scrivi(percorso, pagine);
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            int stato = 0;
            waitpid(figlio, &stato, 0);
            QVERIFY(WIFSIGNALED(stato));
            Database db;
            db.apri(percorso, Chiave);
            QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
            const int righe = db.valore(QStringLiteral("SELECT count(*) FROM t"), {}, Dialetto::SQLite).toInt();
            const int nuove = db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b = 'nuovo'"), {}, Dialetto::SQLite).toInt();
            if (righe == 9000 && nuove == 0)
                ++ritornati;
            else if (righe == 6000 && nuove == 6000)
                ++interi;
            else
                QFAIL(qPrintable(QStringLiteral("killed at write %1 of %2: %3 rows, %4 new").arg(uccidiA).arg(scritture).arg(righe).arg(nuove)));
        }
        qInfo() << scritture << "writes; rolled back" << ritornati << "committed" << interi;
    }

    // The disk full from any of the writer's system writes on: the transaction either fails and
    // the archive is found as it was, or succeeds and is found whole; whatever the journal and
    // sync settings (a file closed or deleted while bytes are still gathered must not lose them).
    void discoPieno_data()
    {
        QTest::addColumn<int>("pagine");
        QTest::addColumn<QString>("pragma");
        QTest::newRow("delete") << 200 << QString();
        QTest::newRow("delete, synchronous off, al commit") << 20000 << QStringLiteral("PRAGMA synchronous = OFF");
        QTest::newRow("persist, synchronous off") << 200 << QStringLiteral("PRAGMA journal_mode = PERSIST; PRAGMA synchronous = OFF");
    }
    void discoPieno()
    {
        QFETCH(int, pagine);
        QFETCH(QString, pragma);
        QTemporaryDir dir;
        const QString modello = dir.filePath(QStringLiteral("modello.mdb"));
        const long scritture = modelloEScritture(dir, pagine, pragma);
        const int punti = 20;
        for (int parte = 0; parte <= punti; ++parte) {
            const long pienoDa = 1 + (scritture - 1) * parte / punti;
            const QString percorso = dir.filePath(QStringLiteral("a%1.mdb").arg(parte));
            QVERIFY(QFile::copy(modello, percorso));
            contaScritture(true);
            g_pienoDa = pienoDa;
            bool riuscita = true;
            try {
                scrivi(percorso, pagine, pragma);
            } catch (const DbError &) {
                riuscita = false;
            }
            g_pienoDa = -1;
            contaScritture(false);
            Database db;
            db.apri(percorso, Chiave);
            QCOMPARE(db.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
            const int righe = db.valore(QStringLiteral("SELECT count(*) FROM t"), {}, Dialetto::SQLite).toInt();
            const int nuove = db.valore(QStringLiteral("SELECT count(*) FROM t WHERE b = 'nuovo'"), {}, Dialetto::SQLite).toInt();
            const bool vecchio = righe == 9000 && nuove == 0, nuovo = righe == 6000 && nuove == 6000;
            QVERIFY2(riuscita ? nuovo : (vecchio || nuovo),
                     qPrintable(QStringLiteral("full from write %1 of %2 (%3): %4 rows, %5 new")
                                    .arg(pienoDa).arg(scritture).arg(riuscita ? "succeeded" : "failed").arg(righe).arg(nuove)));
        }
    }

    // A connection's gathered bytes that the system refuses when another connection's operation
    // writes them (the disk full) are not lost: neither a page of the database (here the last one
    // appended, written out of a small cache) nor a journal record (the first of the transaction)
    // that a rollback needs once pages were written over.
    void scritturaRifiutataPerUnAltro_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<bool>("conferma");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("pagina del database") << QStringLiteral("INSERT INTO t (a, b) VALUES ('lungo', zeroblob(200000))")
                                             << QString() << true << QStringLiteral("4001 1000000");
        QTest::newRow("record del giornale") << QStringLiteral("UPDATE t SET b = 'y' WHERE n = 1")
                                             << QStringLiteral("UPDATE t SET a = a || 'z', b = 'y'") << false
                                             << QStringLiteral("4000 800000");
    }
    void scritturaRifiutataPerUnAltro()
    {
        QFETCH(QString, prima);
        QFETCH(QString, dopo);
        QFETCH(bool, conferma);
        QFETCH(QString, attesa);
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("a.mdb"));
        Database a, b;
        a.apri(percorso, Chiave, true);
        creaTabella(a, 4000);
        b.apri(percorso, Chiave);
        a.esegui(QStringLiteral("PRAGMA cache_size = 10"), {}, Dialetto::SQLite);   // pages written before the commit
        a.iniziaTransazione();
        a.esegui(prima, {}, Dialetto::SQLite);
        // the other connection's read writes the gathered bytes first, and the disk is full
        contaScritture(true);
        g_pienoDa = 1;
        QVERIFY_THROWS_EXCEPTION(DbError, b.valore(QStringLiteral("SELECT count(*) FROM t"), {}, Dialetto::SQLite));
        const long rifiutate = g_scritture;
        g_pienoDa = -1;
        contaScritture(false);
        QVERIFY(rifiutate > 0);   // there were gathered bytes, refused
        if (!dopo.isEmpty())
            a.esegui(dopo, {}, Dialetto::SQLite);
        if (conferma)
            a.confermaTransazione();
        else
            a.annullaTransazione();
        a.chiudi();
        b.chiudi();
        a.apri(percorso, Chiave);
        QCOMPARE(a.valore(QStringLiteral("PRAGMA integrity_check"), {}, Dialetto::SQLite).toString(), QStringLiteral("ok"));
        QCOMPARE(a.valore(QStringLiteral("SELECT count(*) || ' ' || sum(length(b)) FROM t"), {}, Dialetto::SQLite).toString(), attesa);
    }
};

QTEST_GUILESS_MAIN(TestCifratura)
#include "test_cifratura.moc"
