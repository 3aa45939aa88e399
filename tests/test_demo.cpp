// Demo archives: the fictitious callsigns (distinct, plausible, enough for any count up to the
// stated maximum), the records' variety, and the creation of an archive file as one step.
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/Impostazioni.h"
#include "archive/Archivio.h"
#include "archive/Database.h"
#include "demo/DatiDemo.h"
#include "demo/GeneraDemo.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

namespace {

// A callsign as a number (digits and letters, at most six), for telling duplicates apart.
quint64 codice(const QString &call)
{
    quint64 c = 0;
    for (const QChar ch : call)
        c = c * 37 + (ch.isDigit() ? 1 + (ch.unicode() - u'0') : 11 + (ch.unicode() - u'A'));
    return c;
}

bool lettere(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// The shape of an Italian callsign of the area: I, or I and one letter, then the area's digit and
// two to four letters, six characters at most; San Marino: T7, a digit, two or three letters.
bool plausibile(const QString &call, const QString &area)
{
    if (call.size() > 6)
        return false;
    if (area == QLatin1String("T7"))
        return call.size() >= 5 && call.startsWith(QLatin1String("T7")) && call.at(2).isDigit() && lettere(call.mid(3));
    const QChar cifra = area.back();
    const qsizetype posizione = call.indexOf(cifra);
    return call.startsWith(u'I') && (posizione == 1 || posizione == 2) && lettere(call.left(posizione))
        && call.size() - posizione - 1 >= 2 && lettere(call.mid(posizione + 1));
}

int esegui(const QStringList &argomenti, const QString &ini, QString *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(VELMORIN_TOOL_PATH), QStringList{QStringLiteral("--impostazioni"), ini} + argomenti);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// Fails the run at once when the work under test does not end (the fault it guards against).
class Sentinella {
public:
    explicit Sentinella(int secondi)
        : m_thread([this, secondi] {
              for (int i = 0; i < secondi * 10 && !m_fine; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!m_fine)
                  qFatal("the demo generator did not end within %d s", secondi);
          })
    {
    }
    ~Sentinella()
    {
        m_fine = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_fine{false};
    std::thread m_thread;
};

} // namespace

class TestDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        static QTemporaryDir dir;
        impostazioni::usaFileIni(dir.filePath(QStringLiteral("velmorin.ini")));
    }

    // Two million records, towns drawn as the generator draws them: a callsign each, all different.
    void dueMilioniDiNominativi()
    {
        QVERIFY(MassimoRecordDemo() >= 2000000);
        NominativiDemo nominativi(20010501u);
        QCOMPARE(nominativi.disponibili(), MassimoRecordDemo());
        const auto &comuni = dati::comuni();
        std::vector<int> aree;
        for (const auto &c : comuni)
            aree.push_back(nominativi.area(c.prefissoCall));
        QVERIFY(std::find(aree.begin(), aree.end(), -1) == aree.end());
        std::mt19937 gen(1);
        std::vector<quint64> codici;
        codici.reserve(2000000);
        for (int i = 0; i < 2000000; ++i) {
            const size_t c = gen() % comuni.size();
            const QString call = nominativi.nuovo(aree[c], gen);
            if (!plausibile(call, QLatin1String(comuni[c].prefissoCall)))
                QFAIL(qPrintable(QStringLiteral("%1 for the area %2").arg(call, QLatin1String(comuni[c].prefissoCall))));
            codici.push_back(codice(call));
        }
        QCOMPARE(nominativi.disponibili(), MassimoRecordDemo() - 2000000);
        std::sort(codici.begin(), codici.end());
        QVERIFY(std::adjacent_find(codici.begin(), codici.end()) == codici.end());
    }

