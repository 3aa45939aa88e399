// Unpacking of the update archive at start-up.
#include <QDir>
#include <QDirIterator>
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

void aggiungiLE(QByteArray &b, quint64 valore, int byte)
{
    for (int i = 0; i < byte; ++i)
        b.append(static_cast<char>((valore >> (8 * i)) & 0xFF));
}

// A zip of one stored entry whose headers declare dichiarata bytes while the entry holds dati,
// written byte by byte (no writer makes such a file); with zip64 the sizes go in the zip64
// extra field. The CRC is the one of dati, so the entry reads back without a checksum error.
QByteArray zipDichiarato(const QByteArray &nome, const QByteArray &dati, quint64 dichiarata, bool zip64)
{
    const quint32 crc = [&] {
        quint32 c = 0xFFFFFFFFu;
        for (const char ch : dati) {
            c ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    }();
    QByteArray extra;
    if (zip64) {
        aggiungiLE(extra, 0x0001, 2);
        aggiungiLE(extra, 16, 2);
        aggiungiLE(extra, dichiarata, 8);
        aggiungiLE(extra, static_cast<quint64>(dati.size()), 8);
    }
    const quint64 grande = 0xFFFFFFFFu;
    const auto intestazione = [&](QByteArray &b) {
        aggiungiLE(b, zip64 ? 45 : 20, 2);   // version needed
        aggiungiLE(b, 0, 2);                 // flags
        aggiungiLE(b, 0, 2);                 // stored
        aggiungiLE(b, 0, 2);                 // time
        aggiungiLE(b, 0x21, 2);              // date: 1980-01-01
        aggiungiLE(b, crc, 4);
        aggiungiLE(b, zip64 ? grande : static_cast<quint64>(dati.size()), 4);
        aggiungiLE(b, zip64 ? grande : dichiarata, 4);
        aggiungiLE(b, static_cast<quint64>(nome.size()), 2);
        aggiungiLE(b, static_cast<quint64>(extra.size()), 2);
    };
    QByteArray zip;
    aggiungiLE(zip, 0x04034b50, 4);
    intestazione(zip);
    zip += nome + extra + dati;
    const qsizetype centrale = zip.size();
    aggiungiLE(zip, 0x02014b50, 4);
    aggiungiLE(zip, 0x031E, 2);              // made by: Unix
    intestazione(zip);
    aggiungiLE(zip, 0, 2);                   // comment
    aggiungiLE(zip, 0, 2);                   // disk
    aggiungiLE(zip, 0, 2);                   // internal attributes
    aggiungiLE(zip, quint64(0100644) << 16, 4);
    aggiungiLE(zip, 0, 4);                   // offset of the local header
    zip += nome + extra;
    const qsizetype fine = zip.size();
    aggiungiLE(zip, 0x06054b50, 4);
    aggiungiLE(zip, 0, 4);
    aggiungiLE(zip, 1, 2);
    aggiungiLE(zip, 1, 2);
    aggiungiLE(zip, static_cast<quint64>(fine - centrale), 4);
    aggiungiLE(zip, static_cast<quint64>(centrale), 4);
    aggiungiLE(zip, 0, 2);
    return zip;
}

// Bytes of the files below a folder (their apparent sizes).
qint64 byteSotto(const QString &cartella)
{
    qint64 n = 0;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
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
    void dimensioniDichiarate_data();
    void dimensioniDichiarate();
    void nomiLunghiEProfondi_data();
    void nomiLunghiEProfondi();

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
    // Names that are not plain names somewhere along their path. A name beginning with ':' is a
    // resource path to Qt: joined to a folder it stayed as it was, and the files landed in the
    // current folder while the unpacking was reported done.
    QTest::newRow("cartella :") << QList<Voce>{{":velm0601/velm0601.dbf", "dati"}, {":velm0601/modem.dbf", "modem"}}
                                << "\":\"";
    QTest::newRow("file :") << (mese("velm0601") << Voce{"velm0601/:note.txt", "x"}) << "\":\"";
    QTest::newRow("unità") << QList<Voce>{{"velm0601/c:/fuori.txt", "x"}} << "unità";
    QTest::newRow(".") << QList<Voce>{{"./velm0601/modem.dbf", "x"}} << "\".\"";
    QTest::newRow("nome vuoto") << QList<Voce>{{"velm0601//modem.dbf", "x"}} << "vuoto";
    QTest::newRow("\\ assoluto") << QList<Voce>{{"\\velm0601\\modem.dbf", "x"}} << "assoluto";
}

void TestScompatta::nomiIllegibiliORipetuti()
{
    // Nothing may silently take the place of another entry, or land outside the update
    // folder: the archive is refused whole, and nothing is written anywhere.
    QFETCH(QList<Voce>, voci);
    QFETCH(QString, motivo);
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    const QString corrente = m_dir->filePath(QStringLiteral("corrente"));
    QVERIFY(QDir().mkpath(corrente));
    const QString prima = QDir::currentPath();
    QVERIFY(QDir::setCurrent(corrente));
    const auto ripristina = qScopeGuard([&] { QDir::setCurrent(prima); });
    const QString zip = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(zip, creaZip(voci));
    try {
        VociPrincipaliArchivio(zip);
        QFAIL("the archive was accepted");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(motivo), qPrintable(e.messaggio()));
    }
    // the month folder as the first entry names it
    const QString voce = QString::fromLatin1(voci.first().nome).section(QLatin1Char('/'), 0, 0);
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ScompattaVoci(zip, m_agg, {voce}));
    ScompattaAggiornamento();
    QCOMPARE(messaggi.messaggi.size(), 1);
    QCOMPARE(messaggi.messaggi.first().icona, int(vbCritical));
    QVERIFY(contenuto(m_agg).isEmpty());
    QCOMPARE(contenuto(corrente), QStringList());
    QCOMPARE(contenuto(m_dir->path()), (QStringList{QStringLiteral("Aggiornamento"), QStringLiteral("Aggiornamento.zip"),
                                                    QStringLiteral("corrente")}));
}

