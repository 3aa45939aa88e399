// Start-up: parameters, two-digit years, single instance, archive that cannot be opened, splash texts.
#include <QtTest>

#include "platform/Impostazioni.h"
#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "startup/Modulo1.h"
#include "startup/Percorsi.h"
#include "startup/Testo3D.h"
#include "mainwindow/gui/frmSplash.h"
#include "appearance/gui/Immagini.h"
#include "startup/gui/frm_Wait.h"
#include "support/Supporto.h"

using namespace vel;

namespace {
// Reads a whole file so tests can compare bytes before and after a run. A missing or unreadable
// file yields an empty array, so a file that never existed compares equal to one that stays
// absent.
QByteArray contenuto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Resets the globals that LeggiParametri and Main fill, so each case sees only what the run under
// test sets. Without it, a value left by an earlier case could pass for a freshly parsed one.
void azzeraGlobali()
{
    ParSfondo = 0;
    DataAggiornamento = QDate();
    FlagSfondo = FlagMovLogo = FlagRistat = false;
}
} // namespace

class TestAvvio : public QObject {
    Q_OBJECT
    // the user's data folder of each test: never the real one
    std::unique_ptr<QTemporaryDir> m_dati;
    // The archive's path inside the per-test data folder. It follows XDG_DATA_HOME as set in init,
    // so it only means something after init has run.
    QString archivioNeiDati() const { return QDir(CartellaDatiUtente()).filePath(QStringLiteral("velmorin_cfr.mdb")); }

private slots:
    void init()
    {
        // Each test gets a fresh temporary folder. Replacing the unique_ptr deletes the previous
        // folder and its contents.
        m_dati = std::make_unique<QTemporaryDir>();
        // Points the data folder used by the code under test inside the temporary folder, away
        // from the user's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dati->path()));
    }
    void cleanup()
    {
        // Removes the write-check hook that copiaDaProgrammaDiSolaLettura installs. Its lambda
        // captures a local by reference, so it must not outlive that test.
        verificaScrittura = nullptr;
        // Drops the parameter recordset before the shared archive is closed. Closing it means the
        // next test starts with no archive open, which several tests check with aperto().
        rsParametri.reset();
        dbArchivio().chiudi();
        // Deletes every top-level window a run of Main left behind, except frm_Wait windows.
        const auto finestre = QApplication::topLevelWidgets();
        for (QWidget *w : finestre)
            if (!qobject_cast<gui::frm_Wait *>(w))
                delete w;
    }

