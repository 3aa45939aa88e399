// Compaction: the copy / check / rename flow, its failure path, and what a run killed at any
// step leaves for the next start.
#include <QtTest>
#include <csignal>
#include <sqlcipher/sqlite3.h>

#include "platform/Impostazioni.h"
#include "archive/Archivio.h"
#include "archive/Database.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

namespace {
QString impronta()
{
    // the archive's content, independent of its pages
    return dbArchivio()
        .valore(QStringLiteral("SELECT group_concat(NOMINATIVO || '|' || ifnull(COGNOME,'') || '|' || ifnull(EMAIL,'?'), ';') "
                               "FROM (SELECT * FROM VELMORIN ORDER BY NOMINATIVO)"))
        .toString();
}

// ---- a compaction killed part-way, in a child process -------------------------------------------
// The test runs itself with this variable set to the step to die at: the child opens the archive
// in the folder given as its argument, compacts it and dies with SIGKILL at that step.
const char *const VariabileMorte = "VELMORIN_PROVA_MUORI_AL_PASSO";
const QString MortoDuranteLaCopia = QStringLiteral("durante la copia");

const QMap<QString, PassoCompattazione> &passiPerNome()
{
    static const QMap<QString, PassoCompattazione> p = {
        {QStringLiteral("ArchivioChiuso"), PassoCompattazione::ArchivioChiuso},
        {QStringLiteral("TemporaneoEliminato"), PassoCompattazione::TemporaneoEliminato},
        {QStringLiteral("CopiaScritta"), PassoCompattazione::CopiaScritta},
        {QStringLiteral("CopiaVerificata"), PassoCompattazione::CopiaVerificata},
        {QStringLiteral("CopiaAlPosto"), PassoCompattazione::CopiaAlPosto},
        {QStringLiteral("CopiaScartata"), PassoCompattazione::CopiaScartata},
    };
    return p;
}

// Kills the process a little way into the work of any connection opened once armed: the copy.
bool g_armato = false;
int g_passi = 0;
int uccidiPrestoOTardi(void *)
{
    if (g_armato && ++g_passi == 40)
        raise(SIGKILL);
    return 0;
}
int installaUccisore(sqlite3 *db, char **, const void *)
{
    sqlite3_progress_handler(db, 50, uccidiPrestoOTardi, nullptr);
    return SQLITE_OK;
}

int figlioCheMuore(const QString &passo, const QString &cartella)
{
    impostazioni::usaFileIni(QDir(cartella).filePath(QStringLiteral("velmorin.ini")));
    ImpostaPercorsi(cartella);
    ApriArchivio();
    test::RegistroMessaggi msg;   // OK to the question
    if (passo == MortoDuranteLaCopia) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(installaUccisore));
        passoCompattazione = [](PassoCompattazione p) { g_armato = g_armato || p == PassoCompattazione::TemporaneoEliminato; };
    } else {
        const PassoCompattazione morte = passiPerNome().value(passo);
        if (morte == PassoCompattazione::CopiaScartata)
            dopoEsportazioneCompattazione = [](const QString &) { throw DbError(13, QStringLiteral("disco pieno")); };
        passoCompattazione = [morte](PassoCompattazione p) {
            if (p == morte)
                raise(SIGKILL);
        };
    }
    CompattaDatabase();
    return 3;   // still alive: the step never came
}
} // namespace