void TestScompatta::dimensioniDichiarate_data()
{
    // An entry whose headers declare more bytes than it holds: the file was extended to the
    // declared size when the entry was closed, past any limit (2 GB from 140 bytes, 1 TiB from
    // 180 with zip64), or, within the limit, completed with zeros that are not the update's.
    QTest::addColumn<quint64>("dichiarata");
    QTest::addColumn<bool>("zip64");
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("2 GB") << quint64(2000000000) << false << QByteArray() << "supera";
    QTest::newRow("1 TiB zip64") << (quint64(1) << 40) << true << QByteArray() << "supera";
    QTest::newRow("1 TiB zip64 con dati") << (quint64(1) << 40) << true << QByteArray("dati") << "supera";
    QTest::newRow("entro il limite") << quint64(1000) << false << QByteArray("dati") << "velm0601.dbf";
    QTest::newRow("entro il limite, vuota") << quint64(1000) << false << QByteArray() << "velm0601.dbf";
}

void TestScompatta::dimensioniDichiarate()
{
    QFETCH(quint64, dichiarata);
    QFETCH(bool, zip64);
    QFETCH(QByteArray, dati);
    QFETCH(QString, motivo);
    test::RegistroMessaggi messaggi;
    QVERIFY(QDir().mkpath(m_agg));
    const QString zip = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(zip, zipDichiarato("velm0601/velm0601.dbf", dati, dichiarata, zip64));
    QCOMPARE(VociPrincipaliArchivio(zip), QStringList{QStringLiteral("velm0601")});
    try {
        ScompattaVoci(zip, m_agg, {QStringLiteral("velm0601")}, 1 << 20);
        QFAIL("the entry was unpacked");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(motivo), qPrintable(e.messaggio()));
    }
    QCOMPARE(byteSotto(m_agg), qint64(0));
    QVERIFY(contenuto(m_agg).isEmpty());
    QVERIFY(messaggi.messaggi.isEmpty());
}

void TestScompatta::nomiLunghiEProfondi_data()
{
    // Listing kept every prefix of a path in two spellings: one entry "velm0601/A/A/.../x" of
    // 65,530 characters (a 131 KB archive) took 4.2 GB and 40 s, at every start.
    QTest::addColumn<QByteArray>("nome");
    QByteArray profondo("velm0601");
    while (profondo.size() < 65528)
        profondo += "/A";
    QTest::newRow("65.530 caratteri") << profondo + "/x";
    QTest::newRow("100 livelli") << QByteArray("velm0601") + QByteArray("/A").repeated(100) + "/x";
    QTest::newRow("nome di 300 caratteri") << QByteArray("velm0601/") + QByteArray(300, 'a');
}

void TestScompatta::nomiLunghiEProfondi()
{
    QFETCH(QByteArray, nome);
    QVERIFY(QDir().mkpath(m_agg));
    const QString zip = m_dir->filePath(QStringLiteral("Aggiornamento.zip"));
    scrivi(zip, creaZip(mese("velm0601") << Voce{nome, "x"}));
    try {
        VociPrincipaliArchivio(zip);
        QFAIL("the archive was accepted");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(QStringLiteral("non ammessa")), qPrintable(e.messaggio().left(300)));
        QVERIFY(e.messaggio().size() < 1000);   // the message names the entry shortened
    }
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ScompattaVoci(zip, m_agg, {QStringLiteral("velm0601")}));
    QVERIFY(contenuto(m_agg).isEmpty());
}

QTEST_MAIN(TestScompatta)
#include "test_update_scompatta.moc"
