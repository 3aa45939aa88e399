// The QSO book's entries as an ADIF file: the header, each record field by field (lengths in
// bytes of the UTF-8 text; ASCII fields with their _INTL twins; province, entity, band, mode,
// report, the operator), local times turned into UTC with summer and winter time, the range of
// dates (the UTC dates of QSO_DATE), the book's band, mode and report columns on an archive
// written before them, and the command of the tool.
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
#include "qsobook/LogAdif.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using test::RigaCallbook;

namespace {

using Record = QMap<QString, QString>;

// Parsed form of an exported file, so the tests can check the header and each record on their own.
struct FileAdif {
    QString intestazione;            // the text before the first field
    // Fields met before <EOH>, by upper-cased name.
    Record campiIntestazione;
    // One map per <EOR>, in file order; fields after the last <EOR> are dropped.
    QVector<Record> record;
};

// Reads an .adi as a logging program does: "<NAME:n>" and then exactly n bytes.
FileAdif leggiAdif(const QByteArray &testo)
{
    FileAdif f;
    // The header text is everything before the first '<'. With no '<' at all, indexOf gives -1 and
    // the loop below never starts.
    int i = testo.indexOf('<');
    f.intestazione = QString::fromUtf8(testo.left(i));
    bool inIntestazione = true;
    Record corrente;
    // Stops at the end of the bytes or at a '<' with no closing '>'.
    while (i >= 0 && i < testo.size()) {
        const int fine = testo.indexOf('>', i);
        if (fine < 0)
            break;
        const QByteArray etichetta = testo.mid(i + 1, fine - i - 1);
        // "CALL:6" splits into name and length; a third part such as a type letter is ignored.
        const QList<QByteArray> parti = etichetta.split(':');
        // Names are upper-cased, so "<call:6>" and "<CALL:6>" land under the same key.
        const QString nome = QString::fromLatin1(parti.first()).toUpper();
        int dopo = fine + 1;
        if (parti.size() > 1) {
            const int lunghezza = parti.at(1).toInt();
            // The length counts bytes, so the value is cut from the raw bytes before UTF-8
            // decoding: "<NAME_INTL:14>" takes the 14 bytes of "NICOLÒ D'ANNA", which is 13
            // characters. A non-numeric length reads as 0 and gives an empty value.
            const QString valore = QString::fromUtf8(testo.mid(dopo, lunghezza));
            (inIntestazione ? f.campiIntestazione : corrente).insert(nome, valore);
            // The value is skipped before looking for the next '<', so a value may hold '<'
            // without being read as a tag.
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

// Inserts one book entry straight into the shared archive, with date and time as the "dd/MM/yyyy"
// and "hh:mm:ss" text the book stores.
void registra(const QString &nominativo, const QString &data, const QString &ora, const QString &banda = QString(),
              const QString &modo = QString(), const QString &rst = QString())
{
    // An empty band, mode or report is bound as SQL NULL, like entries made before those columns
    // existed, so the export must leave those fields out.
    const auto oNull = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora, Banda, Modo, RST) VALUES (?, ?, ?, ?, ?, ?)"),
                        {nominativo, data, ora, oNull(banda), oNull(modo), oNull(rst)}, Dialetto::SQLite);
}

// "NAME=value" pairs as a record.
Record record(const QStringList &coppie)
{
    // Each pair is split at its first '=' only: "NAME=A=B" gives NAME with the value "A=B".
    Record r;
    for (const QString &c : coppie)
        r.insert(c.section(QLatin1Char('='), 0, 0), c.section(QLatin1Char('='), 1));
    return r;
}

QDateTime locale(const QString &data, const QString &ora)
{
    // Builds a local-time moment from the book's text formats; text that does not parse gives an
    // invalid moment.
    return QDateTime(QDate::fromString(data, QStringLiteral("dd/MM/yyyy")), QTime::fromString(ora, QStringLiteral("hh:mm:ss")));
}

} // namespace

// Qt Test case over one archive shared by all slots and built in initTestCase. Slots run in
// declaration order, so a slot that adds entries must remove them before later slots count the
// book. Each X_data table feeds slot X one row at a time.
class TestAdif : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;

private slots:
    void initTestCase()
    {
        // Italian time: +2 h in summer, +1 h in winter
        qputenv("TZ", "Europe/Rome");
        tzset();
        // A fresh archive without demo records, so the book holds only the entries registered
        // below.
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        // Callbook rows with locators in several shapes (six letters, lower case, four characters,
        // the invalid "JN3"). IW0OPR is the operator, whose "jn61gw" becomes MY_GRIDSQUARE.
        const RigaCallbook righe[] = {
            {"IK0AAA", "ROSSI", "MARIO", "VIA ROMA 1", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK4CCC", "D'ANNA", "NICOLÒ", "VIA EMILIA 3", "47121", "FORLÌ", "FC", "", "", "jn64", "", ""},
            {"IK1EEE", "BIANCHI", "", "VIA PO 5", "10100", "", "TO", "", "", "JN3", "", ""},
            {"IW0OPR", "NERI", "ADA", "VIA TEVERE 9", "00100", "ROMA", "RM", "", "", "jn61gw", "", ""},
        };
        for (const RigaCallbook &r : righe)
            test::InserisciRiga(r);
        // Utente holds only the operator's callsign, so LeggiUtente returns IW0OPR.
        dbArchivio().esegui(QStringLiteral("DELETE FROM Utente"));
        dbArchivio().esegui(QStringLiteral("INSERT INTO Utente (NOMINATIVO) VALUES ('IW0OPR')"));
        // the book of a few months, in the order the entries were made
        registra(QStringLiteral("IK0AAA"), QStringLiteral("31/05/2024"), QStringLiteral("23:59:59"));
        // Local 00:00:01 of 1 June is 22:00:01 of 31 May in UTC (summer, UTC+2). IZ9ZZZ has no
        // callbook row.
        registra(QStringLiteral("IZ9ZZZ"), QStringLiteral("01/06/2024"), QStringLiteral("00:00:01"));
        // The only entry with band, mode and report, so exactly one BAND and one RST_SENT field
        // appear in its export.
        registra(QStringLiteral("IK0AAA"), QStringLiteral("15/07/2024"), QStringLiteral("21:35:12"), QStringLiteral("20m"),
                 QStringLiteral("FT4"), QStringLiteral("-10"));
        // Winter, UTC+1: 00:30:05 local is 23:30:05 of the day before in UTC.
        registra(QStringLiteral("IK4CCC"), QStringLiteral("15/01/2025"), QStringLiteral("00:30:05"));
        registra(QStringLiteral("IK1EEE"), QStringLiteral("16/01/2025"), QStringLiteral("12:00:00"));
        // The time "xx" cannot be read. Every export and range below expects this entry to be
        // skipped, so the book lists five names, not six.
        registra(QStringLiteral("IK0BAD"), QStringLiteral("16/01/2025"), QStringLiteral("xx"));
    }

    // Destroys the archive helper before the process ends, which closes the archive and removes
    // its folder.
    void cleanupTestCase() { m_archivio.reset(); }

    void campiInByte_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("ascii") << QStringLiteral("ROMA") << QByteArray("<QTH:4>ROMA");
        // Length 6, because it counts the UTF-8 bytes of "FORLÌ", a 5-character word.
        QTest::newRow("accento") << QStringLiteral("FORLÌ") << QByteArray("<QTH:6>FORL\xc3\x8c");
        // An empty value yields no bytes at all, not "<QTH:0>".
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
        // Letters are upper-cased and surrounding blanks trimmed; 4, 6 and 8 characters pass.
        QTest::newRow("minuscolo") << "jn61fv" << "JN61FV";
        QTest::newRow("quattro") << "JN61" << "JN61";
        QTest::newRow("otto") << "JN61FV12" << "JN61FV12";
        QTest::newRow("blank intorno") << " JN61 " << "JN61";
        // Rejected shapes give an empty string: three characters, a field letter past R ("ZZ") and
        // a subsquare letter past X ("YZ"), the Maidenhead ranges.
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
        // 10:00 local on 20 January is winter time, hence CREATED_TIMESTAMP 20250120 090000 below.
        const QDateTime creato = locale(QStringLiteral("20/01/2025"), QStringLiteral("10:00:00"));
        // From 1 July 2024 with no end. The two May–June entries fall outside and the "xx" entry
        // is skipped, leaving three.
        const QVector<VoceAdif> voci = VociAdif(dbArchivio(), locale(QStringLiteral("01/07/2024"), QStringLiteral("00:00:00")));
        const QString operatore = LeggiUtente(dbArchivio());
        // The operator's locator comes from IW0OPR's callbook row and is written as MY_GRIDSQUARE.
        const QByteArray testo = TestoAdif(voci, creato, operatore, LocatorOperatore(dbArchivio(), operatore));
        const FileAdif f = leggiAdif(testo);

        // Under ADIF a file whose first character is '<' has no header, so the header must begin
        // with text.
        QVERIFY(!testo.startsWith('<'));
        QVERIFY(f.intestazione.startsWith(QStringLiteral("VELMORIN")));
        QCOMPARE(f.campiIntestazione.value("ADIF_VER"), QStringLiteral("3.1.4"));
        QVERIFY(testo.contains("<ADIF_VER:5>3.1.4"));
        QCOMPARE(f.campiIntestazione.value("PROGRAMID"), QStringLiteral("VELMORIN"));
        QVERIFY(!f.campiIntestazione.value("PROGRAMVERSION").isEmpty());
        QCOMPARE(f.campiIntestazione.value("CREATED_TIMESTAMP"), QStringLiteral("20250120 090000"));

        // the entry with an unreadable time is left out; the others in the order they were made
        QCOMPARE(f.record.size(), 3);
        // Added to every record: the operator's callsign and locator.
        const QStringList operatoreCampi = {"STATION_CALLSIGN=IW0OPR", "OPERATOR=IW0OPR", "MY_GRIDSQUARE=JN61GW"};
        // band, mode (FT4 is a submode of MFSK) and report as the entry keeps them
        QCOMPARE(f.record.at(0), record(QStringList{"CALL=IK0AAA", "QSO_DATE=20240715", "TIME_ON=193512", "BAND=20m",
                                                    "MODE=MFSK", "SUBMODE=FT4", "RST_SENT=-10", "NAME=MARIO ROSSI",
                                                    "QTH=ROMA", "GRIDSQUARE=JN61FV", "STATE=RM", "DXCC=248",
                                                    "COUNTRY=ITALY"}
                                        + operatoreCampi));
        // winter: half past midnight in Italy is still the day before in UTC; accented letters
        // in ASCII with the whole text beside them
        QCOMPARE(f.record.at(1), record(QStringList{"CALL=IK4CCC", "QSO_DATE=20250114", "TIME_ON=233005",
                                                    "NAME=NICOLO D'ANNA", "NAME_INTL=NICOLÒ D'ANNA", "QTH=FORLI",
                                                    "QTH_INTL=FORLÌ", "GRIDSQUARE=JN64", "STATE=FC", "DXCC=248",
                                                    "COUNTRY=ITALY"}
                                        + operatoreCampi));
        // no name, no town, a locator that is not one: only what there is
        QCOMPARE(f.record.at(2), record(QStringList{"CALL=IK1EEE", "QSO_DATE=20250116", "TIME_ON=110000", "NAME=BIANCHI",
                                                    "STATE=TO", "DXCC=248", "COUNTRY=ITALY"}
                                        + operatoreCampi));
        // the lengths are bytes: "NICOLÒ D'ANNA" is 13 characters in 14 bytes
        QVERIFY(testo.contains("<NAME:13>NICOLO D'ANNA <NAME_INTL:14>NICOL\xc3\x92 D'ANNA"));
        // An ASCII QTH of 5 bytes sits next to a QTH_INTL of 6 bytes for the same town.
        QVERIFY(testo.contains("<QTH:5>FORLI <QTH_INTL:6>FORL\xc3\x8c"));
        // an entry without band, mode and report has none of those fields
        QCOMPARE(testo.count("<BAND:"), 1);
        QCOMPARE(testo.count("<RST_SENT:"), 1);
    }

