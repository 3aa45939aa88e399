// Unpacking of the update archive at start-up.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <archive.h>
#include <archive_entry.h>

#include "startup/Modulo1.h"
#include "support/Supporto.h"
#include "update/CartelleAggiornamento.h"
#include "update/FileAggiornamento.h"
#include "update/Scompatta.h"

using namespace vel;

namespace {

struct Voce {
    QByteArray nome;
    QByteArray contenuto;
    enum Tipo { File, Cartella, Collegamento } tipo = File;
    QByteArray destinazione = {};   // for links
};

} // namespace

Q_DECLARE_METATYPE(Voce)

namespace {

// A zip archive with the given entries, written as they are (no check on the names); with
// memorizzate the contents are stored uncompressed, so that a test can find and damage them.
QByteArray creaZip(const QList<Voce> &voci, bool memorizzate = false)
{
    QByteArray out(4 << 20, '\0');
    size_t usati = 0;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    if (memorizzate)
        archive_write_set_options(a, "zip:compression=store");
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &usati);
    for (const Voce &v : voci) {
        struct archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, v.nome.constData());
        if (v.tipo == Voce::Cartella) {
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
        } else if (v.tipo == Voce::Collegamento) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, v.destinazione.constData());
            archive_entry_set_perm(e, 0777);
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, v.contenuto.size());
        }
        archive_write_header(a, e);
        if (v.tipo == Voce::File)
            archive_write_data(a, v.contenuto.constData(), static_cast<size_t>(v.contenuto.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(static_cast<qsizetype>(usati));
    return out;
}

void scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<Voce> mese(const QByteArray &cartella)
{
    return {{cartella + "/", {}, Voce::Cartella},
            {cartella + "/" + cartella + ".dbf", "dati " + cartella},
            {cartella + "/modem.dbf", "modem " + cartella}};
}

// Entries of the update folder (hidden ones included).
QStringList contenuto(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestScompatta : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void senzaCartellaOSenzaArchivio();
    void cartellaVuotaScompatta();
    void nuovoMeseSoltanto();
    void autoestraenteEPrefisso();
    void cartellaProgrammaDietroCollegamento();
    void vociPericoloseRifiutate_data();
    void vociPericoloseRifiutate();
    void limiteDiSpazio();
    void datiDanneggiati();
    void cartellaInDueScritture();
    void nomiIllegibiliORipetuti_data();
    void nomiIllegibiliORipetuti();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_agg;
};

void TestScompatta::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    PercorsoApp = m_dir->path() + QLatin1Char('/');
    m_agg = m_dir->filePath(QStringLiteral("Aggiornamento"));
}

void TestScompatta::cleanup() { m_dir.reset(); }

void TestScompatta::senzaCartellaOSenzaArchivio()
{
    test::RegistroMessaggi messaggi;
    // an archive but no update folder: nothing at all
    scrivi(m_dir->filePath(QStringLiteral("Aggiornamento.zip")), creaZip(mese("velm0601")));
    ScompattaAggiornamento();
    QVERIFY(messaggi.messaggi.isEmpty());
    QVERIFY(!QFileInfo::exists(m_agg));
    // the folder but no archive: nothing either
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("Aggiornamento.zip"))));
    QVERIFY(QDir().mkpath(m_agg));
    ScompattaAggiornamento();
    QVERIFY(messaggi.messaggi.isEmpty());
    QVERIFY(contenuto(m_agg).isEmpty());
}

void TestScompatta::cartellaVuotaScompatta()
{
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    scrivi(m_dir->filePath(QStringLiteral("aggiornamento.ZIP")), creaZip(mese("velm0601")));
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
    QCOMPARE(messaggi.messaggi.first().titolo, QStringLiteral("Avviso"));
    QCOMPARE(messaggi.messaggi.first().pulsanti, int(vbOKOnly));
    QCOMPARE(messaggi.messaggi.first().icona, int(NessunaIcona));
    QVERIFY(messaggi.ultimoTesto().contains(QDir::toNativeSeparators(m_agg)));
    QCOMPARE(contenuto(m_agg), QStringList{QStringLiteral("velm0601")});   // no temporary folder left
    QCOMPARE(leggi(m_agg + QStringLiteral("/velm0601/velm0601.dbf")), QByteArray("dati velm0601"));
    QCOMPARE(leggi(m_agg + QStringLiteral("/velm0601/modem.dbf")), QByteArray("modem velm0601"));

    // next start: the month is there, nothing is offered
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
}