    void leggiParametri_data()
    {
        // Each row's list holds name/value pairs laid end to end. leggiParametri inserts them two
        // at a time.
        QTest::addColumn<QStringList>("righe");   // name, value, name, value...
        QTest::addColumn<int>("sfondo");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("flagSfondo");
        QTest::addColumn<bool>("flagMovLogo");
        QTest::addColumn<bool>("flagRistat");
        QTest::newRow("nessuna riga") << QStringList{} << 0 << QDate() << false << false << false;
        // DATAAGG "0501" is month 05 and two-digit year 01, so the expected date is 1 May 2001.
        // FLAGRISTAT accepts "True" as well as "1".
        QTest::newRow("valori normali") << QStringList{"SFONDO", "3", "DATAAGG", "0501", "FLAGSFONDO", "1",
                                                       "FLAGMOVLOGO", "0", "FLAGRISTAT", "True"}
                                        << 3 << QDate(2001, 5, 1) << true << false << true;
        // Keys are matched ignoring case and surrounding spaces, and "-1" counts as true for a
        // flag.
        QTest::newRow("chiavi in minuscolo con spazi") << QStringList{" sfondo", " 3", "flagsfondo ", "-1", " FlagRistat ", "false"}
                                                       << 3 << QDate() << true << false << false;
        // SFONDO takes the leading number and rounds it: "2.5abc" gives 2.5, which becomes 2,
        // while "3.5" becomes 4, so halves go to the even neighbour.
        QTest::newRow("numero iniziale, pari") << QStringList{"SFONDO", "2.5abc"} << 2 << QDate() << false << false << false;
        QTest::newRow("numero iniziale, dispari") << QStringList{"SFONDO", "3.5"} << 4 << QDate() << false << false << false;
        // A value too large for an int leaves the background at 0 instead of wrapping.
        QTest::newRow("sfondo fuori misura") << QStringList{"SFONDO", "99999999999"} << 0 << QDate() << false << false << false;
        QTest::newRow("sfondo non numerico") << QStringList{"SFONDO", "abc"} << 0 << QDate() << false << false << false;
        // Rows are applied in order, so a later duplicate overwrites an earlier one even when the
        // key's case differs.
        QTest::newRow("ultimo duplicato vince") << QStringList{"SFONDO", "4", "SFONDO", "7", "FLAGMOVLOGO", "1", "flagmovlogo", "0"}
                                                << 7 << QDate() << false << false << false;
        // Any nonzero number sets a flag, while a word that is neither a number nor true/false
        // leaves it false.
        QTest::newRow("flag numerico") << QStringList{"FLAGMOVLOGO", "2"} << 0 << QDate() << false << true << false;
        QTest::newRow("flag illeggibile") << QStringList{"FLAGMOVLOGO", "forse"} << 0 << QDate() << false << false << false;
        // An invalid month or a value shorter than four characters leaves the date null.
        QTest::newRow("dataagg mese 13") << QStringList{"DATAAGG", "1301"} << 0 << QDate() << false << false << false;
        QTest::newRow("dataagg corto") << QStringList{"DATAAGG", "501"} << 0 << QDate() << false << false << false;
        // Two-digit years below 80 land in the 2000s and 80 and above in the 1900s; annoDueCifre
        // pins down both sides of that boundary.
        QTest::newRow("anno 2030") << QStringList{"DATAAGG", "0130"} << 0 << QDate(2030, 1, 1) << false << false << false;
        QTest::newRow("anno 1999") << QStringList{"DATAAGG", "1299"} << 0 << QDate(1999, 12, 1) << false << false << false;
        QTest::newRow("chiave sconosciuta") << QStringList{"ALTRO", "5"} << 0 << QDate() << false << false << false;
    }
    void leggiParametri()
    {
        QFETCH(QStringList, righe);
        test::ArchivioProva a;
        // Empties Parametri in the test archive so only this row's pairs are read.
        dbArchivio().esegui(QStringLiteral("DELETE FROM Parametri"));
        // The condition i + 1 < size skips a lone trailing name that has no value.
        for (int i = 0; i + 1 < righe.size(); i += 2)
            dbArchivio().esegui(QStringLiteral("INSERT INTO Parametri (NomeParam, ValoreParam) VALUES (?, ?)"),
                                {righe.at(i), righe.at(i + 1)});
        azzeraGlobali();
        LeggiParametri();
        // QTEST compares against the column with that name in the current data row.
        QTEST(ParSfondo, "sfondo");
        QTEST(DataAggiornamento, "data");
        QTEST(FlagSfondo, "flagSfondo");
        QTEST(FlagMovLogo, "flagMovLogo");
        QTEST(FlagRistat, "flagRistat");
    }

    void annoDueCifre()
    {
        // The pivot is 80: 0 to 79 map to 2000 to 2079, and 80 to 99 map to 1980 to 1999.
        QCOMPARE(AnnoDaDueCifre(0), 2000);
        QCOMPARE(AnnoDaDueCifre(29), 2029);
        QCOMPARE(AnnoDaDueCifre(30), 2030);
        QCOMPARE(AnnoDaDueCifre(79), 2079);
        QCOMPARE(AnnoDaDueCifre(80), 1980);
        QCOMPARE(AnnoDaDueCifre(99), 1999);
        QCOMPARE(DataDaMMAA(QStringLiteral("0501")), QDate(2001, 5, 1));
        // A non-digit character or month 00 must give an invalid date, not a guessed one.
        QVERIFY(!DataDaMMAA(QStringLiteral("00A1")).isValid());
        QVERIFY(!DataDaMMAA(QStringLiteral("0001")).isValid());
    }

    void scia3D()
    {
        // depth 3: 250, 247 ... 151 is 34 copies; depth 1: 101 copies; then the final text
        auto p3 = PassiTesto3D(0, 0, 4, 3);
        QCOMPARE(int(p3.size()), 34 + 1);
        QCOMPARE(p3.front().colore, QColor(250, 250, 255));
        QCOMPARE(p3[33].colore, QColor(151, 151, 255));
        // Copy index 33 is the 34th copy and sits 34 units along both axes, so each copy moves one
        // unit further per step, starting at one.
        QCOMPARE(p3[33].posizione, QPointF(34, 34));
        // The final text is dark blue and sits 25 below the last copy's y of 34.
        QCOMPARE(p3.back().colore, QColor(0, 0, 100));
        QCOMPARE(p3.back().posizione, QPointF(33, 34 + 25));   // direction 4 steps back one unit in x
        auto p1 = PassiTesto3D(100, 200, 5, 1);
        QCOMPARE(int(p1.size()), 101 + 1);
        // Depth 1 runs the colour from 250 down to 150 inclusive, giving 101 copies. The last copy
        // is at y 200 + 101 and the text is 25 below it.
        QCOMPARE(p1.back().posizione, QPointF(100, 200 + 101 + 25));
        // Direction 9 matches no known direction, so neither axis moves and the text sits 25 below
        // the start.
        QCOMPARE(PassiTesto3D(0, 0, 9, 50).back().posizione, QPointF(0, 25));   // unknown direction: no move
        // At depth 50 the copies are 250, 200 and 150: copies continue while the colour is at
        // least 150.
        QCOMPARE(PassiTesto3D(0, 0, 9, 50).size(), size_t(3 + 1));              // 250, 200, 150
    }