class TestCompattazione : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        dopoEsportazioneCompattazione = nullptr;
        passoCompattazione = nullptr;
    }

    void annullata()
    {
        test::ArchivioProva a(20);
        test::RegistroMessaggi msg;
        msg.accoda(vbCancel);
        QVERIFY(!CompattaDatabase());
        QCOMPARE(msg.messaggi.size(), 1);
        QCOMPARE(msg.messaggi[0].pulsanti, int(vbOKCancel));
        QCOMPARE(msg.messaggi[0].icona, int(NessunaIcona));
        QVERIFY(msg.messaggi[0].testo.startsWith(QStringLiteral("Attenzione questa funzione richiede \r")));
        QVERIFY(dbArchivio().aperto());   // nothing happened
    }

    void riuscita_data()
    {
        QTest::addColumn<bool>("temporaneoRimasto");
        QTest::newRow("normale") << false;
        QTest::newRow("veltmp.mdb rimasto da prima") << true;
    }
    void riuscita()
    {
        QFETCH(bool, temporaneoRimasto);
        test::ArchivioProva a(300);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE rowid % 2 = 0"));
        const QString prima = impronta();
        const qint64 dimensionePrima = QFileInfo(a.percorso()).size();
        if (temporaneoRimasto) {
            QFile f(a.cartella() + NomeDatabaseTmp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("rimasuglio");
        }
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QCOMPARE(msg.messaggi.size(), 1);     // only the question
        QVERIFY(!rs->isOpen());               // every hold on the archive was let go
        QVERIFY(!dbArchivio().aperto());
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabaseTmp));
        QVERIFY(QFileInfo(a.percorso()).size() < dimensionePrima);
        ApriArchivio();                       // opens with the same key
        QCOMPARE(impronta(), prima);
        QCOMPARE(dbArchivio().valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
    }

    // An archive outside the program folder (the user's data folder, or --archivio) is compacted
    // where it is, its copy beside it; the program folder is not touched.
    void archivioFuoriDallaCartellaDelProgramma()
    {
        test::ArchivioProva a(300);
        dbArchivio().chiudi();
        const QString dati = a.cartella() + QStringLiteral("dati/");
        QVERIFY(QDir().mkpath(dati));
        QVERIFY(QFile::rename(a.percorso(), dati + NomeDatabase));
        PercorsoDatabase = dati + NomeDatabase;
        ApriArchivio();
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE rowid % 2 = 0"));
        const QString prima = impronta();
        const qint64 dimensionePrima = QFileInfo(PercorsoDatabase).size();
        QString scritto;
        dopoEsportazioneCompattazione = [&](const QString &destinazione) { scritto = destinazione; };
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QCOMPARE(msg.messaggi.size(), 1);     // only the question
        QCOMPARE(scritto, dati + NomeDatabaseTmp);
        QVERIFY(QFileInfo(PercorsoDatabase).size() < dimensionePrima);
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabase));
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabaseTmp));
        ApriArchivio();
        QCOMPARE(impronta(), prima);
    }

    void fallita()
    {
        test::ArchivioProva a(200);
        const QString prima = impronta();
        // the copy is written, then something goes wrong: the partial copy must not survive
        QString scritto;
        dopoEsportazioneCompattazione = [&](const QString &destinazione) {
            scritto = destinazione;
            QVERIFY(QFileInfo::exists(destinazione));
            throw DbError(13, QStringLiteral("disco pieno"));
        };
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QCOMPARE(scritto, a.cartella() + NomeDatabaseTmp);   // the copy is written beside the archive
        QCOMPARE(msg.messaggi.size(), 2);
        QCOMPARE(msg.messaggi[1].icona, int(vbCritical));
        QVERIFY(msg.messaggi[1].testo.contains(QStringLiteral("errore sconosciuto")));
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabaseTmp));
        ApriArchivio();
        QCOMPARE(impronta(), prima);
    }

    void fallitaPrimaDellaCopia()
    {
        test::ArchivioProva a(50);
        const QString prima = impronta();
        dbArchivio().chiudi();
        QFile originale(a.percorso());
        QVERIFY(originale.open(QIODevice::ReadOnly));
        const QByteArray byte = originale.readAll();
        originale.close();
        ApriArchivio();
        // a wrong key in the settings makes the source unreadable: nothing is written
        impostazioni::apri()->setValue(QStringLiteral("Archivio/Password"), QStringLiteral("altra"));
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QVERIFY(msg.ultimoTesto().contains(QStringLiteral("errore sconosciuto")));
        QFile dopo(a.percorso());
        QVERIFY(dopo.open(QIODevice::ReadOnly));
        QCOMPARE(dopo.readAll(), byte);
        impostazioni::apri()->remove(QStringLiteral("Archivio/Password"));
        ApriArchivio();
        QCOMPARE(impronta(), prima);
    }

    // What an interrupted compaction may have left: the archive missing or empty beside a good
    // veltmp.mdb. The start-up puts the good copy back; it never throws one away.
    void ripristinoAllAvvio_data()
    {
        QTest::addColumn<QString>("archivio");   // what is left under the archive's name
        QTest::addColumn<bool>("copiaBuona");    // veltmp.mdb holds the archive (else rubbish)
        QTest::addColumn<bool>("ripristinata");
        QTest::newRow("archivio mancante") << "mancante" << true << true;
        QTest::newRow("archivio di 0 byte") << "zero" << true << true;
        QTest::newRow("archivio senza tabelle") << "vuoto" << true << true;
        QTest::newRow("archivio buono, copia rimasta") << "buono" << true << false;
        QTest::newRow("archivio mancante, copia guasta") << "mancante" << false << false;
        QTest::newRow("archivio senza tabelle, copia guasta") << "vuoto" << false << false;
    }
    void ripristinoAllAvvio()
    {
        QFETCH(QString, archivio);
        QFETCH(bool, copiaBuona);
        QFETCH(bool, ripristinata);
        test::ArchivioProva a(300);
        const QString prima = impronta();
        dbArchivio().chiudi();
        const QString copia = a.cartella() + NomeDatabaseTmp;
        if (copiaBuona) {
            QVERIFY(QFile::copy(a.percorso(), copia));
        } else {
            QFile f(copia);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("non un archivio\n").repeated(300));
        }
        auto contenuto = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray byteCopia = contenuto(copia);
        if (archivio != QLatin1String("buono")) {
            QVERIFY(QFile::remove(a.percorso()));
            if (archivio == QLatin1String("zero")) {
                QFile f(a.percorso());
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else if (archivio == QLatin1String("vuoto")) {
                Database d;
                d.apri(a.percorso(), impostazioni::passwordArchivio(), true);
                d.esegui(QStringLiteral("PRAGMA user_version = 0"));
                d.chiudi();
            }
        }

        bool aperto = true;
        try {
            ApriArchivio();
        } catch (const DbError &) {
            aperto = false;
        }
        QCOMPARE(aperto, copiaBuona);
        if (aperto)
            QCOMPARE(impronta(), prima);
        // a copy is used by renaming it, never deleted otherwise
        QCOMPARE(QFileInfo::exists(copia), !ripristinata);
        if (!ripristinata)
            QCOMPARE(contenuto(copia), byteCopia);
    }

    // Killed at any step, the program starts again on an archive with every row.
    void uccisaAUnPasso_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("temporaneoRimasto");
        for (const QString &p : passiPerNome().keys())
            QTest::newRow(qPrintable(p)) << p << false;
        QTest::newRow("durante la copia") << MortoDuranteLaCopia << false;
        QTest::newRow("durante la copia, veltmp.mdb rimasto da prima") << MortoDuranteLaCopia << true;
    }
    void uccisaAUnPasso()
    {
        QFETCH(QString, passo);
        QFETCH(bool, temporaneoRimasto);
        test::ArchivioProva a(3000);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE rowid % 3 = 0"));
        const QString prima = impronta();
        const int righe = dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt();
        dbArchivio().chiudi();
        if (temporaneoRimasto) {
            QFile f(a.cartella() + NomeDatabaseTmp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("rimasuglio");
        }

        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariabileMorte), passo);
        figlio.setProcessEnvironment(ambiente);
        figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        figlio.start(QCoreApplication::applicationFilePath(), {a.cartella()});
        QVERIFY(figlio.waitForFinished(120000));
        QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);   // it did die at that step
        if (passo == MortoDuranteLaCopia)
            QVERIFY(QFileInfo::exists(a.cartella() + NomeDatabaseTmp));   // with the copy begun

        // the next start
        try {
            ApriArchivio();
        } catch (const DbError &e) {
            QFAIL(qPrintable(QStringLiteral("the next start cannot open the archive: ") + e.descrizione()));
        }
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), righe);
        QCOMPARE(impronta(), prima);
        // and a compaction then goes through, leaving no temporary file
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QCOMPARE(msg.messaggi.size(), 1);
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabaseTmp));
        ApriArchivio();
        QCOMPARE(impronta(), prima);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(VariabileMorte) && argc == 2)
        return figlioCheMuore(qEnvironmentVariable(VariabileMorte), QString::fromLocal8Bit(argv[1]));
    TestCompattazione t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_compattazione.moc"
