// The QSO book's entries as an ADIF file: the header, each record field by field (lengths in
// bytes of the UTF-8 text), local times turned into UTC with summer and winter time, the range
// of dates, and the command of the tool.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "platform/Impostazioni.h"
#include "startup/Utente.h"
#include "qsobook/Adif.h"
#include "qsobook/LibroQSO.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using test::RigaCallbook;

namespace {

using Record = QMap<QString, QString>;

struct FileAdif {
    QString intestazione;            // the text before the first field
    Record campiIntestazione;
    QVector<Record> record;
};

// Reads an .adi as a logging program does: "<NAME:n>" and then exactly n bytes.
FileAdif leggiAdif(const QByteArray &testo)
{
    FileAdif f;
    int i = testo.indexOf('<');
    f.intestazione = QString::fromUtf8(testo.left(i));
    bool inIntestazione = true;
    Record corrente;
    while (i >= 0 && i < testo.size()) {
        const int fine = testo.indexOf('>', i);
        if (fine < 0)
            break;
        const QByteArray etichetta = testo.mid(i + 1, fine - i - 1);
        const QList<QByteArray> parti = etichetta.split(':');
        const QString nome = QString::fromLatin1(parti.first()).toUpper();
        int dopo = fine + 1;
        if (parti.size() > 1) {
            const int lunghezza = parti.at(1).toInt();
            const QString valore = QString::fromUtf8(testo.mid(dopo, lunghezza));
            (inIntestazione ? f.campiIntestazione : corrente).insert(nome, valore);
            dopo += lunghezza;
        } else if (nome == QLatin1String("EOH")) {
            inIntestazione = false;
        } else if (nome == QLatin1String("EOR")) {
            f.record.append(corrente);
            corrente.clear();
        }
        i = testo.indexOf('<', dopo);
    }
    return f;
}

void registra(const QString &nominativo, const QString &data, const QString &ora)
{
    dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES (?, ?, ?)"),
                        {nominativo, data, ora}, Dialetto::SQLite);
}

QDateTime locale(const QString &data, const QString &ora)
{
    return QDateTime(QDate::fromString(data, QStringLiteral("dd/MM/yyyy")), QTime::fromString(ora, QStringLiteral("hh:mm:ss")));
}

} // namespace

class TestAdif : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;