    // An area uses its usual prefixes first, goes on with the other prefixes of its digit, and
    // says when it has nothing left instead of looking for ever.
    void areaFinoInFondo_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QStringList>("consueti");
        QTest::newRow("Sicilia") << "IT9" << QStringList{"IT9"};
        QTest::newRow("Sardegna") << "IS0" << QStringList{"IS0"};
        QTest::newRow("San Marino") << "T7" << QStringList{"T7"};
        QTest::newRow("Lazio") << "I0" << QStringList{"I0", "IK0", "IZ0", "IW0"};
    }
    void areaFinoInFondo()
    {
        QFETCH(QString, area);
        QFETCH(QStringList, consueti);
        NominativiDemo nominativi(7);
        const int a = nominativi.area(area.toLatin1().constData());
        QVERIFY(a >= 0);
        std::mt19937 gen(7);
        std::vector<quint64> codici;
        QSet<QString> prefissi;
        for (;;) {
            const QString call = nominativi.nuovo(a, gen);
            if (call.isEmpty())
                break;
            QVERIFY2(plausibile(call, area), qPrintable(call));
            const QString prefisso = area == QLatin1String("T7") ? call.left(2) : call.left(call.indexOf(area.back()) + 1);
            if (codici.size() < 3000)
                QVERIFY2(consueti.contains(prefisso), qPrintable(call));
            prefissi.insert(prefisso);
            codici.push_back(codice(call));
        }
        QVERIFY(nominativi.esaurita(a));
        QVERIFY(nominativi.nuovo(a, gen).isEmpty());
        QVERIFY(codici.size() >= 18252);
        std::sort(codici.begin(), codici.end());
        QVERIFY(std::adjacent_find(codici.begin(), codici.end()) == codici.end());
        if (area != QLatin1String("T7"))
            QVERIFY(prefissi.size() > consueti.size());   // it spilled over
    }

    // An archive already holding every callsign an island area usually gets: new demo records
    // for its towns spill over to the area's other prefixes (this used to loop for ever).
    void areaGiaPiena()
    {
        Sentinella sentinella(120);
        QTemporaryDir dir;
        Database db;
        CreaArchivio(dir.filePath(QStringLiteral("a.mdb")), QStringLiteral("k"));
        db.apri(dir.filePath(QStringLiteral("a.mdb")), QStringLiteral("k"));
        {
            Transazione t(db);
            Statement st = db.prepara(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES (?)"));
            for (const char *prefisso : {"IT9", "IS0", "IV3"}) {
                for (int n = 0; n < 26 * 26 + 26 * 26 * 26; ++n) {
                    QString call = QString::fromLatin1(prefisso);
                    for (int k = n < 676 ? n : n - 676, i = 0; i < (n < 676 ? 2 : 3); ++i, k /= 26)
                        call.insert(3, QChar(u'A' + k % 26));
                    st.azzera();
                    st.lega({call});
                    st.passo();
                }
            }
            t.conferma();
        }
        const int prima = db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt();
        QCOMPARE(prima, 3 * 18252);
        InserisciRecordDemo(db, 3000);
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), prima + 3000);
        const QVariantList isole = {QStringLiteral("PALERMO"), QStringLiteral("CAGLIARI"), QStringLiteral("TRIESTE")};
        auto rs = db.apriRecordset(QStringLiteral("SELECT NOMINATIVO, CITTA FROM VELMORIN WHERE COGNOME IS NOT NULL "
                                                  "AND CITTA IN (?, ?, ?)"),
                                   isole);
        int visti = 0;
        for (; !rs->eof(); rs->moveNext(), ++visti) {
            const QString call = rs->text(0);
            const QString citta = rs->text(1);
            const QString area = citta == QLatin1String("PALERMO") ? QStringLiteral("IT9")
                : citta == QLatin1String("CAGLIARI")               ? QStringLiteral("IS0")
                                                                    : QStringLiteral("IV3");
            QVERIFY2(plausibile(call, area), qPrintable(call));
            QVERIFY2(!call.startsWith(area), qPrintable(call));
        }
        QVERIFY(visti > 0);
    }

    // A count that cannot have a callsign each is refused before anything is written.
    void troppiRecord()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("a.mdb"));
        CreaArchivio(percorso, QStringLiteral("k"));
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        QVERIFY_THROWS_EXCEPTION(DbError, InserisciRecordDemo(db, static_cast<int>(MassimoRecordDemo() + 1)));
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 0);
        db.chiudi();

        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        const QString nuovo = dir.filePath(QStringLiteral("b.mdb"));
        for (const qint64 n : {MassimoRecordDemo() + 1, qint64(100000000)}) {
            QString err;
            QCOMPARE(esegui({QStringLiteral("crea-archivio"), nuovo, QStringLiteral("--demo"), QString::number(n)}, ini, &err), 2);
            QVERIFY2(err.contains(QString::number(MassimoRecordDemo())), qPrintable(err));
            QVERIFY(!QFileInfo::exists(nuovo));
            QVERIFY(!QFileInfo::exists(nuovo + QStringLiteral(".part")));
        }
    }

    // What the lists and windows look for is in a demo archive.
    void varieta()
    {
        test::ArchivioProva a(6000);
        Database &db = dbArchivio();
        auto conta = [&](const QString &where, const QVariantList &par = {}) {
            return db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE ") + where, par, Dialetto::SQLite).toInt();
        };
        QCOMPARE(conta(QStringLiteral("1")), 6000);
        QCOMPARE(conta(QStringLiteral("length(NOMINATIVO) > 6")), 0);
        for (const char *stato : {"DECED.", "SCAD.", "REVOC.", "SOSP."})
            QVERIFY2(conta(QStringLiteral("PRECEDENTE = ?"), {QString::fromLatin1(stato)}) > 0, stato);
        QVERIFY(conta(QStringLiteral("PRECEDENTE LIKE 'IW_%'")) > 0);
        QVERIFY(conta(QStringLiteral("BBS LIKE 'I_%'")) > 0);
        QVERIFY(conta(QStringLiteral("EMAIL LIKE '%@%'")) > 0);
        QVERIFY(conta(QStringLiteral("INDIRIZZO LIKE 'C.P. %'")) > 0);
        QVERIFY(conta(QStringLiteral("COGNOME LIKE '%''%'")) > 0);
        QVERIFY(conta(QStringLiteral("NOME IN (SELECT Nome FROM TNomiPropriFemminili)")) > 0);
        for (const char *colonna : {"INDIRIZZO", "PRECEDENTE", "TEL", "QRA", "BBS", "EMAIL"}) {
            QVERIFY2(conta(QLatin1String(colonna) + QStringLiteral(" IS NULL")) > 0, colonna);
            QVERIFY2(conta(QLatin1String(colonna) + QStringLiteral(" = ''")) > 0, colonna);
        }
        QVERIFY(conta(QStringLiteral("NOMINATIVO LIKE 'T7%' AND CITTA = 'SAN MARINO'")) > 0);
        // the locator is the town's, give or take a tenth of a degree
        QVERIFY(conta(QStringLiteral("CITTA = 'MILANO' AND length(QRA) = 6")) > 0);
        QCOMPARE(conta(QStringLiteral("CITTA = 'MILANO' AND length(QRA) = 6 AND QRA NOT LIKE 'JN45%'")), 0);
        QCOMPARE(conta(QStringLiteral("CITTA = 'PALERMO' AND length(QRA) = 6 AND QRA NOT LIKE 'JM68%'")), 0);
    }

    // The archive file appears only when complete.
    void creazioneNonRiuscita()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("a.mdb"));
        QVERIFY_THROWS_EXCEPTION(DbError, CreaArchivio(percorso, QStringLiteral("k"), [](Database &) {
            throw DbError(13, QStringLiteral("disco pieno"));
        }));
        QVERIFY(!QFileInfo::exists(percorso));
        QVERIFY(!QFileInfo::exists(percorso + QStringLiteral(".part")));
        // an existing file is never touched
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mio");
        f.close();
        QVERIFY_THROWS_EXCEPTION(DbError, CreaArchivio(percorso, QStringLiteral("k")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mio"));
    }

    // crea-archivio killed part-way leaves no archive; the next run replaces its leftover.
    void creazioneUccisa()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        const QString percorso = dir.filePath(QStringLiteral("velmorin_cfr.mdb"));
        const QString parziale = percorso + QStringLiteral(".part");
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), {QStringLiteral("--impostazioni"), ini, QStringLiteral("crea-archivio"),
                                                     percorso, QStringLiteral("--demo"), QStringLiteral("2000000")});
        QVERIFY(p.waitForStarted());
        // until the file being built has its schema, and a little into the records
        QElapsedTimer t;
        t.start();
        while (QFileInfo(parziale).size() == 0 && QFileInfo(percorso).size() == 0 && t.elapsed() < 60000)
            QThread::msleep(20);
        QThread::msleep(300);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();   // SIGKILL
        QVERIFY(p.waitForFinished());
        QVERIFY(!QFileInfo::exists(percorso));
        QVERIFY(QFileInfo::exists(parziale));

        QString err;
        QCOMPARE(esegui({QStringLiteral("crea-archivio"), percorso, QStringLiteral("--demo"), QStringLiteral("50")}, ini, &err), 0);
        QVERIFY(!QFileInfo::exists(parziale));
        QVERIFY(!QFileInfo::exists(parziale + QStringLiteral("-journal")));
        Database db;
        db.apri(percorso, impostazioni::passwordArchivio());
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 50);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM PROVINCE")).toInt() > 100);
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