void TestScompatta::nuovoMeseSoltanto()
{
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg + QStringLiteral("/VELM0601")));
    scrivi(m_agg + QStringLiteral("/VELM0601/velm0601.dbf"), "già importato");
    scrivi(m_dir->filePath(QStringLiteral("Aggiornamento.zip")), creaZip(mese("velm0601") + mese("velm0701")));
    QCOMPARE(VociNuoveArchivio(m_dir->filePath(QStringLiteral("Aggiornamento.zip")), m_agg), QStringList{QStringLiteral("velm0701")});
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
    QCOMPARE(contenuto(m_agg), (QStringList{QStringLiteral("VELM0601"), QStringLiteral("velm0701")}));
    QCOMPARE(leggi(m_agg + QStringLiteral("/VELM0601/velm0601.dbf")), QByteArray("già importato"));   // untouched
    QCOMPARE(leggi(m_agg + QStringLiteral("/velm0701/velm0701.dbf")), QByteArray("dati velm0701"));
}

void TestScompatta::autoestraenteEPrefisso()
{
    // A self-extractor: a program followed by the zip. Its entries carry "Aggiornamento\".
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    QByteArray programma("MZ");
    programma.append(QByteArray(4094, '\x90'));
    QList<Voce> voci = {{"Aggiornamento\\velm0801\\velm0801.dbf", "dati 0801"}, {"Aggiornamento\\velm0801\\modem.dbf", "modem 0801"}};
    scrivi(m_dir->filePath(QStringLiteral("Aggiornamento.exe")), programma + creaZip(voci));
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
    QVERIFY2(messaggi.messaggi.first().icona == NessunaIcona, qPrintable(messaggi.ultimoTesto()));
    QCOMPARE(leggi(m_agg + QStringLiteral("/velm0801/velm0801.dbf")), QByteArray("dati 0801"));
    QCOMPARE(leggi(m_agg + QStringLiteral("/velm0801/modem.dbf")), QByteArray("modem 0801"));
}

void TestScompatta::cartellaProgrammaDietroCollegamento()
{
    // The program folder reached through a symbolic link (a linked /opt or home): the links on
    // the way to the update folder are the user's, not the archive's.
    test::RegistroMessaggi messaggi;
    const QString vera = m_dir->filePath(QStringLiteral("vera"));
    QVERIFY(QDir().mkpath(vera + QStringLiteral("/Aggiornamento")));
    QVERIFY(QFile::link(vera, m_dir->filePath(QStringLiteral("collegata"))));
    PercorsoApp = m_dir->filePath(QStringLiteral("collegata")) + QLatin1Char('/');
    scrivi(PercorsoApp + QStringLiteral("Aggiornamento.zip"), creaZip(mese("velm0601")));
    ScompattaAggiornamento();
    QVERIFY2(messaggi.messaggi.size() == 1, qPrintable(messaggi.ultimoTesto()));   // no failure reported
    QCOMPARE(leggi(vera + QStringLiteral("/Aggiornamento/velm0601/modem.dbf")), QByteArray("modem velm0601"));
}

void TestScompatta::vociPericoloseRifiutate_data()
{
    QTest::addColumn<QList<Voce>>("voci");
    QTest::newRow("../") << (mese("velm0601") << Voce{"velm0601/../../fuori.txt", "x"});
    QTest::newRow("assoluto") << (mese("velm0601") << Voce{"/tmp/velmorin-fuori.txt", "x"});
    QTest::newRow("collegamento") << (mese("velm0601") << Voce{"velm0601/link", {}, Voce::Collegamento, "/etc/passwd"});
    QTest::newRow("solo ..") << QList<Voce>{{"../fuori.txt", "x"}};
}

void TestScompatta::vociPericoloseRifiutate()
{
    QFETCH(QList<Voce>, voci);
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    const QString zip = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(zip, creaZip(voci));
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, VociPrincipaliArchivio(zip));
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
    QCOMPARE(messaggi.messaggi.first().icona, int(vbCritical));
    QVERIFY(messaggi.ultimoTesto().contains(QStringLiteral("non ammessa")));
    QVERIFY(contenuto(m_agg).isEmpty());   // not even the good entries
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("fuori.txt"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/velmorin-fuori.txt")));
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ScompattaVoci(zip, m_agg, {QStringLiteral("velm0601")}));
    QVERIFY(contenuto(m_agg).isEmpty());
}

