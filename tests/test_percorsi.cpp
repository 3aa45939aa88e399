// Where the program finds its files: the archive's search order, the copy out of a read-only
// program folder, the update folder, the report layout, and the command line.
#include <QtTest>
#include <unistd.h>

#include "platform/Impostazioni.h"
#include "startup/Percorsi.h"
#include "startup/RigaComando.h"

using namespace vel;

// Declaring the enum as a metatype lets it be a QTest data column and be read back with QFETCH in
// ordineArchivio.
Q_DECLARE_METATYPE(vel::OrigineArchivio)

namespace {
// The archive's file name: the default for nelleDati and accanto, and the name passed to every
// ScegliArchivio call.
const QString Nome = QStringLiteral("velmorin_cfr.mdb");
// The name of the copy a cut-short compaction leaves. The "-tmp" rows of ordineArchivio create
// only this file to see where the choice then points.
const QString Tmp = QStringLiteral("veltmp.mdb");

// Makes the parent folders first, so a test can write into a data folder that does not exist yet.
// A failed QVERIFY here only returns from this helper; the calling test records the failure and
// goes on.
void scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// Gives an empty QByteArray when the file cannot be opened, so a missing file never compares equal
// to non-empty content.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A user's data folder, a program folder and a settings file, all inside one temporary folder.
struct Luoghi {
    // Declared first because members are built in declaration order: dati and programma call
    // radice.filePath, so radice must already exist. Everything under it is removed when Luoghi
    // goes away.
    QTemporaryDir radice;
    // Only the path: the folder is not created here. That lets ordineArchivio check that choosing
    // an archive does not create it.
    QString dati = radice.filePath(QStringLiteral("home/.local/share/velmorin"));
    QString programma = radice.filePath(QStringLiteral("opt/velmorin/bin"));
    // Holds cleaned paths, because the hook compares them with QDir::cleanPath of the folder asked
    // about. Callers therefore append QDir::cleanPath(...) too.
    QStringList solaLettura;   // folders the program may not write in
    Luoghi()
    {
        QDir().mkpath(programma);
        // Points the settings at a file inside radice, so values written by a test last only as
        // long as this Luoghi. The destructor undoes it with an empty path.
        impostazioni::usaFileIni(radice.filePath(QStringLiteral("velmorin.ini")));
        // root writes everywhere: which folders are read-only is told, not made with chmod
        verificaScrittura = [this](const QString &c) {
            // A folder counts as writable only when it exists as a directory and is not listed. A
            // missing folder is never writable.
            return QFileInfo(c).isDir() && !solaLettura.contains(QDir::cleanPath(c));
        };
    }
    ~Luoghi()
    {
        // The hook captures this, so it is cleared before the members are destroyed; a later call
        // would otherwise reach a dead object.
        verificaScrittura = nullptr;
        impostazioni::usaFileIni(QString());
    }
    // The path of a file in the data folder; the folder itself may not exist.
    QString nelleDati(const QString &n = Nome) const { return QDir(dati).filePath(n); }
    // The path of a file in the program folder, which the constructor always creates.
    QString accanto(const QString &n = Nome) const { return QDir(programma).filePath(n); }
};
} // namespace