    void secondaIstanzaRifiutata()
    {
        QTemporaryDir dir;
        // Settings go to an ini in a temporary folder, and the same folder serves as the program
        // folder passed to Main.
        impostazioni::usaFileIni(dir.filePath(QStringLiteral("v.ini")));
        // no archive anywhere: a refused instance must neither look for it nor offer to make one
        // (the lock guards the archive the program would use: here the data folder's)
        BloccoIstanza prima(archivioNeiDati());
        // Holding the lock first stands in for an instance already running on the archive a second
        // start would choose.
        QVERIFY(prima.acquisisci());
        test::RegistroMessaggi msg;
        // A refused start returns 0 and shows exactly one exclamation message.
        QCOMPARE(gui::Main(dir.path()), 0);
        QCOMPARE(msg.messaggi.size(), 1);
        QCOMPARE(msg.messaggi[0].testo, QStringLiteral("VELMORIN già in esecuzione"));
        QCOMPARE(msg.messaggi[0].titolo, QStringLiteral("Avviso"));
        QCOMPARE(msg.messaggi[0].icona, int(vbExclamation));
        // A refused start must open nothing and create neither the archive nor the data folder.
        QVERIFY(!dbArchivio().aperto());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("velmorin_cfr.mdb"))));
        QVERIFY(!QFileInfo::exists(CartellaDatiUtente()));
    }

    // One instance per archive: the lock is the archive's, whatever path spells it.
    void bloccoPerArchivio()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.mdb"));
        QVERIFY(QFile(a).open(QIODevice::WriteOnly));
        // Makes a second path to the same file through a symbolic link.
        QVERIFY(QFile::link(a, dir.filePath(QStringLiteral("collegamento.mdb"))));
        BloccoIstanza prima(a);
        QVERIFY(prima.acquisisci());
        // The link and the path through ".." both resolve to a, so both find the lock taken, while
        // a different file stays free.
        QVERIFY(!BloccoIstanza(dir.filePath(QStringLiteral("collegamento.mdb"))).acquisisci());
        QVERIFY(!BloccoIstanza(dir.filePath(QStringLiteral("./sotto/../a.mdb"))).acquisisci());
        QVERIFY(BloccoIstanza(dir.filePath(QStringLiteral("b.mdb"))).acquisisci());

        // before the archive exists (the first start creates it): a folder reached through a link
        // is the same folder
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vera")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("vera")), dir.filePath(QStringLiteral("link"))));
        // Neither nuovo.mdb nor the folder manca exists yet. Even so, the link path and the real
        // path must clash.
        for (const QString &nome : {QStringLiteral("nuovo.mdb"), QStringLiteral("manca/nuovo.mdb")}) {
            BloccoIstanza nuovo(dir.filePath(QStringLiteral("link/") + nome));
            QVERIFY(nuovo.acquisisci());
            QVERIFY2(!BloccoIstanza(dir.filePath(QStringLiteral("vera/") + nome)).acquisisci(), qPrintable(nome));
        }
    }

    void archivioNonApribile_data()
    {
        // The markers "crea", "parametri" and "chiaro" choose how the file is built; any other
        // non-empty bytes are written as they are.
        QTest::addColumn<QByteArray>("file");          // empty: no file
        QTest::addColumn<QString>("password");
        QTest::newRow("password errata") << QByteArray("crea") << QStringLiteral("sbagliata");
        QTest::newRow("non un archivio") << QByteArray("questo non e' un archivio\n").repeated(100) << QString();
        QTest::newRow("sqlite in chiaro") << QByteArray("chiaro") << QString();
        QTest::newRow("Parametri illeggibile") << QByteArray("parametri") << QString();
    }
    void archivioNonApribile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, password);
        QTemporaryDir dir;
        impostazioni::usaFileIni(dir.filePath(QStringLiteral("v.ini")));
        const QString percorso = dir.filePath(QStringLiteral("velmorin_cfr.mdb"));
        // A valid demo archive with 10 records, made with the configured password, which this row
        // then overrides with a wrong one.
        if (file == "crea") {
            CreaArchivioDemo(percorso, impostazioni::passwordArchivio(), 10);
        } else if (file == "parametri") {
            CreaArchivioDemo(percorso, impostazioni::passwordArchivio(), 0);
            Database d;
            d.apri(percorso, impostazioni::passwordArchivio());
            d.esegui(QStringLiteral("DROP TABLE Parametri"));
            d.esegui(QStringLiteral("CREATE TABLE Parametri (NomeParam TEXT)"));
            d.esegui(QStringLiteral("INSERT INTO Parametri VALUES ('SFONDO')"));
            d.chiudi();
        } else if (file == "chiaro") {
            Database d;
            // Opened with no password and true as the third argument, then given a VELMORIN table;
            // Main must still reject it.
            d.apri(percorso, QString(), true);
            d.esegui(QStringLiteral("CREATE TABLE VELMORIN (NOMINATIVO TEXT)"));
            d.chiudi();
        } else if (!file.isEmpty()) {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // This snapshot is compared at the end to prove a failed start writes nothing to the file.
        const QByteArray prima = contenuto(percorso);
        // Storing Archivio/Password in the ini makes Main use the wrong password; rows with an
        // empty password keep the configured one.
        if (!password.isEmpty())
            impostazioni::apri()->setValue(QStringLiteral("Archivio/Password"), password);
        test::RegistroMessaggi msg;
        const int esito = gui::Main(dir.path());
        // A failed open exits with a positive code and shows one critical message.
        QVERIFY(esito > 0);
        QCOMPARE(msg.messaggi.size(), 1);
        QVERIFY(msg.ultimoTesto().startsWith(QStringLiteral("Impossibile aprire l'archivio")));
        QCOMPARE(msg.messaggi[0].icona, int(vbCritical));
        QVERIFY(!msg.ultimoTesto().contains(QStringLiteral("K72806314T")));
        QVERIFY(!dbArchivio().aperto());
        QCOMPARE(contenuto(percorso), prima);                 // untouched, byte for byte
        QVERIFY(QFileInfo::exists(percorso));
    }

    // With no archive anywhere the first start offers the demo archive in the data folder.
    void primoAvvio_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("sì") << int(vbYes);
        QTest::newRow("no") << int(vbNo);
    }
    void primoAvvio()
    {
        QFETCH(int, risposta);
        QTemporaryDir programma;
        impostazioni::usaFileIni(programma.filePath(QStringLiteral("v.ini")));
        test::RegistroMessaggi msg;
        // Queues the answer that the recorded yes/no question returns, which steers Main into one
        // of the two branches below.
        msg.accoda(risposta);
        const int esito = gui::Main(programma.path());
        QCOMPARE(msg.messaggi.size(), 1);
        QCOMPARE(msg.messaggi[0].pulsanti, int(vbYesNo));
        QCOMPARE(msg.messaggi[0].icona, int(vbQuestion));
        QVERIFY(msg.messaggi[0].testo.startsWith(QStringLiteral("Non trovo nessun archivio.\rCreare l'archivio dimostrativo")));
        QVERIFY(msg.messaggi[0].testo.contains(archivioNeiDati()));
        // Nothing may be created beside the program, whichever answer is given.
        QVERIFY(QDir(programma.path()).entryList({QStringLiteral("*.mdb*")}, QDir::Files).isEmpty());
        // Declining returns 0 and leaves the data folder uncreated.
        if (risposta == vbNo) {
            QCOMPARE(esito, 0);
            QVERIFY(!QFileInfo::exists(CartellaDatiUtente()));
            QVERIFY(!dbArchivio().aperto());
            return;
        }
        // -1 is what every start in this file that goes on to run returns.
        QCOMPARE(esito, -1);
        QCOMPARE(PercorsoDatabase, archivioNeiDati());
        QVERIFY(dbArchivio().aperto());
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), RecordArchivioDemo);
        // the update folder waits beside it
        QCOMPARE(PercorsoAggiornamento, QDir(CartellaDatiUtente()).filePath(QStringLiteral("Aggiornamento")));
        QVERIFY(QFileInfo(PercorsoAggiornamento).isDir());
    }

    // An archive named on the command line that is not there is reported, never made.
    void archivioIndicatoMancante()
    {
        QTemporaryDir programma;
        impostazioni::usaFileIni(programma.filePath(QStringLiteral("v.ini")));
        // A default archive beside the program exists, yet an explicitly named path must not fall
        // back to it.
        CreaArchivioDemo(programma.filePath(QStringLiteral("velmorin_cfr.mdb")), impostazioni::passwordArchivio(), 5);
        const QString indicato = programma.filePath(QStringLiteral("altro/mio.mdb"));
        test::RegistroMessaggi msg;
        QCOMPARE(gui::Main(programma.path(), indicato), 1);
        QCOMPARE(msg.messaggi.size(), 1);
        QVERIFY(msg.ultimoTesto().startsWith(QStringLiteral("Impossibile aprire l'archivio\r") + indicato));
        QVERIFY(!QFileInfo::exists(indicato));
        // Not even the named archive's parent folder may be created.
        QVERIFY(!QFileInfo::exists(programma.filePath(QStringLiteral("altro"))));
    }

    // An archive beside a read-only program is copied into the data folder once and opened
    // there; the original stays as it was.
    void copiaDaProgrammaDiSolaLettura()
    {
        QTemporaryDir programma;
        impostazioni::usaFileIni(programma.filePath(QStringLiteral("v.ini")));
        const QString originale = programma.filePath(QStringLiteral("velmorin_cfr.mdb"));
        CreaArchivioDemo(originale, impostazioni::passwordArchivio(), 7);
        const QByteArray byte = contenuto(originale);
        // The hook reports every folder as writable except the program folder, so Main treats that
        // folder as read-only without any file permissions changing.
        verificaScrittura = [&](const QString &c) { return QDir::cleanPath(c) != QDir::cleanPath(programma.path()); };
        test::RegistroMessaggi msg;
        QCOMPARE(gui::Main(programma.path()), -1);
        QCOMPARE(msg.messaggi.size(), 1);
        // An information message names the copy in the data folder.
        QCOMPARE(msg.messaggi[0].icona, int(vbInformation));
        QVERIFY(msg.messaggi[0].testo.contains(archivioNeiDati()));
        QCOMPARE(PercorsoDatabase, archivioNeiDati());
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 7);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN"));   // the program writes the copy...
        dbArchivio().chiudi();
        QCOMPARE(contenuto(originale), byte);                           // ...never the original
        // the next start opens the copy without a word
        test::RegistroMessaggi poi;
        // On the second start the copy in the data folder is found first, so no message appears
        // and the emptied table shows 0.
        QCOMPARE(gui::Main(programma.path()), -1);
        QVERIFY(poi.messaggi.isEmpty());
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 0);
    }

    void finestraDiAttesa()
    {
        // Installs the GUI wait handler; the last line removes it again so later tests never show
        // the wait window.
        gui::installaAttesaGui();
        auto *w = gui::frm_Wait::istanza();
        // the picture store is filled without any window being shown
        QVERIFY(!w->isVisible());
        auto &negozio = gui::Immagini::istanza();
        QVERIFY(!negozio.picSplash().isNull());
        for (int i = 1; i <= gui::Immagini::NumeroSfondi; ++i)
            QVERIFY(!negozio.picBackground(i).isNull());
        QVERIFY(negozio.ilsIcons16().count() > 0);
        // A second true must not stack another wait cursor: after one false, QApplication is
        // expected to have no override cursor left.
        MostraAttesa(true);
        MostraAttesa(true);
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The wait pane must cover the whole window.
        QCOMPARE(w->WaitPan()->geometry(), w->rect());
        MostraAttesa(false);      // one false hides it whatever came before
        QVERIFY(!w->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        impostaGestoreAttesa(nullptr);
    }

    void avvioRiuscito()
    {
        QTemporaryDir dir;
        impostazioni::usaFileIni(dir.filePath(QStringLiteral("v.ini")));
        CreaArchivioDemo(dir.filePath(QStringLiteral("velmorin_cfr.mdb")), impostazioni::passwordArchivio(), 5);
        test::RegistroMessaggi msg;
        // Reset so that a ParSfondo of 1 can only come from Main.
        azzeraGlobali();
        QCOMPARE(gui::Main(dir.path()), -1);
        QVERIFY(msg.messaggi.isEmpty());
        QVERIFY(dbArchivio().aperto());
        QCOMPARE(TitoloApp, QStringLiteral("ORSALIND ") + QStringLiteral(VELMORIN_AZIENDA));
        QCOMPARE(ParSfondo, 1);
        // the data folder has none: the archive beside the (writable) program folder
        QCOMPARE(PercorsoDatabase, QDir(dir.path()).filePath(QStringLiteral("velmorin_cfr.mdb")));
        // When the archive beside a writable program is used, the data folder is never created.
        QVERIFY(!QFileInfo::exists(CartellaDatiUtente()));
    }
};

// Creates the QApplication the widgets need and runs every private slot, with init before and
// cleanup after each one.
QTEST_MAIN(TestAvvio)
#include "test_avvio.moc"