void TestScompatta::limiteDiSpazio()
{
    // A small archive that unpacks to much more than it takes (zeros compress to nothing).
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    const QString zip = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(zip, creaZip(mese("velm0601") + QList<Voce>{{"velm0601/zeri.bin", QByteArray(3 << 20, '\0')}}));
    QVERIFY(QFileInfo(zip).size() < 64 * 1024);
    try {
        ScompattaVoci(zip, m_agg, {QStringLiteral("velm0601")}, 1 << 20);
        QFAIL("the limit was not kept");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(QStringLiteral("1 MB")), qPrintable(e.messaggio()));
    }
    QVERIFY(contenuto(m_agg).isEmpty());   // the temporary folder is gone too
    // Within the limit it unpacks.
    ScompattaVoci(zip, m_agg, {QStringLiteral("velm0601")}, 4 << 20);
    QCOMPARE(QFileInfo(m_agg + QStringLiteral("/velm0601/zeri.bin")).size(), qint64(3 << 20));
    QVERIFY(messaggi.messaggi.isEmpty());
}

void TestScompatta::datiDanneggiati()
{
    // One byte of an entry's contents changed after the archive was made (a bad download): its
    // checksum no longer matches, and the damaged file must not reach the update folder.
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    QByteArray zip = creaZip(mese("velm0601"), true);
    const qsizetype dati = zip.indexOf("dati velm0601");
    QVERIFY(dati > 0);
    zip[dati] = 'D';
    const QString percorso = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(percorso, zip);
    try {
        ScompattaVoci(percorso, m_agg, {QStringLiteral("velm0601")});
        QFAIL("a damaged entry was unpacked");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(QStringLiteral("velm0601.dbf")), qPrintable(e.messaggio()));
    }
    QVERIFY(contenuto(m_agg).isEmpty());
    QVERIFY(messaggi.messaggi.isEmpty());
}

void TestScompatta::cartellaInDueScritture()
{
    // The month folder spelt two ways: one folder, under the first spelling, with both files.
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    scrivi(m_dir->filePath(QStringLiteral("Aggiornamento.zip")),
           creaZip({{"velm0601/velm0601.dbf", "dati"}, {"VELM0601/MODEM.DBF", "modem"}, {"Velm0601/Note/a.txt", "a"},
                    {"velm0601/NOTE/b.txt", "b"}}));
    QCOMPARE(VociPrincipaliArchivio(m_dir->filePath(QStringLiteral("Aggiornamento.zip"))), QStringList{QStringLiteral("velm0601")});
    ScompattaAggiornamento();
    QVERIFY2(messaggi.messaggi.size() == 1 && messaggi.messaggi.first().icona == NessunaIcona, qPrintable(messaggi.ultimoTesto()));
    QCOMPARE(contenuto(m_agg), QStringList{QStringLiteral("velm0601")});
    QCOMPARE(contenuto(m_agg + QStringLiteral("/velm0601")),
             (QStringList{QStringLiteral("MODEM.DBF"), QStringLiteral("Note"), QStringLiteral("velm0601.dbf")}));
    QCOMPARE(contenuto(m_agg + QStringLiteral("/velm0601/Note")), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // the month is complete, so it is offered
    QCOMPARE(TrovaCartelleAggiornamento(m_agg).size(), 1);
}

void TestScompatta::nomiIllegibiliORipetuti_data()
{
    QTest::addColumn<QList<Voce>>("voci");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("nomi non decodificabili")
        << (mese("velm0601") << Voce{"velm0601/a\xe0.txt", "uno"} << Voce{"velm0601/a\xe8.txt", "due"}) << "nome";
    QTest::newRow("cartella non decodificabile") << QList<Voce>{{"velm\xff\xfe/modem.dbf", "x"}} << "nome";
    QTest::newRow("stesso file in due scritture")
        << (mese("velm0601") << Voce{"velm0601/MODEM.DBF", "altro"}) << "ripetuta";
    QTest::newRow("stesso file due volte") << (mese("velm0601") << Voce{"velm0601/modem.dbf", "altro"}) << "ripetuta";
    QTest::newRow("file e cartella") << QList<Voce>{{"velm0601", "un file"}, {"VELM0601/modem.dbf", "x"}} << "ripetuta";
}

void TestScompatta::nomiIllegibiliORipetuti()
{
    // Nothing may silently take the place of another entry: the archive is refused whole.
    QFETCH(QList<Voce>, voci);
    QFETCH(QString, motivo);
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    const QString zip = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(zip, creaZip(voci));
    try {
        VociPrincipaliArchivio(zip);
        QFAIL("the archive was accepted");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(motivo), qPrintable(e.messaggio()));
    }
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ScompattaVoci(zip, m_agg, {QStringLiteral("velm0601")}));
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
    QCOMPARE(messaggi.messaggi.first().icona, int(vbCritical));
    QVERIFY(contenuto(m_agg).isEmpty());
}

QTEST_MAIN(TestScompatta)
#include "test_update_scompatta.moc"
