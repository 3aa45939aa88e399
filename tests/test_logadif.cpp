// A logger's ADIF log: reading it as it stands (header, case, application fields, UTF-8 and
// Windows-1252, malformed files), writing back only what changed, completing it from the
// callbook, its labels.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "archive/Database.h"
#include "qsobook/CompletaLog.h"
#include "qsobook/EtichetteLog.h"
#include "qsobook/LogAdif.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/LogProva.h"
#include "support/Supporto.h"

using namespace vel;
using vel::test::Fixture;

namespace {

// Reads the bytes into a fresh log and returns it even when reading fails: the error sentence is
// only printed. Tests that expect a failure call leggi themselves so that they can check its
// result.
LogAdif letto(const QByteArray &dati)
{
    LogAdif log;
    QString errore;
    if (!log.leggi(dati, &errore))
        qWarning() << errore;
    return log;
}

// Builds the QString from UTF-8, so that accented expected values such as MARÌA compare as
// characters and not as single bytes.
QString u(const char *testo) { return QString::fromUtf8(testo); }

} // namespace

class TestLogAdif : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
private slots:
    void initTestCase()
    {
        // The archive is opened once for the whole class, not once per test, so the completion and
        // label tests below all read the same data. CallbookDelLog runs only after the archive
        // exists.
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        test::CallbookDelLog();
    }
    void cleanupTestCase() { m_archivio.reset(); }

    // ---- reading --------------------------------------------------------------------------

    void ilLogSiLeggeComeSta()
    {
        // The Fixture log must read as 11 records with a header, detected as UTF-8, with no
        // warnings.
        const LogAdif log = letto(Fixture);
        QCOMPARE(log.numeroRecord(), 11);
        QVERIFY(log.haIntestazione());
        QCOMPARE(log.codifica(), CodificaLog::Utf8);
        QVERIFY(log.avvisi().isEmpty());
        // The lookup by name ignores case: "notes" finds the field. The value keeps the case it
        // was written in, as is0bbb shows.
        QCOMPARE(log.valore(1, "CALL"), QStringLiteral("is0bbb"));
        QCOMPARE(log.valore(1, "NAME"), u("MARÌA"));
        QCOMPARE(log.valore(3, "notes"), u("nota: già <x>"));
        QCOMPARE(log.valore(3, "EPC"), QStringLiteral("12345"));
        QCOMPARE(log.valore(0, "APP_LOGGER1_ID"), QStringLiteral("0001"));
        QCOMPARE(log.nomiCampi(0), QStringList({"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "RST_SENT", "APP_LOGGER1_ID"}));
        // trovato starts as true so that the second lookup proves valore sets it to false. In
        // record 7 the QTH is present but empty (true, empty string) and the NAME is absent
        // (false, empty string).
        bool trovato = true;
        QCOMPARE(log.valore(7, "QTH", &trovato), QString());
        QVERIFY(trovato);
        QCOMPARE(log.valore(7, "NAME", &trovato), QString());
        QVERIFY(!trovato);
        QCOMPARE(log.valore(8, "QSO_DATE"), QStringLiteral("20240309"));
        // what is not changed is written back byte for byte
        QCOMPARE(log.testo(), Fixture);
    }

    // The shapes of files loggers write, each read and written back unchanged.
    void formeDiFile_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("nome");   // NAME of the first record
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<QString>("avviso");
        // An empty avviso means no particular warning is expected.
        QTest::newRow("senza intestazione") << QByteArray("<CALL:5>I0AAA<NAME:4>LUCA<EOR><CALL:5>I0BBB<EOR>") << 2 << "LUCA" << false << "";
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf<CALL:5>I0AAA <NAME:7>NICOL\xc3\x92 <EOR>\r\n") << 1 << u("NICOLÒ") << false << "";
        // There is no byte-order mark and the name byte is not UTF-8, so the reader must fall back
        // to Windows-1252 and still give NICOLÒ.
        QTest::newRow("Windows-1252") << QByteArray("Log\n<EOH>\n<CALL:5>I0AAA <NAME:6>NICOL\xd2 <EOR>\n") << 1 << u("NICOLÒ") << true << "";
        QTest::newRow("tipo e maiuscole miste") << QByteArray("<Call:5:S>I0AAA <Name:4:s>LUCA <Eor>") << 1 << "LUCA" << false << "";
        // The record that is not closed still counts, giving 2 records, and the reader warns that
        // the file does not end with <EOR>.
        QTest::newRow("ultimo record senza EOR") << QByteArray("<CALL:5>I0AAA <NAME:4>LUCA <EOR>\n<CALL:5>I0BBB <NAME:3>ADA\n") << 2
                                                 << "LUCA" << false << "non termina con <EOR>";
        // NAME declares 6, while NICOLÒ takes 7 bytes but 6 characters. The length is therefore
        // read in characters, with a warning.
        QTest::newRow("lunghezza in caratteri") << QByteArray("<CALL:5>I0AAA <NAME:6>NICOL\xc3\x92 <EOR>") << 1 << u("NICOLÒ") << false
                                                << "in caratteri";
        // Free text before the first tag with no <EOH> is warned about but still gives one record.
        QTest::newRow("testo senza EOH") << QByteArray("esportato da un programma\n<CALL:5>I0AAA <NAME:4>LUCA <EOR>\n") << 1 << "LUCA"
                                         << false << "Manca <EOH>";
        // A field before <EOH> belongs to the header, so only the CALL/NAME record counts.
        QTest::newRow("intestazione che inizia con un campo") << QByteArray("<ADIF_VER:5>3.1.4<EOH><CALL:5>I0AAA<NAME:4>LUCA<EOR>") << 1
                                                              << "LUCA" << false << "";
        // The stray '<' tags, the second <EOR> that closes an empty record and the trailing <br>
        // add no record and no warning.
        QTest::newRow("EOR doppio e minore sparso") << QByteArray("<a <b> <CALL:5>I0AAA<NAME:4>LUCA<EOR><EOR>\n<br>") << 1 << "LUCA"
                                                    << false << "";
    }
    void formeDiFile()
    {
        QFETCH(QByteArray, dati);
        QFETCH(int, record);
        QFETCH(QString, nome);
        QFETCH(bool, windows1252);
        QFETCH(QString, avviso);
        LogAdif log;
        QString errore;
        QVERIFY2(log.leggi(dati, &errore), qPrintable(errore));
        QCOMPARE(log.numeroRecord(), record);
        QCOMPARE(log.valore(0, "NAME"), nome);
        QCOMPARE(log.codifica() == CodificaLog::Windows1252, windows1252);
        // contains("") is always true, so rows with an empty avviso pass here. The next line
        // checks that a warning exists whenever one is expected.
        QCOMPARE(log.avvisi().join(' ').contains(avviso), true);
        QVERIFY(avviso.isEmpty() || !log.avvisi().isEmpty());
        if (avviso.contains(QLatin1String("EOR"))) {
            // The written text drops the input's final newline and appends " <EOR>\n". For example
            // "...<NAME:3>ADA\n" becomes "...<NAME:3>ADA <EOR>\n". Reading it again must give the
            // same record count.
            QCOMPARE(log.testo(), dati.left(dati.size() - 1) + " <EOR>\n");   // closed when written
            QCOMPARE(letto(log.testo()).numeroRecord(), record);
        } else {
            // Every other shape must come back byte for byte.
            QCOMPARE(log.testo(), dati);
        }
    }

    // What a reader must refuse, with a sentence that says why; never a crash.
    void fileMalformati_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("motivo");
        // The error names the field, the line and the record, and states the declared length.
        QTest::newRow("lunghezza oltre la fine") << QByteArray("<CALL:5>I0AAA <NAME:40>LUCA <EOR>\n") << "NAME alla riga 1 (record 1) dichiara 40 byte";
        QTest::newRow("CALL:99999999") << QByteArray("<EOH>\n<CALL:5>I0AAA<EOR>\n<CALL:99999999>I0BBB<EOR>") << "CALL alla riga 3 (record 2) dichiara 99999999";
        // The reason speaks of characters, so a length that overruns in bytes is also checked as
        // characters before the read is refused.
        QTest::newRow("caratteri oltre la fine") << QByteArray("<CALL:5>I0AAA<EOR><CALL:5>T70\xef\xa3\xbf") << "dichiara 5 caratteri";
        // A 12-digit length is not taken as a field at all. Nothing forms a record, so the reason
        // is "non contiene record" and not a length.
        QTest::newRow("lunghezza di 12 cifre") << QByteArray("<CALL:123456789012>I0AAA<EOR>") << "non contiene record";
        QTest::newRow("vuoto") << QByteArray() << "non contiene record";
        // A header alone counts as no records, the same as empty input.
        QTest::newRow("solo intestazione") << QByteArray("Log\n<PROGRAMID:4>PROV<EOH>\n") << "non contiene record";
        QByteArray spazzatura;
        // 4096 bytes from a fixed formula, identical on every run. The empty reason means only the
        // failure and a non-empty sentence are checked.
        for (int i = 0; i < 4096; ++i)
            spazzatura += char((i * 7919 + 13) % 251);
        QTest::newRow("byte a caso") << spazzatura << "";
        // The size 12 is passed explicitly because the literal holds NUL bytes. Without it the
        // QByteArray would stop at the first \x00.
        QTest::newRow("spazzatura binaria con un campo troncato") << QByteArray("\x00\x01\xff<CALL:5>I0\x00", 12) << "dichiara 5 byte";
    }
    void fileMalformati()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, motivo);
        LogAdif log;
        QString errore;
        QVERIFY(!log.leggi(dati, &errore));
        QVERIFY2(!errore.isEmpty() && errore.contains(motivo), qPrintable(errore));
        // A failed read must leave no records behind.
        QCOMPARE(log.numeroRecord(), 0);
    }

    void fileNonLeggibili()
    {
        // The temporary directory is empty. A missing path and the directory itself must give two
        // different sentences.
        const QTemporaryDir cartella;
        LogAdif log;
        QString errore;
        QVERIFY(!log.leggiFile(cartella.filePath(QStringLiteral("manca.adi")), &errore));
        QVERIFY(errore.contains(QLatin1String("non esiste")));
        QVERIFY(!log.leggiFile(cartella.path(), &errore));
        QVERIFY(errore.contains(QStringLiteral("non è un file")));
    }

    // ---- fields -----------------------------------------------------------------------------

    void impostaSostituisceOAggiunge()
    {
        // Lower-case tags and an empty NAME check that edits keep the file's own spelling and
        // order.
        LogAdif log = letto("<call:5>I0AAA <name:0> <qth:4>ROMA\n<EOR>\n");
        // The empty field is replaced where it stands, keeping the tag "name", and its length
        // becomes 7 bytes.
        log.imposta(0, "NAME", u("NICOLÒ"));     // the empty field, in its place
        log.imposta(0, "GRIDSQUARE", QStringLiteral("JN61FV"));
        // Names match regardless of case, so this replaces the GRIDSQUARE just added and keeps its
        // first spelling. Added fields go after the last field and before the record's own
        // newline.
        log.imposta(0, "gridsquare", QStringLiteral("JN61FW"));   // the same added field
        // An empty value adds no field.
        log.imposta(0, "EMAIL", QString());                      // nothing
        QVERIFY(log.modificato(0));
        QCOMPARE(log.testo(), QByteArray("<call:5>I0AAA <name:7>NICOL\xc3\x92 <qth:4>ROMA <GRIDSQUARE:6>JN61FW\n<EOR>\n"));
        // The second record's single byte makes the whole log Windows-1252. Later edits are
        // written in that encoding, so NICOLÒ takes 6 bytes.
        LogAdif w = letto("<CALL:5>I0AAA <EOR>\n<CALL:5>I0BBB <NAME:5>J\xd6RGE <EOR>\n");
        QCOMPARE(w.codifica(), CodificaLog::Windows1252);
        w.imposta(0, "NAME", u("NICOLÒ"));
        w.imposta(0, "NOTES", u("Łódź"));   // not in the set: transliterated
        // The untouched record must not count as modified and keeps its bytes.
        QVERIFY(!w.modificato(1));
        QCOMPARE(w.testo(), QByteArray("<CALL:5>I0AAA <NAME:6>NICOL\xd2 <NOTES:4>Lodz <EOR>\n<CALL:5>I0BBB <NAME:5>J\xd6RGE <EOR>\n"));
    }

    void traslitterazione_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("righe");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("accenti") << u("NICOLÒ FORLÌ Perché") << false << "NICOLO FORLI Perche";
        QTest::newRow("legature e apostrofi") << u("Straße Œuvre D’ANGELO «x»") << false << "Strasse OEuvre D'ANGELO \"x\"";
        // Each character with no ASCII form becomes one '?'.
        QTest::newRow("senza forma ASCII") << u("東京 ok") << false << "?? ok";
        // Without line mode each control character becomes a space, so "\r\n" becomes two spaces.
        // With line mode the CR LF is kept and only the tab becomes a space.
        QTest::newRow("controlli") << u("a\tb\r\nc") << false << "a b  c";
        QTest::newRow("righe") << u("a\tb\r\nc") << true << "a b\r\nc";
    }
    void traslitterazione()
    {
        QFETCH(QString, testo);
        QFETCH(bool, righe);
        QFETCH(QString, ascii);
        QCOMPARE(TraslitteraAscii(testo, righe), ascii);
    }

    void coppiaAsciiEIntl()
    {
        QCOMPARE(CoppiaCampiAdif("NAME", QStringLiteral("LUCA")), QByteArray("<NAME:4>LUCA"));
        // A non-ASCII value gives the ASCII field plus an _INTL twin in UTF-8, whose length is 7
        // bytes.
        QCOMPARE(CoppiaCampiAdif("NAME", u("NICOLÒ")), QByteArray("<NAME:6>NICOLO <NAME_INTL:7>NICOL\xc3\x92"));
        // EMAIL gets only the transliterated field, with no _INTL twin.
        QCOMPARE(CoppiaCampiAdif("EMAIL", u("nicolò@x.it")), QByteArray("<EMAIL:11>nicolo@x.it"));
        // The newline becomes CR LF in both fields, and the lengths count it. "A\r\nVIA BRA" is
        // 1+2+7 = 10, and the _INTL one is 11 because À takes two bytes.
        QCOMPARE(CoppiaCampiAdif("ADDRESS", u("A\nVIA BRÀ")), QByteArray("<ADDRESS:10>A\r\nVIA BRA <ADDRESS_INTL:11>A\r\nVIA BR\xc3\x80"));
        // An empty value writes nothing.
        QCOMPARE(CoppiaCampiAdif("QTH", QString()), QByteArray());
    }

    void statoDellaProvincia_data()
    {
        QTest::addColumn<QString>("pr");
        QTest::addColumn<int>("dxcc");
        QTest::addColumn<QString>("stato");
        QTest::newRow("Roma") << "RM" << 248 << "RM";
        // The code is trimmed and put in upper case before the lookup.
        QTest::newRow("minuscole") << " mi " << 248 << "MI";
        QTest::newRow("Barletta, nuova") << "BT" << 248 << "BT";
        // Old province codes map to their current ADIF codes.
        QTest::newRow("Forlì, vecchio codice") << "FO" << 248 << "FC";
        QTest::newRow("Pesaro, vecchio codice") << "PS" << 248 << "PU";
        QTest::newRow("Cagliari in Sardegna") << "CA" << 225 << "CA";
        QTest::newRow("Carbonia-Iglesias") << "CI" << 225 << "CI";
        QTest::newRow("Sud Sardegna, non in ADIF") << "SU" << 225 << "";
        // A province is kept only when it matches the entity: Cagliari with the Italian entity, or
        // Roma with the Sardinian one, gives nothing.
        QTest::newRow("Cagliari con DXCC Italia") << "CA" << 248 << "";
        QTest::newRow("Roma con DXCC Sardegna") << "RM" << 225 << "";
        QTest::newRow("San Marino") << "RSM" << 278 << "";
        QTest::newRow("ignota") << "XX" << 248 << "";
    }
    void statoDellaProvincia()
    {
        QFETCH(QString, pr);
        QFETCH(int, dxcc);
        QFETCH(QString, stato);
        QCOMPARE(StatoAdif(pr, dxcc), stato);
    }

    // ---- completing ---------------------------------------------------------------------------

    void completamento()
    {
        LogAdif log = letto(Fixture);
        const RiepilogoCompletamento r = CompletaLog(dbArchivio(), log, {});
        QCOMPARE(r.letti, 11);
        // 11 read = 7 completed + 1 not Italian + 2 not in the archive + 1 without a callsign, and
        // none unchanged. IK0ZZZ is listed once although two of its records are not found.
        QCOMPARE(r.completati, 7);
        QCOMPARE(r.nonItaliani, 1);
        QCOMPARE(r.nonInArchivio, 2);
        QCOMPARE(r.invariati, 0);
        QCOMPARE(r.senzaNominativo, 1);
        QCOMPARE(r.nonTrovati, QStringList{"IK0ZZZ"});
        const QByteArray uscita = log.testo();
        // The output is read again, so it must parse as well as hold the values.
        const LogAdif c = letto(uscita);
        QCOMPARE(c.numeroRecord(), 11);
        // I0AAA: everything, the name twice (ASCII and whole)
        QCOMPARE(c.valore(0, "NAME"), QStringLiteral("NICOLO D'ANGELO"));
        QCOMPARE(c.valore(0, "NAME_INTL"), u("NICOLÒ D'ANGELO"));
        // The address lines are joined with CR LF, and the country is the last line.
        QCOMPARE(c.valore(0, "ADDRESS"), QStringLiteral("NICOLO D'ANGELO\r\nVIA ROMA 1\r\n00100 ROMA (RM)\r\nItaly"));
        QCOMPARE(c.valore(0, "ADDRESS_INTL"), u("NICOLÒ D'ANGELO\r\nVIA ROMA 1\r\n00100 ROMA (RM)\r\nItaly"));
        QCOMPARE(c.valore(0, "QTH"), QStringLiteral("ROMA"));
        // ROMA is pure ASCII, so no QTH_INTL twin is written.
        QVERIFY(c.valore(0, "QTH_INTL").isEmpty());
        QCOMPARE(c.valore(0, "STATE"), QStringLiteral("RM"));
        QCOMPARE(c.valore(0, "GRIDSQUARE"), QStringLiteral("JN61FV"));
        QCOMPARE(c.valore(0, "EMAIL"), QStringLiteral("i0aaa@esempio.it"));
        QCOMPARE(c.valore(0, "DXCC"), QStringLiteral("248"));
        QCOMPARE(c.valore(0, "COUNTRY"), QStringLiteral("ITALY"));
        // IS0BBB: Sardinia; its own NAME stays
        QCOMPARE(c.valore(1, "NAME"), u("MARÌA"));
        QVERIFY(c.valore(1, "NAME_INTL").isEmpty());
        QCOMPARE(c.valore(1, "DXCC"), QStringLiteral("225"));
        QCOMPARE(c.valore(1, "COUNTRY"), QStringLiteral("SARDINIA"));
        QCOMPARE(c.valore(1, "STATE"), QStringLiteral("CA"));
        // T70CCC: San Marino, no subdivision
        QCOMPARE(c.valore(2, "DXCC"), QStringLiteral("278"));
        QCOMPARE(c.valore(2, "COUNTRY"), QStringLiteral("SAN MARINO"));
        QVERIFY(c.valore(2, "ADDRESS").endsWith(QLatin1String("47890 SAN MARINO (SM)\r\nSan Marino")));
        QVERIFY(c.valore(2, "STATE").isEmpty());
        // IK3HQD/P: the person and the entity, not the home town, locator or province
        QCOMPARE(c.valore(3, "NAME"), QStringLiteral("PAOLO BIANCHI"));
        QCOMPARE(c.valore(3, "ADDRESS_INTL"), u("PAOLO BIANCHI\r\nPIAZZA BRÀ 4\r\n37121 VERONA (VR)\r\nItaly"));
        QCOMPARE(c.valore(3, "DXCC"), QStringLiteral("248"));
        // A /P station gets its person and entity, but no home town, locator or province.
        for (const char *campo : {"QTH", "GRIDSQUARE", "STATE"})
            QVERIFY2(c.valore(3, campo).isEmpty(), campo);
        // 9A/IK3HQD: worked abroad: no entity either
        QCOMPARE(c.valore(4, "EMAIL"), QStringLiteral("ik3hqd@esempio.it"));
        // An operator working under a foreign prefix gets no DXCC or COUNTRY.
        QVERIFY(c.valore(4, "DXCC").isEmpty());
        QVERIFY(c.valore(4, "COUNTRY").isEmpty());
        // IZ5DDD: the empty QTH filled in its place; Forlì's old code moved
        QCOMPARE(c.valore(7, "QTH"), QStringLiteral("FORLI"));
        QCOMPARE(c.valore(7, "QTH_INTL"), u("FORLÌ"));
        // The empty QTH is filled in place, so it stays the second field.
        QCOMPARE(c.nomiCampi(7).mid(0, 3), QStringList({"CALL", "QTH", "QSO_DATE"}));
        QCOMPARE(c.valore(7, "STATE"), QStringLiteral("FC"));
        // IS0FFF: Sud Sardegna has no ADIF code
        QVERIFY(c.valore(8, "STATE").isEmpty());
        QCOMPARE(c.valore(8, "QTH"), QStringLiteral("CARBONIA"));

        // untouched: the header, the records not completed, every field read, in its order
        QVERIFY(uscita.startsWith(Fixture.left(Fixture.indexOf("<CALL:5>I0AAA"))));
        // Records that are not completed, and the comment text between them, survive intact.
        for (const char *intero : {"<CALL:6>DL1ABC <QSO_DATE:8>20240306 <EOR>\na comment < between records\n<CALL:6>IK0ZZZ "
                                   "<QSO_DATE:8>20240307 <EOR>\n",
                                   "<CALL:6>IK0ZZZ <QSO_DATE:8>20240310 <EOR>\n<QSO_DATE:8>20240311 <EOR>\n"})
            QVERIFY2(uscita.contains(intero), intero);
        QVERIFY(uscita.contains("<APP_LOGGER1_ID:4>0001 <NAME:15>NICOLO D'ANGELO <NAME_INTL:16>"));
        QVERIFY(uscita.contains("<NOTES:14>nota: gi\xc3\xa0 <x> <EPC:5>12345 <NAME:13>PAOLO BIANCHI"));
        // Fields added to a record written one field per line follow the same layout.
        QVERIFY(uscita.contains("<CALL:6>IS0FFF\n<QSO_DATE:8>20240309\n<NAME:12>EFISIO PIRAS\n"));   // one field a line
        const LogAdif prima = letto(Fixture);
        // Every original field must keep its position and its value. The only exception is record
        // 7's QTH, which was empty and has been filled.
        for (int i = 0; i < prima.numeroRecord(); ++i) {
            const QStringList nomi = prima.nomiCampi(i);
            QCOMPARE(c.nomiCampi(i).mid(0, nomi.size()), nomi);
            for (const QString &n : nomi)
                if (!(i == 7 && n == QLatin1String("QTH")))
                    QCOMPARE(c.valore(i, n.toLatin1()), prima.valore(i, n.toLatin1()));
        }

        // a log already completed has nothing more to get
        LogAdif ancora = letto(uscita);
        // A second pass over the completed log finds nothing to add. The 7 records count as
        // unchanged, and the text stays identical.
        const RiepilogoCompletamento r2 = CompletaLog(dbArchivio(), ancora, {});
        QCOMPARE(r2.completati, 0);
        QCOMPARE(r2.invariati, 7);
        QCOMPARE(ancora.testo(), uscita);
    }

    void sovrascrivi()
    {
        LogAdif log = letto(Fixture);
        // Passing true turns overwriting on, which the comment below calls sovrascrivi.
        const RiepilogoCompletamento r = CompletaLog(dbArchivio(), log, {true});
        QCOMPARE(r.completati, 7);
        const QByteArray uscita = log.testo();
        // replaced in its place, its tag spelled as it was
        QVERIFY(uscita.contains("<rst_sent:3>599 <name:11>MARIA SANNA <ADDRESS:"));
        const LogAdif c = letto(uscita);
        QCOMPARE(c.valore(1, "NAME"), QStringLiteral("MARIA SANNA"));
        // MARIA SANNA is ASCII, so no NAME_INTL is added.
        QVERIFY(c.valore(1, "NAME_INTL").isEmpty());
        // a present field with a different value is replaced; the same value leaves it alone
        LogAdif l = letto("<CALL:5>I0AAA <NAME:4>NICO <NAME_INTL:4>NICO <QTH:4>ROMA <EOR>");
        CompletaLog(dbArchivio(), l, {true});
        QCOMPARE(l.valore(0, "NAME"), QStringLiteral("NICOLO D'ANGELO"));
        QCOMPARE(l.valore(0, "NAME_INTL"), u("NICOLÒ D'ANGELO"));
        // NAME and NAME_INTL differ from the callbook and are replaced in place, while QTH ROMA
        // already matches and stays.
        QVERIFY(l.testo().startsWith("<CALL:5>I0AAA <NAME:15>NICOLO D'ANGELO <NAME_INTL:16>NICOL\xc3\x92 D'ANGELO <QTH:4>ROMA "));
        // a field present only as its _INTL twin counts as present without sovrascrivi
        LogAdif t = letto("<CALL:5>I0AAA <NAME_INTL:4>NICO <EOR>");
        CompletaLog(dbArchivio(), t, {});
        // With overwriting off, a NAME_INTL alone counts as a NAME already there, so no NAME is
        // added.
        QVERIFY(t.valore(0, "NAME").isEmpty());
    }

    void annullamento()
    {
        LogAdif log = letto(Fixture);
        QList<QPair<int, int>> chiamate;
        // Returning false at the first progress call stops at once. The call is (0, 11), and
        // nothing is completed.
        const RiepilogoCompletamento r = CompletaLog(dbArchivio(), log, {}, [&chiamate](int fatti, int totale) {
            chiamate.append({fatti, totale});
            return false;
        });
        QVERIFY(r.annullato);
        QCOMPARE(chiamate, (QList<QPair<int, int>>{{0, 11}}));
        QCOMPARE(r.completati, 0);
        LogAdif tutto = letto(Fixture);
        chiamate.clear();
        // When the callback always goes on, the last report is (11, 11).
        CompletaLog(dbArchivio(), tutto, {}, [&chiamate](int fatti, int totale) {
            chiamate.append({fatti, totale});
            return true;
        });
        QCOMPARE(chiamate.last(), (QPair<int, int>{11, 11}));
    }

    void riepilogo()
    {
        RiepilogoCompletamento r;
        r.letti = 5;
        r.completati = 2;
        r.nonInArchivio = 3;
        r.nonTrovati = QStringList{"IK0AAA", "IK0BBB", "IK0CCC"};
        // With a limit of 2, the first two missing callsigns are listed and the rest are summed as
        // "... e altri 1".
        QCOMPARE(RigheRiepilogo(r, 2), QStringList({"Record letti: 5", "Completati: 2", "Non italiani: 0", "Non in archivio: 3",
                                                    "Invariati: 0", "Nominativi non in archivio:", "IK0AAA", "IK0BBB",
                                                    "... e altri 1"}));
    }

    // ---- labels -------------------------------------------------------------------------------

    void etichetteDelLog()
    {
        // IK3HQD and an IW1NOA record are appended to the fixture, so the labels can be tested for
        // deduplication and for a station with no address.
        const LogAdif log = letto(Fixture + "<CALL:6>IK3HQD <QSO_DATE:8>20240312 <EOR>\n<CALL:6>IW1NOA <EOR>\n");
        const EtichetteDelLog e = EtichetteDaLog(dbArchivio(), log, {});
        // once per station (IK3HQD/P, 9A/IK3HQD and IK3HQD are one), in callsign order
        QStringList nominativi;
        for (const Etichetta &x : e.etichette)
            nominativi << x.nominativo;
        // Six labels, one per station and sorted by callsign. DL1ABC, IK0ZZZ and IW1NOA have none.
        QCOMPARE(nominativi, QStringList({"I0AAA", "IK3HQD", "IS0BBB", "IS0FFF", "IZ5DDD", "T70CCC"}));
        QCOMPARE(e.etichette.at(1).indirizzo, u("PIAZZA BRÀ 4"));
        QVERIFY(e.etichette.at(1).righeAggiunte.isEmpty());
        QCOMPARE(e.nonTrovati, QStringList{"IK0ZZZ"});
        QCOMPARE(e.senzaIndirizzoNominativi, QStringList{"IW1NOA"});
        QCOMPARE(e.nonItaliani, 2);   // DL1ABC and the record without CALL

        // QSL labels: one per QSO with the contact data; a period of QSO_DATE
        const EtichetteDelLog q = EtichetteDaLog(dbArchivio(), log, {true, QDate(2024, 3, 1), QDate(2024, 3, 5)});
        QCOMPARE(q.etichette.size(), 5);   // I0AAA, IK3HQD/P, 9A/IK3HQD, IS0BBB, T70CCC
        QCOMPARE(q.fuoriPeriodo, 8);
        QCOMPARE(q.etichette.at(0).righeAggiunte,
                 QStringList({"To Radio I0AAA  01/03/2024 14:30 UTC", "20M  SSB  RST 59"}));
        QCOMPARE(q.etichette.at(1).righeAggiunte.first(), QStringLiteral("To Radio IK3HQD/P  04/03/2024 11:00 UTC"));
        QCOMPARE(q.etichette.at(2).righeAggiunte.first(), QStringLiteral("To Radio 9A/IK3HQD  05/03/2024 12:00 UTC"));
        QCOMPARE(q.etichette.at(3).righeAggiunte.last(), QStringLiteral("40M  CW  RST 599"));
        QVERIFY(MessaggioEtichetteLog(e).contains(QLatin1String("Non in archivio: 1 (IK0ZZZ)")));
    }
};

// Runs without a GUI application, because these tests open no windows.
QTEST_GUILESS_MAIN(TestLogAdif)
#include "test_logadif.moc"