private slots:
    void initTestCase()
    {
        // Italian time: +2 h in summer, +1 h in winter
        qputenv("TZ", "Europe/Rome");
        tzset();
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        const RigaCallbook righe[] = {
            {"IK0AAA", "ROSSI", "MARIO", "VIA ROMA 1", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK4CCC", "D'ANNA", "NICOLÒ", "VIA EMILIA 3", "47121", "FORLÌ", "FC", "", "", "jn64", "", ""},
            {"IK1EEE", "BIANCHI", "", "VIA PO 5", "10100", "", "TO", "", "", "JN3", "", ""},
        };
        for (const RigaCallbook &r : righe)
            test::InserisciRiga(r);
        dbArchivio().esegui(QStringLiteral("DELETE FROM Utente"));
        dbArchivio().esegui(QStringLiteral("INSERT INTO Utente (NOMINATIVO) VALUES ('IW0OPR')"));
        // the book of a few months, in the order the entries were made
        registra(QStringLiteral("IK0AAA"), QStringLiteral("31/05/2024"), QStringLiteral("23:59:59"));
        registra(QStringLiteral("IZ9ZZZ"), QStringLiteral("01/06/2024"), QStringLiteral("00:00:01"));
        registra(QStringLiteral("IK0AAA"), QStringLiteral("15/07/2024"), QStringLiteral("21:35:12"));
        registra(QStringLiteral("IK4CCC"), QStringLiteral("15/01/2025"), QStringLiteral("00:30:05"));
        registra(QStringLiteral("IK1EEE"), QStringLiteral("16/01/2025"), QStringLiteral("12:00:00"));
        registra(QStringLiteral("IK0BAD"), QStringLiteral("16/01/2025"), QStringLiteral("xx"));
    }

    void cleanupTestCase() { m_archivio.reset(); }

    void campiInByte_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("ascii") << QStringLiteral("ROMA") << QByteArray("<QTH:4>ROMA");
        QTest::newRow("accento") << QStringLiteral("FORLÌ") << QByteArray("<QTH:6>FORL\xc3\x8c");
        QTest::newRow("vuoto") << QString() << QByteArray();
    }
    void campiInByte()
    {
        QFETCH(QString, valore);
        QFETCH(QByteArray, atteso);
        QCOMPARE(CampoAdif("QTH", valore), atteso);
    }

    void gridsquare_data()
    {
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("sei") << "JN61FV" << "JN61FV";
        QTest::newRow("minuscolo") << "jn61fv" << "JN61FV";
        QTest::newRow("quattro") << "JN61" << "JN61";
        QTest::newRow("otto") << "JN61FV12" << "JN61FV12";
        QTest::newRow("blank intorno") << " JN61 " << "JN61";
        QTest::newRow("tre") << "JN6" << "";
        QTest::newRow("lettera fuori campo") << "ZZ61" << "";
        QTest::newRow("sottoquadrato fuori campo") << "JN61YZ" << "";
        QTest::newRow("vuoto") << "" << "";
    }
    void gridsquare()
    {
        QFETCH(QString, locator);
        QFETCH(QString, atteso);
        QCOMPARE(GridsquareAdif(locator), atteso);
    }

    void libroCampoPerCampo()
    {
        const QDateTime creato = locale(QStringLiteral("20/01/2025"), QStringLiteral("10:00:00"));
        const QVector<VoceAdif> voci = VociAdif(dbArchivio(), locale(QStringLiteral("01/07/2024"), QStringLiteral("00:00:00")));
        const QByteArray testo = TestoAdif(voci, creato, LeggiUtente(dbArchivio()));
        const FileAdif f = leggiAdif(testo);

        QVERIFY(!testo.startsWith('<'));
        QVERIFY(f.intestazione.startsWith(QStringLiteral("VELMORIN")));
        QCOMPARE(f.campiIntestazione.value("ADIF_VER"), QStringLiteral("3.1.4"));
        QVERIFY(testo.contains("<ADIF_VER:5>3.1.4"));
        QCOMPARE(f.campiIntestazione.value("PROGRAMID"), QStringLiteral("VELMORIN"));
        QVERIFY(!f.campiIntestazione.value("PROGRAMVERSION").isEmpty());
        QCOMPARE(f.campiIntestazione.value("CREATED_TIMESTAMP"), QStringLiteral("20250120 090000"));

        // the entry with an unreadable time is left out; the others in the order they were made
        QCOMPARE(f.record.size(), 3);
        const Record estate{{"CALL", "IK0AAA"},     {"QSO_DATE", "20240715"}, {"TIME_ON", "193512"},
                            {"NAME", "MARIO ROSSI"}, {"QTH", "ROMA"},          {"GRIDSQUARE", "JN61FV"},
                            {"STATION_CALLSIGN", "IW0OPR"}};
        QCOMPARE(f.record.at(0), estate);
        // winter: half past midnight in Italy is still the day before in UTC
        const Record inverno{{"CALL", "IK4CCC"},        {"QSO_DATE", "20250114"}, {"TIME_ON", "233005"},
                             {"NAME", "NICOLÒ D'ANNA"}, {"QTH", "FORLÌ"},         {"GRIDSQUARE", "JN64"},
                             {"STATION_CALLSIGN", "IW0OPR"}};
        QCOMPARE(f.record.at(1), inverno);
        // no name, no town, a locator that is not one: only what there is
        const Record parziale{{"CALL", "IK1EEE"},      {"QSO_DATE", "20250116"}, {"TIME_ON", "110000"},
                              {"NAME", "BIANCHI"},     {"STATION_CALLSIGN", "IW0OPR"}};
        QCOMPARE(f.record.at(2), parziale);
        // the lengths are bytes: "NICOLÒ D'ANNA" is 13 characters in 14 bytes
        QVERIFY(testo.contains("<NAME:14>NICOL\xc3\x92 D'ANNA"));
        QVERIFY(testo.contains("<QTH:6>FORL\xc3\x8c"));
    }

    void senzaRecordDelCallbook()
    {
        const QVector<VoceAdif> voci = VociAdif(dbArchivio(), locale(QStringLiteral("01/06/2024"), QStringLiteral("00:00:00")),
                                                locale(QStringLiteral("01/06/2024"), QStringLiteral("23:59:59")));
        const FileAdif f = leggiAdif(TestoAdif(voci, QDateTime::currentDateTime()));
        QCOMPARE(f.record.size(), 1);
        const Record atteso{{"CALL", "IZ9ZZZ"}, {"QSO_DATE", "20240531"}, {"TIME_ON", "220001"}};
        QCOMPARE(f.record.at(0), atteso);
    }

    // Stored local times around the changes of summer time: the skipped hour of March is read
    // with winter's offset instead of being dropped; the doubled hour of October is its first
    // occurrence, in summer time.
    void oraLegale_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("utc");
        QTest::newRow("prima del salto") << "29/03/2026" << "01:59:59" << "20260329 005959";
        QTest::newRow("ora saltata") << "29/03/2026" << "02:30:00" << "20260329 013000";
        QTest::newRow("dopo il salto") << "29/03/2026" << "03:00:00" << "20260329 010000";
        QTest::newRow("ora doppia") << "25/10/2026" << "02:30:00" << "20261025 003000";
        QTest::newRow("ora doppia, fine") << "25/10/2026" << "02:59:59" << "20261025 005959";
        QTest::newRow("dopo l'ora doppia") << "25/10/2026" << "03:00:00" << "20261025 020000";
        QTest::newRow("estate") << "15/07/2024" << "21:35:12" << "20240715 193512";
    }
    void oraLegale()
    {
        QFETCH(QString, data);
        QFETCH(QString, ora);
        QFETCH(QString, utc);
        const QDateTime m = MomentoLibro(data, ora);
        QVERIFY(m.isValid());
        QCOMPARE(m.toUTC().toString(QStringLiteral("yyyyMMdd hhmmss")), utc);
    }

    // One stored entry always gives the same UTC time, whatever else is in the book and
    // whatever was converted before it.
    void oraDoppiaSempreUguale()
    {
        registra(QStringLiteral("IK0AAA"), QStringLiteral("25/10/2026"), QStringLiteral("01:59:59"));
        registra(QStringLiteral("IK1EEE"), QStringLiteral("25/10/2026"), QStringLiteral("02:30:00"));
        const auto esportati = [](const QString &dalle) {
            QStringList righe;
            const QVector<VoceAdif> voci = VociAdif(dbArchivio(), locale(QStringLiteral("25/10/2026"), dalle));
            for (const Record &r : leggiAdif(TestoAdif(voci, QDateTime::currentDateTime())).record)
                righe << r.value("CALL") + QLatin1Char(' ') + r.value("QSO_DATE") + QLatin1Char(' ') + r.value("TIME_ON");
            return righe;
        };
        QCOMPARE(esportati(QStringLiteral("00:00:00")),
                 (QStringList{"IK0AAA 20261024 235959", "IK1EEE 20261025 003000"}));
        QCOMPARE(esportati(QStringLiteral("02:00:00")), QStringList{"IK1EEE 20261025 003000"});
        QCOMPARE(esportati(QStringLiteral("00:00:00")),
                 (QStringList{"IK0AAA 20261024 235959", "IK1EEE 20261025 003000"}));
        dbArchivio().esegui(QStringLiteral("DELETE FROM NominInQSO WHERE Data = '25/10/2026'"));
    }

    // The tool's export of a book holding only an entry of the doubled hour: its first
    // occurrence, as with any other entry before it (a fresh process has no earlier conversion).
    void oraDoppiaDaSola()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("solo.mdb"));
        CreaArchivio(percorso, impostazioni::passwordArchivio());
        {
            Database db;
            db.apri(percorso, impostazioni::passwordArchivio());
            db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES ('IK0AAA', '25/10/2026', '02:30:00')"),
                      {}, Dialetto::SQLite);
        }
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                QStringList{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini"),
                            QStringLiteral("esporta-adif"), percorso, d.filePath(QStringLiteral("solo.adi"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile f(d.filePath(QStringLiteral("solo.adi")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const FileAdif adif = leggiAdif(f.readAll());
        QCOMPARE(adif.record.size(), 1);
        QCOMPARE(adif.record.first().value("QSO_DATE") + QLatin1Char(' ') + adif.record.first().value("TIME_ON"),
                 QStringLiteral("20261025 003000"));
    }

    // An archive written before the book kept its instants: each entry gets the instant of its
    // local text once, the doubled hour's first occurrence in summer time; unreadable ones none.
    void migrazioneDegliIstanti()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("vecchio.mdb"));
        {
            Database db;
            db.apri(percorso, QStringLiteral("k"), true);
            AggiornaSchema(db, 4);
            const char *const righe[][3] = {{"IK0AAA", "25/10/2026", "01:59:59"}, {"IK0BBB", "25/10/2026", "02:30:00"},
                                            {"IK0CCC", "25/10/2026", "03:00:00"}, {"IK0DDD", "29/03/2026", "02:30:00"},
                                            {"IK0EEE", "15/07/2024", "21:35:12"}, {"IK0FFF", "31/02/2024", "10:00:00"}};
            for (const auto &r : righe)
                db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES (?, ?, ?)"),
                          {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])}, Dialetto::SQLite);
        }
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        AggiornaSchema(db);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        QStringList istanti;
        auto st = db.prepara(QStringLiteral("SELECT NOMINATIVO, IstanteUtc FROM NominInQSO ORDER BY velmorin_id"));
        while (st.passo())
            istanti << st.colonna(0).toString() + QLatin1Char(' ') + st.colonna(1).toString();
        QCOMPARE(istanti, (QStringList{"IK0AAA 2026-10-24 23:59:59", "IK0BBB 2026-10-25 00:30:00",
                                       "IK0CCC 2026-10-25 02:00:00", "IK0DDD 2026-03-29 01:30:00",
                                       "IK0EEE 2024-07-15 19:35:12", "IK0FFF "}));
    }

    // The tool given an archive of an older version brings it up to date before reading it, as
    // the program does (the book's instants were missing: the export failed on them).
    void strumentoSuArchivioVecchio()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("vecchio.mdb"));
        {
            Database db;
            db.apri(percorso, impostazioni::passwordArchivio(), true);
            AggiornaSchema(db, 4);
            db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES ('IK0AAA', '25/10/2026', '02:30:00'), "
                                     "('IK0BBB', '15/07/2024', '21:35:12')"),
                      {}, Dialetto::SQLite);
        }
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                QStringList{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini"),
                            QStringLiteral("esporta-adif"), percorso, d.filePath(QStringLiteral("vecchio.adi"))});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QFile f(d.filePath(QStringLiteral("vecchio.adi")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList righe;
        for (const Record &r : leggiAdif(f.readAll()).record)
            righe << r.value("CALL") + QLatin1Char(' ') + r.value("QSO_DATE") + QLatin1Char(' ') + r.value("TIME_ON");
        QCOMPARE(righe, (QStringList{"IK0AAA 20261025 003000", "IK0BBB 20240715 193512"}));
        Database db;
        db.apri(percorso, impostazioni::passwordArchivio());
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
    }

    // The bounds compare the moment, not the "dd/mm/yyyy" text ("01/06" would come before "31/05").
    void intervallo_data()
    {
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("tutto") << "" << "" << QStringList{"IK0AAA", "IZ9ZZZ", "IK0AAA", "IK4CCC", "IK1EEE"};
        QTest::newRow("a cavallo del mese") << "31/05/2024 00:00:00" << "01/06/2024 23:59:59"
                                            << QStringList{"IK0AAA", "IZ9ZZZ"};
        QTest::newRow("dal primo giugno") << "01/06/2024 00:00:00" << "" << QStringList{"IZ9ZZZ", "IK0AAA", "IK4CCC", "IK1EEE"};
        QTest::newRow("fino al 31 maggio") << "" << "31/05/2024 23:59:59" << QStringList{"IK0AAA"};
        QTest::newRow("a cavallo dell'anno") << "31/12/2024 00:00:00" << "15/01/2025 23:59:59" << QStringList{"IK4CCC"};
        QTest::newRow("al secondo") << "15/07/2024 21:35:12" << "15/07/2024 21:35:12" << QStringList{"IK0AAA"};
        QTest::newRow("nulla") << "02/06/2024 00:00:00" << "30/06/2024 23:59:59" << QStringList{};
    }
    void intervallo()
    {
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QStringList, attesi);
        const auto momento = [](const QString &t) {
            return t.isEmpty() ? QDateTime() : QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        };
        QStringList trovati;
        for (const VoceAdif &v : VociAdif(dbArchivio(), momento(da), momento(a)))
            trovati << v.nominativo;
        QCOMPARE(trovati, attesi);
    }

    void comandoDelTool_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QStringList>("attesi");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("tutto") << QStringList{} << 0 << QStringList{"IK0AAA", "IZ9ZZZ", "IK0AAA", "IK4CCC", "IK1EEE"}
                               << "QSO esportati: 5";
        QTest::newRow("dal al") << QStringList{"--dal", "31/05/2024", "--al", "01/06/2024"} << 0
                                << QStringList{"IK0AAA", "IZ9ZZZ"} << "QSO esportati: 2";
        QTest::newRow("solo al") << QStringList{"--al", "31/05/2024"} << 0 << QStringList{"IK0AAA"} << "QSO esportati: 1";
        QTest::newRow("data errata") << QStringList{"--dal", "2024-05-31"} << 2 << QStringList{} << "Data non valida";
        QTest::newRow("opzione ignota") << QStringList{"--fino", "31/05/2024"} << 2 << QStringList{} << "Argomento inatteso";
        QTest::newRow("al prima del dal") << QStringList{"--dal", "02/06/2024", "--al", "01/06/2024"} << 2 << QStringList{}
                                          << "--al viene prima";
    }
    void comandoDelTool()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(int, stato);
        QFETCH(QStringList, attesi);
        QFETCH(QString, messaggio);
        QTemporaryDir dir;
        const QString uscita = dir.filePath(QStringLiteral("libro.adi"));
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                QStringList{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini"),
                            QStringLiteral("esporta-adif"), m_archivio->percorso(), uscita}
                    + opzioni);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), stato);
        const QString testo = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(testo.contains(messaggio), qPrintable(testo));
        if (stato != 0) {
            QVERIFY(!QFile::exists(uscita));
            return;
        }
        QFile f(uscita);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const FileAdif adif = leggiAdif(f.readAll());
        QStringList trovati;
        for (const Record &r : adif.record)
            trovati << r.value("CALL");
        QCOMPARE(trovati, attesi);
        // the tool converts with the same time zone
        if (attesi.size() == 5)
            QCOMPARE(adif.record.at(3).value("TIME_ON"), QStringLiteral("233005"));
    }
};

QTEST_GUILESS_MAIN(TestAdif)
#include "test_adif.moc"