// Each private slot is a Qt Test function. A slot ending in _data fills rows for the slot of the
// same name without the suffix, which then runs once per row.
class TestPercorsi : public QObject {
    Q_OBJECT
private slots:
    // The data folder: $XDG_DATA_HOME/velmorin when that is an absolute path, else
    // ~/.local/share/velmorin (unset, empty, or a relative value, which would move with the
    // current folder).
    void cartellaDati_data()
    {
        // "-" marks the unset case, because an empty QByteArray is its own row ("vuota").
        QTest::addColumn<QByteArray>("xdg");   // "-": unset
        QTest::addColumn<QString>("attesa");   // below the home folder
        QTest::newRow("non impostata") << QByteArray("-") << ".local/share/velmorin";
        QTest::newRow("vuota") << QByteArray("") << ".local/share/velmorin";
        // "@" is replaced by the temporary home before the value is set. For example "@/dati"
        // becomes "<casa>/dati", and the expected result is "<casa>/dati/velmorin".
        QTest::newRow("assoluta") << QByteArray("@/dati") << "dati/velmorin";
        // A trailing slash must not produce a doubled separator: the expected result is still
        // "<casa>/dati/velmorin".
        QTest::newRow("assoluta con / finale") << QByteArray("@/dati/") << "dati/velmorin";
        QTest::newRow("relativa") << QByteArray("dati") << ".local/share/velmorin";
        // The environment does not expand "~", so this value is relative and falls back to the
        // home default.
        QTest::newRow("tilde non espansa") << QByteArray("~/dati") << ".local/share/velmorin";
        // A single space is neither empty nor absolute, so it also takes the default.
        QTest::newRow("spazio") << QByteArray(" ") << ".local/share/velmorin";
    }
    void cartellaDati()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, attesa);
        QTemporaryDir casa;
        // qgetenv gives an empty value both for unset and for empty variables. xdgPrima records
        // which one it was, so the restore can unset instead of setting an empty value.
        const QByteArray vecchiaCasa = qgetenv("HOME");
        const bool xdgPrima = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        const QByteArray vecchioXdg = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(casa.path()));
        if (xdg == "-")
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg.replace('@', QFile::encodeName(casa.path())));
        // The result is read before the old environment is put back. The comparison comes after
        // the restore, so a failing QCOMPARE, which returns at once, leaves HOME and XDG_DATA_HOME
        // as they were.
        const QString dati = CartellaDatiUtente();
        qputenv("HOME", vecchiaCasa);
        if (xdgPrima)
            qputenv("XDG_DATA_HOME", vecchioXdg);
        else
            qunsetenv("XDG_DATA_HOME");
        QCOMPARE(dati, QDir(casa.path()).filePath(attesa));
    }

    // The archive, in order: command line or setting, data folder, beside a writable program,
    // copied out of a read-only program folder, none.
    void ordineArchivio_data()
    {
        // Relative values resolve against the current folder, which the test sets to
        // cartellaLavoro.
        QTest::addColumn<QString>("riga");          // --archivio (relative: from the current folder)
        QTest::addColumn<QString>("impostato");     // Archivio/Percorso
        QTest::addColumn<bool>("inDati");
        QTest::addColumn<bool>("accanto");
        QTest::addColumn<bool>("programmaScrivibile");
        QTest::addColumn<OrigineArchivio>("origine");
        // A key into the percorsi map built after the choice. A "-tmp" suffix also asks for the
        // compaction copy to be created, and is then stripped.
        QTest::addColumn<QString>("atteso");        // riga, impostato, dati, accanto
        using O = OrigineArchivio;
        QTest::newRow("riga di comando, prima di tutto") << "mio.mdb" << "impostato.mdb" << true << true << true << O::Indicato << "riga";
        QTest::newRow("impostazione") << "" << "impostato.mdb" << true << true << true << O::Indicato << "impostato";
        // A named archive that does not exist is still returned as Indicato. The data folder and
        // program folder archives, though present, are not used.
        QTest::newRow("indicato ma mancante: nessun ripiego") << "manca.mdb" << "" << true << true << true << O::Indicato << "riga";
        QTest::newRow("cartella dati prima del programma") << "" << "" << true << true << true << O::CartellaDati << "dati";
        QTest::newRow("cartella dati, programma di sola lettura") << "" << "" << true << true << false << O::CartellaDati << "dati";
        QTest::newRow("accanto al programma scrivibile") << "" << "" << false << true << true << O::AccantoAlProgramma << "accanto";
        // The path is the data-folder one, and the file beside the program becomes copiaDa, as the
        // final comparisons check.
        QTest::newRow("accanto al programma di sola lettura") << "" << "" << false << true << false << O::DaCopiare << "dati";
        // Even with no archive anywhere, the path is where the archive would go in the data
        // folder.
        QTest::newRow("nessuno") << "" << "" << false << false << true << O::Nessuno << "dati";
        // what a compaction cut short left: the copy is put back by the opening
        QTest::newRow("solo veltmp.mdb nei dati") << "" << "" << false << false << true << O::CartellaDati << "dati-tmp";
        QTest::newRow("solo veltmp.mdb accanto al programma") << "" << "" << false << false << true << O::AccantoAlProgramma << "accanto-tmp";
        QTest::newRow("nessuno, programma di sola lettura") << "" << "" << false << false << false << O::Nessuno << "dati";
    }
    void ordineArchivio()
    {
        QFETCH(QString, riga);
        QFETCH(QString, impostato);
        QFETCH(bool, inDati);
        QFETCH(bool, accanto);
        QFETCH(bool, programmaScrivibile);
        QFETCH(OrigineArchivio, origine);
        QFETCH(QString, atteso);
        Luoghi l;
        // A current folder inside radice, so a relative --archivio resolves there and not in the
        // folder the test was started from.
        const QString cartellaLavoro = l.radice.filePath(QStringLiteral("lavoro"));
        QDir().mkpath(cartellaLavoro);
        // The previous current folder is put back before any QCOMPARE, so a failed row does not
        // change it for the rows after.
        const QString prima = QDir::currentPath();
        QDir::setCurrent(cartellaLavoro);
        if (!impostato.isEmpty())
            impostazioni::apri()->setValue(QStringLiteral("Archivio/Percorso"), l.radice.filePath(impostato));
        if (inDati)
            scrivi(l.nelleDati(), "dati");
        if (accanto)
            scrivi(l.accanto(), "accanto");
        // The read-only state comes from the writability hook, not from file permissions.
        if (!programmaScrivibile)
            l.solaLettura << QDir::cleanPath(l.programma);
        if (atteso == QLatin1String("dati-tmp"))
            scrivi(l.nelleDati(Tmp), "copia");
        if (atteso == QLatin1String("accanto-tmp"))
            scrivi(l.accanto(Tmp), "copia");
        // Makes the key match the map, e.g. "accanto-tmp" → "accanto". With only veltmp.mdb
        // present, the path expected is the archive's own name.
        atteso.remove(QStringLiteral("-tmp"));

        // ArchivioIndicato receives the command line value; with an empty riga the setting is
        // used, as the "impostazione" row shows.
        const SceltaArchivio s = ScegliArchivio(ArchivioIndicato(riga), l.dati, l.programma, Nome, Tmp);
        QDir::setCurrent(prima);
        // For an empty riga the "riga" entry is just cartellaLavoro, but no row with an empty riga
        // looks it up.
        const QMap<QString, QString> percorsi{{QStringLiteral("riga"), QDir(cartellaLavoro).filePath(riga)},
                                              {QStringLiteral("impostato"), l.radice.filePath(impostato)},
                                              {QStringLiteral("dati"), l.nelleDati()},
                                              {QStringLiteral("accanto"), l.accanto()}};
        QCOMPARE(s.origine, origine);
        // Cleaned so that separators written differently still compare equal.
        QCOMPARE(s.percorso, QDir::cleanPath(percorsi.value(atteso)));
        // copiaDa is filled only for DaCopiare; every other origin must leave it empty.
        QCOMPARE(s.copiaDa, origine == OrigineArchivio::DaCopiare ? l.accanto() : QString());
        // choosing writes nothing
        QCOMPARE(QFileInfo::exists(l.nelleDati()), inDati);
        // The data folder may exist only when this row wrote a file into it, so the choice created
        // neither the folder nor the archive.
        QVERIFY(!QFileInfo::exists(l.dati) || inDati || QFileInfo::exists(l.nelleDati(Tmp)));
    }

    // "~/" in the setting is the home folder; a relative setting is taken from the home folder.
    void impostazioneDallaCartellaUtente()
    {
        Luoghi l;
        impostazioni::apri()->setValue(QStringLiteral("Archivio/Percorso"), QStringLiteral("~/radio/cb.mdb"));
        QCOMPARE(ArchivioIndicato(QString()), QDir::homePath() + QStringLiteral("/radio/cb.mdb"));
        impostazioni::apri()->setValue(QStringLiteral("Archivio/Percorso"), QStringLiteral("radio/cb.mdb"));
        QCOMPARE(ArchivioIndicato(QString()), QDir::homePath() + QStringLiteral("/radio/cb.mdb"));
        // A setting of blanks only counts as no setting: the result is empty.
        impostazioni::apri()->setValue(QStringLiteral("Archivio/Percorso"), QStringLiteral("  "));
        QCOMPARE(ArchivioIndicato(QString()), QString());
    }

    // The archive of a read-only program folder is copied once: whole, under its name only when
    // complete, the original untouched; the next start finds the copy.
    void copiaDaProgrammaDiSolaLettura()
    {
        Luoghi l;
        QByteArray contenuto;
        // char(i * 7) wraps every 256 values, so the 300000 bytes vary. A truncated or shifted
        // copy then compares unequal.
        for (int i = 0; i < 300000; ++i)
            contenuto += char(i * 7);
        scrivi(l.accanto(), contenuto);
        // The source is made read-only. The copy is still expected to be writable, so the source's
        // permissions do not carry over.
        QFile::setPermissions(l.accanto(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Compared again after the copy, to show the original was not touched.
        const QDateTime modificato = QFileInfo(l.accanto()).lastModified();
        l.solaLettura << QDir::cleanPath(l.programma);

        // With the program folder read-only and nothing in the data folder, the choice must ask
        // for a copy.
        const SceltaArchivio s = ScegliArchivio(QString(), l.dati, l.programma, Nome);
        QCOMPARE(s.origine, OrigineArchivio::DaCopiare);
        QString errore;
        QVERIFY2(CopiaArchivio(s.copiaDa, s.percorso, &errore), qPrintable(errore));
        QCOMPARE(leggi(l.nelleDati()), contenuto);
        QVERIFY(QFileInfo(l.nelleDati()).isWritable());
        QCOMPARE(leggi(l.accanto()), contenuto);
        QCOMPARE(QFileInfo(l.accanto()).lastModified(), modificato);
        // Hidden files are listed too, so no temporary or partial file may remain beside the
        // finished archive.
        QCOMPARE(QDir(l.dati).entryList(QDir::Files | QDir::Hidden), QStringList{Nome});   // no part left

        // The next start finds the copy in the data folder and no longer asks to copy.
        const SceltaArchivio poi = ScegliArchivio(QString(), l.dati, l.programma, Nome);
        QCOMPARE(poi.origine, OrigineArchivio::CartellaDati);
        QCOMPARE(poi.percorso, l.nelleDati());

        // never over an archive already there
        scrivi(l.nelleDati(), "mio");
        // An archive already in the data folder is never overwritten. The call fails with a
        // message, and the file keeps its content.
        QVERIFY(!CopiaArchivio(l.accanto(), l.nelleDati(), &errore));
        QVERIFY(errore.contains(QStringLiteral("esiste già")));
        QCOMPARE(leggi(l.nelleDati()), QByteArray("mio"));
    }

    void copiaNonRiuscita()
    {
        Luoghi l;
        QString errore;
        // nothing to read: no file, not even a partial one
        QVERIFY(!CopiaArchivio(l.accanto(), l.nelleDati(), &errore));
        QVERIFY(!errore.isEmpty());
        // The list is also empty when the folder was never made, so this passes either way: no
        // partial file was left.
        QVERIFY(QDir(l.dati).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // a data folder that cannot be made (a file stands in its way)
        scrivi(l.accanto(), "accanto");
        const QString bloccata = l.radice.filePath(QStringLiteral("file/velmorin"));
        // A regular file named "file" stands where a folder is needed, so "file/velmorin" cannot
        // be created.
        scrivi(l.radice.filePath(QStringLiteral("file")), "un file");
        QVERIFY(!CopiaArchivio(l.accanto(), QDir(bloccata).filePath(Nome), &errore));
        QVERIFY(errore.contains(QStringLiteral("Impossibile creare la cartella")));
    }

    // The real check, not the seam: a folder the program cannot write in.
    void cartellaScrivibile()
    {
        QTemporaryDir d;
        // The real check writes a probe file, which must be gone afterwards.
        QVERIFY(CartellaScrivibile(d.path()));
        // A folder that does not exist is not writable.
        QVERIFY(!CartellaScrivibile(d.filePath(QStringLiteral("manca"))));
        QVERIFY(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());   // the probe is gone
        // Root writes regardless of permission bits, so the read-only case cannot be shown under
        // root.
        if (geteuid() == 0)
            QSKIP("root scrive anche nelle cartelle di sola lettura");
        // Owner may read and enter but not write.
        QFile::setPermissions(d.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(!CartellaScrivibile(d.path()));
        // Write permission is given back so QTemporaryDir can delete the folder.
        QFile::setPermissions(d.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The update folder, in the same order.
    void cartellaAggiornamento_data()
    {
        QTest::addColumn<bool>("impostata");
        QTest::addColumn<bool>("inDati");
        QTest::addColumn<bool>("accanto");
        QTest::addColumn<bool>("programmaScrivibile");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("impostazione") << true << true << true << true << "impostata";
        QTest::newRow("cartella dati") << false << true << true << true << "dati";
        QTest::newRow("accanto al programma scrivibile") << false << false << true << true << "accanto";
        QTest::newRow("accanto al programma di sola lettura") << false << false << true << false << "dati";
        QTest::newRow("nessuna") << false << false << false << true << "dati";
    }
    void cartellaAggiornamento()
    {
        QFETCH(bool, impostata);
        QFETCH(bool, inDati);
        QFETCH(bool, accanto);
        QFETCH(bool, programmaScrivibile);
        QFETCH(QString, atteso);
        Luoghi l;
        const QString cartella = QStringLiteral("Aggiornamento");
        // Never created. A set folder is returned as is, even when it does not exist.
        const QString mia = l.radice.filePath(QStringLiteral("scaricati/agg"));
        if (impostata)
            impostazioni::apri()->setValue(QStringLiteral("Aggiornamento/Percorso"), mia);
        if (inDati)
            QDir().mkpath(l.nelleDati(cartella));
        if (accanto)
            QDir().mkpath(l.accanto(cartella));
        // Here the read-only mark goes on the update folder beside the program, not on the program
        // folder.
        if (!programmaScrivibile)
            l.solaLettura << QDir::cleanPath(l.accanto(cartella));
        const QMap<QString, QString> percorsi{
            {QStringLiteral("impostata"), mia}, {QStringLiteral("dati"), l.nelleDati(cartella)}, {QStringLiteral("accanto"), l.accanto(cartella)}};
        // The "nessuna" row expects the data-folder path although nothing exists there yet.
        QCOMPARE(ScegliCartellaAggiornamento(l.dati, l.programma, cartella), percorsi.value(atteso));
    }

    // The report layout: the user's copy, then beside the program, then the installed one.
    void layoutReport_data()
    {
        QTest::addColumn<QStringList>("presenti");   // dati, accanto, installato
        QTest::addColumn<QString>("atteso");
        QTest::newRow("copia dell'utente") << QStringList{"dati", "accanto", "installato"} << "dati";
        QTest::newRow("accanto al programma") << QStringList{"accanto", "installato"} << "accanto";
        QTest::newRow("installato") << QStringList{"installato"} << "installato";
        // With no layout anywhere, the path beside the program is returned.
        QTest::newRow("nessuno: quello accanto al programma") << QStringList{} << "accanto";
    }
    void layoutReport()
    {
        QFETCH(QStringList, presenti);
        QFETCH(QString, atteso);
        Luoghi l;
        const QString nome = QStringLiteral("velmreport.rpt");
        // the installed data lies in share/velmorin beside the program's bin/
        const QMap<QString, QString> percorsi{{QStringLiteral("dati"), l.nelleDati(nome)},
                                              {QStringLiteral("accanto"), l.accanto(nome)},
                                              {QStringLiteral("installato"), l.radice.filePath(QStringLiteral("opt/velmorin/share/velmorin/") + nome)}};
        // Derived from the program folder: opt/velmorin/bin gives opt/velmorin/share/velmorin, the
        // parent of bin plus share/velmorin.
        QCOMPARE(CartellaDatiInstallati(l.programma), l.radice.filePath(QStringLiteral("opt/velmorin/share/velmorin")));
        for (const QString &p : presenti)
            scrivi(percorsi.value(p), "layout");
        QCOMPARE(ScegliLayoutReport(l.dati, l.programma, nome), percorsi.value(atteso));
        // An empty data folder skips the user's copy, so the "dati" row falls to "accanto" and the
        // other rows are unchanged.
        QCOMPARE(ScegliLayoutReport(QString(), l.programma, nome),
                 percorsi.value(atteso == QLatin1String("dati") ? QStringLiteral("accanto") : atteso));
    }

    void rigaComando_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<bool>("aiuto");
        QTest::addColumn<bool>("versione");
        QTest::addColumn<QString>("archivio");
        QTest::addColumn<bool>("errore");
        QTest::addColumn<QStringList>("altri");
        QTest::newRow("niente") << QStringList{} << false << false << "" << false << QStringList{};
        QTest::newRow("--help") << QStringList{"--help"} << true << false << "" << false << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << true << false << "" << false << QStringList{};
        QTest::newRow("--version") << QStringList{"--version"} << false << true << "" << false << QStringList{};
        QTest::newRow("--archivio P") << QStringList{"--archivio", "a b.mdb"} << false << false << "a b.mdb" << false << QStringList{};
        QTest::newRow("--archivio=P") << QStringList{"--archivio=/x/y.mdb"} << false << false << "/x/y.mdb" << false << QStringList{};
        // A missing value sets an error and leaves archivio empty; "--archivio=" with nothing
        // after it does the same.
        QTest::newRow("--archivio senza percorso") << QStringList{"--archivio"} << false << false << "" << true << QStringList{};
        QTest::newRow("--archivio= vuoto") << QStringList{"--archivio="} << false << false << "" << true << QStringList{};
        // A second --archivio is an error, and the first value is kept.
        QTest::newRow("due archivi") << QStringList{"--archivio", "a", "--archivio=b"} << false << false << "a" << true << QStringList{};
        // Options the parser does not know go to altri, in their order, with their values.
        QTest::newRow("opzioni di Qt") << QStringList{"-platform", "offscreen", "--archivio", "a"} << false << false << "a" << false
                                       << QStringList{"-platform", "offscreen"};
        // Everything after "--" goes to altri, even an option the parser knows.
        QTest::newRow("dopo --") << QStringList{"--", "--help"} << false << false << "" << false << QStringList{"--help"};
    }
    void rigaComando()
    {
        QFETCH(QStringList, argomenti);
        const RigaComando r = LeggiRigaComando(argomenti);
        // QTEST compares the value with the current row's column of the given name.
        QTEST(r.aiuto, "aiuto");
        QTEST(r.versione, "versione");
        QTEST(r.archivio, "archivio");
        // Only whether there is an error message is checked, not its text.
        QTEST(!r.errore.isEmpty(), "errore");
        QTEST(r.altri, "altri");
    }

    // The real program: --version and --help answer without a display; wrong options give status 2.
    void programmaVersioneEAiuto_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("uscita");     // in standard output
        QTest::addColumn<QString>("errori");     // in standard error
        // The checks use contains, and an empty expected text always matches.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "velmorin 1." << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "L'archivio (velmorin_cfr.mdb) è cercato" << "";
        // A wrong option gives exit status 2 and a message on standard error.
        QTest::newRow("--archivio senza percorso") << QStringList{"--archivio"} << 2 << "" << "--archivio vuole il percorso";
    }
    void programmaVersioneEAiuto()
    {
        QFETCH(QStringList, argomenti);
        QTemporaryDir casa;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without display variables or a chosen platform, the run shows that --version and --help
        // need no display.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Data and settings folders point into the temporary home, so help reports paths under it
        // and nothing of the real user is read or made.
        env.insert(QStringLiteral("XDG_DATA_HOME"), casa.filePath(QStringLiteral("dati")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        // VELMORIN_APP_PATH has to be defined as a macro when this test is compiled; it gives the
        // program to start.
        p.start(QStringLiteral(VELMORIN_APP_PATH), argomenti);
        // Waits up to 60 seconds; a timeout fails the row.
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QTEST(p.exitCode(), "esito");
        QFETCH(QString, uscita);
        QFETCH(QString, errori);
        QVERIFY2(out.contains(uscita), qPrintable(out));
        QVERIFY2(err.contains(errori), qPrintable(err));
        // Every row has at least one argument, so first() is valid.
        if (argomenti.first() == QLatin1String("--help")) {
            // the paths of this user: nothing there yet, so the demo archive would be offered
            QVERIFY2(out.contains(casa.filePath(QStringLiteral("dati/velmorin/velmorin_cfr.mdb"))), qPrintable(out));
            QVERIFY(out.contains(QStringLiteral("proporrebbe di crearlo")));
            // Printing help must not create the data folder it reports.
            QVERIFY(!QFileInfo::exists(casa.filePath(QStringLiteral("dati"))));   // asking creates nothing
        }
    }
};

// Builds main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestPercorsi)
#include "test_percorsi.moc"