    // The fields of one QSO, case by case: which station, where it was worked, band and mode.
    void campiDelQso_data()
    {
        // Expected fields go into a QMap, so their order in a row is free; only names and values
        // are compared.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("qth");
        QTest::addColumn<QString>("pr");
        QTest::addColumn<QString>("banda");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("rst");
        QTest::addColumn<QStringList>("attesi");   // beside CALL, QSO_DATE and TIME_ON
        // A home station keeps every field: band, mode, report, name, town, locator, province and
        // entity.
        QTest::newRow("a casa") << "IK0AAA" << "MARIO ROSSI" << "ROMA" << "RM" << "40m" << "SSB" << "59"
                                << QStringList{"BAND=40m", "MODE=SSB", "RST_SENT=59", "NAME=MARIO ROSSI", "QTH=ROMA",
                                               "GRIDSQUARE=JN61FV", "STATE=RM", "DXCC=248", "COUNTRY=ITALY"};
        // The old province code FO is expected as STATE=FC. The accented name and town get ASCII
        // fields plus _INTL twins.
        QTest::newRow("provincia rinominata, accenti") << "IK4CCC" << "NICOLÒ" << "FORLÌ" << "FO" << "" << "" << ""
                                                      << QStringList{"NAME=NICOLO", "NAME_INTL=NICOLÒ", "QTH=FORLI",
                                                                     "QTH_INTL=FORLÌ", "GRIDSQUARE=JN61FV", "STATE=FC",
                                                                     "DXCC=248", "COUNTRY=ITALY"};
        // a portable station was not at home: no town, locator or province of its home
        QTest::newRow("portatile") << "ik0aaa/p" << "MARIO ROSSI" << "ROMA" << "RM" << "2m" << "FM" << "59"
                                   << QStringList{"BAND=2m", "MODE=FM", "RST_SENT=59", "NAME=MARIO ROSSI", "DXCC=248",
                                                  "COUNTRY=ITALY"};
        // With a foreign prefix before the call, the row expects no locator, town, province or
        // entity; only mode, report and name remain.
        QTest::newRow("lavorato all'estero") << "9A/IK0AAA" << "MARIO ROSSI" << "ROMA" << "RM" << "" << "CW" << "599"
                                             << QStringList{"MODE=CW", "RST_SENT=599", "NAME=MARIO ROSSI"};
        // The IS prefix is expected to give the Sardinia entity; USB is written as MODE=SSB with
        // SUBMODE=USB.
        QTest::newRow("Sardegna") << "IS0AAA" << "" << "SASSARI" << "SS" << "70cm" << "USB" << ""
                                  << QStringList{"BAND=70cm", "MODE=SSB", "SUBMODE=USB", "QTH=SASSARI", "GRIDSQUARE=JN61FV",
                                                 "STATE=SS", "DXCC=225", "COUNTRY=SARDINIA"};
        // Province SU gives no STATE field, while the entity still follows the IS prefix.
        QTest::newRow("Sud Sardegna") << "IS0AAA" << "" << "" << "SU" << "" << "" << ""
                                      << QStringList{"GRIDSQUARE=JN61FV", "DXCC=225", "COUNTRY=SARDINIA"};
        // The entity follows the prefix, not the province: IK0 with SS stays ITALY, and no STATE
        // is written.
        QTest::newRow("provincia sarda, prefisso italiano") << "IK0AAA" << "" << "" << "SS" << "" << "" << ""
                                                            << QStringList{"GRIDSQUARE=JN61FV", "DXCC=248", "COUNTRY=ITALY"};
        // Band and mode are normalized in case ("20M" to 20m, "ft8" to FT8). RSM is not written as
        // STATE.
        QTest::newRow("San Marino") << "T77AAA" << "" << "" << "RSM" << "20M" << "ft8" << "-05"
                                    << QStringList{"BAND=20m", "MODE=FT8", "RST_SENT=-05", "GRIDSQUARE=JN61FV", "DXCC=278",
                                                   "COUNTRY=SAN MARINO"};
        // A callsign outside these prefixes gets neither entity nor STATE, only the locator.
        QTest::newRow("straniero") << "DL1ABC" << "" << "" << "" << "" << "" << ""
                                   << QStringList{"GRIDSQUARE=JN61FV"};
        // what is no band, mode or report is left out rather than written wrong
        QTest::newRow("banda e modo ignoti") << "IK0AAA" << "" << "" << "" << "11m" << "VOCE" << "5 9"
                                             << QStringList{"GRIDSQUARE=JN61FV", "DXCC=248", "COUNTRY=ITALY"};
    }
    void campiDelQso()
    {
        QFETCH(QString, call);
        QFETCH(QString, nome);
        QFETCH(QString, qth);
        QFETCH(QString, pr);
        QFETCH(QString, banda);
        QFETCH(QString, modo);
        QFETCH(QString, rst);
        QFETCH(QStringList, attesi);
        VoceAdif v;
        v.nominativo = call;
        // A fixed UTC moment keeps QSO_DATE and TIME_ON free of the time zone.
        v.utc = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);
        v.nome = nome;
        v.qth = qth;
        // Every row has the same locator, so GRIDSQUARE=JN61FV appears wherever the row keeps the
        // home fields.
        v.locator = QStringLiteral("JN61FV");
        v.provincia = pr;
        v.banda = banda;
        v.modo = modo;
        v.rst = rst;
        // The operator "iw0opr/p" is expected upper-cased. Its locator "JN3" is invalid, so no
        // MY_GRIDSQUARE is written.
        const QByteArray testo = TestoAdif({v}, QDateTime::currentDateTime(), QStringLiteral("iw0opr/p"), QStringLiteral("JN3"));
        const FileAdif f = leggiAdif(testo);
        QCOMPARE(f.record.size(), 1);
        // the operator's callsign as written; a locator that is not one is left out
        const Record atteso = record(QStringList{"CALL=" + call.toUpper(), "QSO_DATE=20250301", "TIME_ON=100000"} + attesi
                                     + QStringList{"STATION_CALLSIGN=IW0OPR/P", "OPERATOR=IW0OPR/P"});
        // After the exact match, the loop below checks that each non-_INTL value equals its own
        // transliteration, meaning it had nothing to convert.
        QCOMPARE(f.record.first(), atteso);
        // every field but the _INTL ones is plain ASCII
        for (auto it = atteso.cbegin(); it != atteso.cend(); ++it)
            if (!it.key().endsWith(QLatin1String("_INTL")))
                QVERIFY2(it.value() == TraslitteraAscii(it.value()), qPrintable(it.key()));
    }

    void senzaRecordDelCallbook()
    {
        // One local day, 1 June, finds only IZ9ZZZ at 00:00:01; IK0AAA at 23:59:59 of 31 May lies
        // before it.
        const QVector<VoceAdif> voci = VociAdif(dbArchivio(), locale(QStringLiteral("01/06/2024"), QStringLiteral("00:00:00")),
                                                locale(QStringLiteral("01/06/2024"), QStringLiteral("23:59:59")));
        // No operator or locator is passed, so the record lacks STATION_CALLSIGN, OPERATOR and
        // MY_GRIDSQUARE. UTC 22:00:01 of 31 May gives QSO_DATE 20240531.
        const FileAdif f = leggiAdif(TestoAdif(voci, QDateTime::currentDateTime()));
        QCOMPARE(f.record.size(), 1);
        // no callbook record: the entity of its prefix all the same
        const Record atteso{{"CALL", "IZ9ZZZ"}, {"QSO_DATE", "20240531"}, {"TIME_ON", "220001"}, {"DXCC", "248"},
                            {"COUNTRY", "ITALY"}};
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
        // 01:59:59 of 29 March is still winter (UTC+1): 00:59:59 UTC.
        QTest::newRow("prima del salto") << "29/03/2026" << "01:59:59" << "20260329 005959";
        // 02:30 does not exist that night. Read with +1 it gives 01:30 UTC, later than the 01:00
        // UTC that 03:00 gives below.
        QTest::newRow("ora saltata") << "29/03/2026" << "02:30:00" << "20260329 013000";
        // 03:00 is already summer (UTC+2): 01:00 UTC.
        QTest::newRow("dopo il salto") << "29/03/2026" << "03:00:00" << "20260329 010000";
        // The first occurrence of 02:30 on 25 October is still UTC+2, giving 00:30 UTC. The second
        // occurrence (01:30 UTC) is never produced.
        QTest::newRow("ora doppia") << "25/10/2026" << "02:30:00" << "20261025 003000";
        QTest::newRow("ora doppia, fine") << "25/10/2026" << "02:59:59" << "20261025 005959";
        // 03:00 is winter (UTC+1), giving 02:00 UTC, so UTC times from 01:00 to 01:59:59 of that
        // night never come from stored text.
        QTest::newRow("dopo l'ora doppia") << "25/10/2026" << "03:00:00" << "20261025 020000";
        QTest::newRow("estate") << "15/07/2024" << "21:35:12" << "20240715 193512";
    }
    void oraLegale()
    {
        QFETCH(QString, data);
        QFETCH(QString, ora);
        QFETCH(QString, utc);
        // MomentoLibro turns the stored date and time text into a local moment; the validity check
        // guards the conversion below.
        const QDateTime m = MomentoLibro(data, ora);
        QVERIFY(m.isValid());
        // Converted to UTC and formatted as QSO_DATE and TIME_ON joined by a space.
        QCOMPARE(m.toUTC().toString(QStringLiteral("yyyyMMdd hhmmss")), utc);
    }

    // One stored entry always gives the same UTC time, whatever else is in the book and
    // whatever was converted before it.
    void oraDoppiaSempreUguale()
    {
        // 01:59:59 of 25/10/2026 is still summer time: 23:59:59 of 24 October UTC.
        registra(QStringLiteral("IK0AAA"), QStringLiteral("25/10/2026"), QStringLiteral("01:59:59"));
        registra(QStringLiteral("IK1EEE"), QStringLiteral("25/10/2026"), QStringLiteral("02:30:00"));
        // Exports the book from a local moment of 25/10/2026 onward and reduces each record to
        // call, date and time.
        const auto esportati = [](const QString &dalle) {
            QStringList righe;
            const QVector<VoceAdif> voci = VociAdif(dbArchivio(), locale(QStringLiteral("25/10/2026"), dalle));
            for (const Record &r : leggiAdif(TestoAdif(voci, QDateTime::currentDateTime())).record)
                righe << r.value("CALL") + QLatin1Char(' ') + r.value("QSO_DATE") + QLatin1Char(' ') + r.value("TIME_ON");
            return righe;
        };
        // From midnight both entries come out, the 02:30 one as its first occurrence.
        QCOMPARE(esportati(QStringLiteral("00:00:00")),
                 (QStringList{"IK0AAA 20261024 235959", "IK1EEE 20261025 003000"}));
        // From 02:00 the 01:59:59 entry falls outside, leaving IK1EEE alone, still at 00:30 UTC.
        QCOMPARE(esportati(QStringLiteral("02:00:00")), QStringList{"IK1EEE 20261025 003000"});
        // The first query, repeated after the second, must give the same result, so no earlier
        // conversion changes a later one.
        QCOMPARE(esportati(QStringLiteral("00:00:00")),
                 (QStringList{"IK0AAA 20261024 235959", "IK1EEE 20261025 003000"}));
        // Removes these two entries, since later slots on the shared archive expect only the book
        // of initTestCase.
        dbArchivio().esegui(QStringLiteral("DELETE FROM NominInQSO WHERE Data = '25/10/2026'"));
    }

    // The tool's export of a book holding only an entry of the doubled hour: its first
    // occurrence, as with any other entry before it (a fresh process has no earlier conversion).
    void oraDoppiaDaSola()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("solo.mdb"));
        // A separate archive with the program's password, so the book holds only the doubled-hour
        // entry.
        CreaArchivio(percorso, impostazioni::passwordArchivio());
        {
            // The inner block ends the Database object before the tool process opens the same
            // file.
            Database db;
            db.apri(percorso, impostazioni::passwordArchivio());
            db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES ('IK0AAA', '25/10/2026', '02:30:00')"),
                      {}, Dialetto::SQLite);
        }
        QProcess p;
        // The tool runs with the settings file in PercorsoApp, which ArchivioProva points at its
        // folder, and writes solo.adi.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                QStringList{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini"),
                            QStringLiteral("esporta-adif"), percorso, d.filePath(QStringLiteral("solo.adi"))});
        // Allows up to 60 s for the process to end.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile f(d.filePath(QStringLiteral("solo.adi")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const FileAdif adif = leggiAdif(f.readAll());
        QCOMPARE(adif.record.size(), 1);
        // 02:30 local is read as its first occurrence, UTC+2, giving 00:30 UTC.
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
            // The first opening of the new file, with the key "k" that the second opening below
            // reuses.
            db.apri(percorso, QStringLiteral("k"), true);
            // The schema is built only up to version 4, before the book stored an instant per
            // entry.
            AggiornaSchema(db, 4);
            // The rows cover both sides of the doubled hour and the hour after it, the skipped
            // hour of March, a summer time, and 31 February, which no calendar has.
            const char *const righe[][3] = {{"IK0AAA", "25/10/2026", "01:59:59"}, {"IK0BBB", "25/10/2026", "02:30:00"},
                                            {"IK0CCC", "25/10/2026", "03:00:00"}, {"IK0DDD", "29/03/2026", "02:30:00"},
                                            {"IK0EEE", "15/07/2024", "21:35:12"}, {"IK0FFF", "31/02/2024", "10:00:00"}};
            for (const auto &r : righe)
                db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES (?, ?, ?)"),
                          {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])}, Dialetto::SQLite);
        }
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        // Full upgrade; the user_version check proves it reached the current version.
        AggiornaSchema(db);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        QStringList istanti;
        // Ordered by velmorin_id, the order of insertion.
        auto st = db.prepara(QStringLiteral("SELECT NOMINATIVO, IstanteUtc FROM NominInQSO ORDER BY velmorin_id"));
        while (st.passo())
            istanti << st.colonna(0).toString() + QLatin1Char(' ') + st.colonna(1).toString();
        // 03:00 of 25 October is winter (02:00 UTC). The skipped 02:30 of March reads with +1
        // (01:30 UTC). The impossible date gets an empty instant.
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
            // Uses the program's password so the tool can open the file, and stops at schema
            // version 4, without instants.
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
        // On failure the tool's error output becomes the message.
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QFile f(d.filePath(QStringLiteral("vecchio.adi")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList righe;
        for (const Record &r : leggiAdif(f.readAll()).record)
            righe << r.value("CALL") + QLatin1Char(' ') + r.value("QSO_DATE") + QLatin1Char(' ') + r.value("TIME_ON");
        // The doubled hour comes out as its first occurrence and the summer entry at UTC+2, just
        // as from a current archive.
        QCOMPARE(righe, (QStringList{"IK0AAA 20261025 003000", "IK0BBB 20240715 193512"}));
        Database db;
        db.apri(percorso, impostazioni::passwordArchivio());
        // Reopening proves the tool saved the upgrade in the file.
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
    }

    // The bounds compare the moment, not the "dd/mm/yyyy" text ("01/06" would come before "31/05").
    void intervallo_data()
    {
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QStringList>("attesi");
        // No bounds gives the five readable entries in the order made. The "xx" entry is skipped,
        // and the 25/10/2026 rows were removed by an earlier slot.
        QTest::newRow("tutto") << "" << "" << QStringList{"IK0AAA", "IZ9ZZZ", "IK0AAA", "IK4CCC", "IK1EEE"};
        // Bounds of 31/05 and 01/06 take both entries, which comparing "dd/mm/yyyy" text would
        // miss, since "01/06" sorts first.
        QTest::newRow("a cavallo del mese") << "31/05/2024 00:00:00" << "01/06/2024 23:59:59"
                                            << QStringList{"IK0AAA", "IZ9ZZZ"};
        QTest::newRow("dal primo giugno") << "01/06/2024 00:00:00" << "" << QStringList{"IZ9ZZZ", "IK0AAA", "IK4CCC", "IK1EEE"};
        QTest::newRow("fino al 31 maggio") << "" << "31/05/2024 23:59:59" << QStringList{"IK0AAA"};
        QTest::newRow("a cavallo dell'anno") << "31/12/2024 00:00:00" << "15/01/2025 23:59:59" << QStringList{"IK4CCC"};
        // Equal bounds at one second still find the entry at that second, so both ends are
        // inclusive.
        QTest::newRow("al secondo") << "15/07/2024 21:35:12" << "15/07/2024 21:35:12" << QStringList{"IK0AAA"};
        QTest::newRow("nulla") << "02/06/2024 00:00:00" << "30/06/2024 23:59:59" << QStringList{};
    }
    void intervallo()
    {
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QStringList, attesi);
        // Empty text means no bound, passed as a null QDateTime.
        const auto momento = [](const QString &t) {
            return t.isEmpty() ? QDateTime() : QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        };
        QStringList trovati;
        for (const VoceAdif &v : VociAdif(dbArchivio(), momento(da), momento(a)))
            trovati << v.nominativo;
        QCOMPARE(trovati, attesi);
    }

    // --dal and --al are dates of QSO_DATE, in UTC: around midnight and the two changes of summer
    // time (Italy is UTC+1 in winter, UTC+2 in summer). Each entry keeps its instant; the second
    // 02:30 of 25/10/2026 (winter time) is not the first.
    void dateUtc_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QStringList>("attesi");
        // 14 January UTC holds the two entries made just after midnight local on 15 January:
        // 23:30:05 and 23:59:59 UTC.
        QTest::newRow("mezzanotte d'inverno, il giorno prima") << "14/01/2025" << "14/01/2025" << QStringList{"IK0AAA", "IK0BBB"};
        QTest::newRow("mezzanotte d'inverno, il giorno") << "15/01/2025" << "15/01/2025" << QStringList{"IK0CCC"};
        QTest::newRow("prima dell'ora legale") << "28/03/2026" << "28/03/2026" << QStringList{"IK0DDD"};
        // 29 March UTC holds IK0EEE, made at 01:59:59 local on 30 March, once summer time has
        // begun.
        QTest::newRow("giorno dell'ora legale") << "29/03/2026" << "29/03/2026" << QStringList{"IK0EEE"};
        QTest::newRow("dopo l'ora legale") << "30/03/2026" << "30/03/2026" << QStringList{"IK0FFF"};
        QTest::newRow("prima dell'ora solare") << "24/10/2026" << "24/10/2026" << QStringList{"IK0GGG"};
        // 25 October UTC holds IK0HHH, made at the second 02:30 local (01:30 UTC), and IK0III at
        // 23:59:59.
        QTest::newRow("giorno dell'ora solare") << "25/10/2026" << "25/10/2026" << QStringList{"IK0HHH", "IK0III"};
        QTest::newRow("solo dal") << "25/10/2026" << "" << QStringList{"IK0HHH", "IK0III"};
        QTest::newRow("solo al") << "" << "14/01/2025" << QStringList{"IK0AAA", "IK0BBB"};
        QTest::newRow("tutto") << "" << ""
                               << QStringList{"IK0AAA", "IK0BBB", "IK0CCC", "IK0DDD", "IK0EEE", "IK0FFF", "IK0GGG", "IK0HHH",
                                              "IK0III"};
    }
    void dateUtc()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QStringList, attesi);
        // Each row makes its own archive, so the book holds exactly the nine entries below.
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("date.mdb"));
        CreaArchivio(percorso, QStringLiteral("k"));
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        LibroQSO libro(db, locale(QStringLiteral("01/01/2025"), QStringLiteral("00:00:00")));
        const struct {
            const char *call, *quando;
            bool inUtc;
        } voci[] = {
            {"IK0AAA", "15/01/2025 00:30:05", false},   // 14/01 23:30:05 UTC
            {"IK0BBB", "15/01/2025 00:59:59", false},   // 14/01 23:59:59 UTC
            {"IK0CCC", "15/01/2025 01:00:00", false},   // 15/01 00:00:00 UTC
            {"IK0DDD", "29/03/2026 00:30:00", false},   // 28/03 23:30 UTC
            {"IK0EEE", "30/03/2026 01:59:59", false},   // 29/03 23:59:59 UTC
            {"IK0FFF", "30/03/2026 02:00:00", false},   // 30/03 00:00 UTC
            {"IK0GGG", "25/10/2026 01:30:00", false},   // 24/10 23:30 UTC
            {"IK0HHH", "25/10/2026 01:30:00", true},    // the second 02:30 local
            {"IK0III", "26/10/2026 00:59:59", false},   // 25/10 23:59:59 UTC
        };
        for (const auto &v : voci) {
            // The text is local time unless inUtc marks it as UTC. For IK0HHH, 01:30 UTC becomes
            // 02:30 local in winter, the second occurrence of that hour.
            QDateTime quando = QDateTime::fromString(QString::fromLatin1(v.quando), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            if (v.inUtc) {
                quando.setTimeSpec(Qt::UTC);
                quando = quando.toLocalTime();
            }
            // The callsigns all differ, so none is a duplicate and each is expected to be
            // registered.
            QCOMPARE(libro.registra(QString::fromLatin1(v.call), quando), LibroQSO::Esito::Registrato);
        }
        // Empty text gives an invalid QDate, taken as no bound.
        const QDate da = QDate::fromString(dal, QStringLiteral("dd/MM/yyyy"));
        const QDate a = QDate::fromString(al, QStringLiteral("dd/MM/yyyy"));
        // Entries are selected by the UTC date they get as QSO_DATE, not by the stored local date.
        const QVector<VoceAdif> trovate = VociAdifDelleDate(db, da, a);
        QStringList trovati;
        for (const VoceAdif &v : trovate)
            trovati << v.nominativo;
        QCOMPARE(trovati, attesi);
        // every QSO_DATE written lies between the dates asked
        for (const Record &r : leggiAdif(TestoAdif(trovate, QDateTime::currentDateTime())).record) {
            const QDate data = QDate::fromString(r.value("QSO_DATE"), QStringLiteral("yyyyMMdd"));
            QVERIFY2((!da.isValid() || data >= da) && (!a.isValid() || data <= a), qPrintable(r.value("QSO_DATE")));
        }
    }

    // An archive written before the book kept band, mode and report: the columns are added, its
    // entries keep everything and are exported as before, new entries keep band, mode and report.
    void migrazioneBandaModoRst()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("vecchio.mdb"));
        {
            Database db;
            db.apri(percorso, QStringLiteral("k"), true);
            // Version 5 stores an instant but has no band, mode or report columns, as the check
            // below asserts.
            AggiornaSchema(db, 5);
            QVERIFY(!db.colonne(QStringLiteral("NominInQSO")).contains(QStringLiteral("Banda")));
            // IstanteUtc is given here because that version already has the column.
            db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora, IstanteUtc) "
                                     "VALUES ('IK0AAA', '15/07/2024', '21:35:12', '2024-07-15 19:35:12')"),
                      {}, Dialetto::SQLite);
        }
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        AggiornaSchema(db);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        // After the upgrade, each of the three columns exists.
        for (const char *c : {"Banda", "Modo", "RST"})
            QVERIFY2(db.colonne(QStringLiteral("NominInQSO")).contains(QLatin1String(c)), c);
        LibroQSO libro(db, locale(QStringLiteral("01/01/2024"), QStringLiteral("00:00:00")));
        // the old entry: nothing to remember, nothing more exported
        QCOMPARE(libro.ultimiDati().banda, QString());
        // A null QDateTime exports the whole book.
        const QByteArray prima = TestoAdif(VociAdif(db, QDateTime()), QDateTime::currentDateTime());
        // The old entry has no callbook row here, so only call, date, time and entity come out.
        QVERIFY(prima.contains("<CALL:6>IK0AAA <QSO_DATE:8>20240715 <TIME_ON:6>193512 <DXCC:3>248"));
        QVERIFY(!prima.contains("<BAND") && !prima.contains("<MODE") && !prima.contains("<RST_SENT"));
        // the same station again: a duplicate in the same band and mode, a new QSO in another
        const QDateTime adesso = locale(QStringLiteral("16/07/2024"), QStringLiteral("10:00:00"));
        // Without band and mode, the new entry matches the old one, which has neither, so it is a
        // duplicate.
        QCOMPARE(libro.registra(QStringLiteral("IK0AAA"), adesso), LibroQSO::Esito::Duplicato);
        // "20M" and "cw" are stored as 20m and CW, as the rows read below show.
        QCOMPARE(libro.registra(QStringLiteral("IK0AAA"), adesso, {QStringLiteral("20M"), QStringLiteral("cw"), QStringLiteral("599")}),
                 LibroQSO::Esito::Registrato);
        // The same band and mode with another report is still a duplicate: the report does not
        // tell QSOs apart.
        QCOMPARE(libro.registra(QStringLiteral("IK0AAA"), adesso, {QStringLiteral("20m"), QStringLiteral("CW"), QStringLiteral("579")}),
                 LibroQSO::Esito::Duplicato);
        // A new band makes a new QSO; the empty report is stored as NULL.
        QCOMPARE(libro.registra(QStringLiteral("IK0AAA"), adesso, {QStringLiteral("40m"), QStringLiteral("CW"), QString()}),
                 LibroQSO::Esito::Registrato);
        // ultimiDati reflects the last entry registered.
        QCOMPARE(libro.ultimiDati().banda, QStringLiteral("40m"));
        QCOMPARE(libro.ultimiDati().modo, QStringLiteral("CW"));
        QCOMPARE(libro.ultimiDati().rst, QString());
        QStringList righe;
        auto st = db.prepara(QStringLiteral("SELECT NOMINATIVO, Banda, Modo, RST FROM NominInQSO ORDER BY velmorin_id"));
        while (st.passo())
            righe << QStringList{st.colonna(0).toString(), st.colonna(1).toString(), st.colonna(2).toString(),
                                 st.colonna(3).isNull() ? QStringLiteral("Null") : st.colonna(3).toString()}
                         .join(QLatin1Char('|'));
        // The old entry's band and mode read back empty and its report as NULL; the duplicates
        // were not stored.
        QCOMPARE(righe, (QStringList{"IK0AAA|||Null", "IK0AAA|20m|CW|599", "IK0AAA|40m|CW|Null"}));
        const QByteArray dopo = TestoAdif(VociAdif(db, QDateTime()), QDateTime::currentDateTime());
        QVERIFY(dopo.contains("<BAND:3>20m <MODE:2>CW <RST_SENT:3>599"));
        // No RST_SENT appears between MODE and DXCC, since the 40m entry has no report.
        QVERIFY(dopo.contains("<BAND:3>40m <MODE:2>CW <DXCC"));
    }

    void comandoDelTool_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QStringList>("attesi");
        QTest::addColumn<QString>("messaggio");
        // With no options, the five readable entries are exported and the count is printed.
        QTest::newRow("tutto") << QStringList{} << 0 << QStringList{"IK0AAA", "IZ9ZZZ", "IK0AAA", "IK4CCC", "IK1EEE"}
                               << "QSO esportati: 5";
        QTest::newRow("dal al") << QStringList{"--dal", "31/05/2024", "--al", "01/06/2024"} << 0
                                << QStringList{"IK0AAA", "IZ9ZZZ"} << "QSO esportati: 2";
        // both QSOs are of 31/05 in UTC: the second was made at 00:00:01 of 01/06 in Italy
        QTest::newRow("solo al") << QStringList{"--al", "31/05/2024"} << 0 << QStringList{"IK0AAA", "IZ9ZZZ"}
                                 << "QSO esportati: 2";
        // 1 June in UTC holds nothing: IZ9ZZZ's 00:00:01 local is still 31 May in UTC.
        QTest::newRow("dal, la mezzanotte italiana") << QStringList{"--dal", "01/06/2024", "--al", "01/06/2024"} << 0
                                                     << QStringList{} << "QSO esportati: 0";
        // 00:30 of 15/01 in Italy is 23:30 of 14/01 in UTC
        QTest::newRow("dal, d'inverno") << QStringList{"--dal", "15/01/2025"} << 0 << QStringList{"IK1EEE"}
                                        << "QSO esportati: 1";
        // 14 January UTC finds IK4CCC, made at 00:30:05 local on the 15th.
        QTest::newRow("al, d'inverno") << QStringList{"--dal", "14/01/2025", "--al", "14/01/2025"} << 0
                                       << QStringList{"IK4CCC"} << "QSO esportati: 1";
        // A wrong date format, an unknown option, and --al before --dal all end with status 2.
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
        // The tool runs on the shared archive of initTestCase, with the row's options appended
        // after the output path.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                QStringList{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini"),
                            QStringLiteral("esporta-adif"), m_archivio->percorso(), uscita}
                    + opzioni);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), stato);
        // The message may come on either stream, so both are searched.
        const QString testo = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(testo.contains(messaggio), qPrintable(testo));
        // A rejected command must leave no output file.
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
        // every QSO_DATE lies between the dates asked
        const QDate dal = QDate::fromString(opzioni.value(opzioni.indexOf("--dal") + 1), QStringLiteral("dd/MM/yyyy"));
        const QDate al = QDate::fromString(opzioni.value(opzioni.indexOf("--al") + 1), QStringLiteral("dd/MM/yyyy"));
        for (const Record &r : adif.record) {
            const QDate data = QDate::fromString(r.value("QSO_DATE"), QStringLiteral("yyyyMMdd"));
            QVERIFY2((!dal.isValid() || data >= dal) && (!al.isValid() || data <= al),
                     qPrintable(r.value("CALL") + QLatin1Char(' ') + r.value("QSO_DATE")));
        }
        // the tool converts with the same time zone
        if (attesi.size() == 5)
            QCOMPARE(adif.record.at(3).value("TIME_ON"), QStringLiteral("233005"));
    }
};

// Provides a main with a QCoreApplication and no GUI that runs every slot of TestAdif.
QTEST_GUILESS_MAIN(TestAdif)
#include "test_adif.moc"
