// Monthly update: file format and scrambler, writer, import engine, folder discovery, tool.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <shapefil.h>

#include "platform/Impostazioni.h"
#include "archive/Database.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"
#include "update/CartelleAggiornamento.h"
#include "platform/CodificaTesti.h"
#include "update/FileAggiornamento.h"
#include "update/ScriviAggiornamento.h"
#include "update/TabellaModem.h"
#include "update/modAggio.h"

using namespace vel;

namespace {

// Builds a station entry whose address, postcode, city, province, telephone, locator and BBS are
// always the same literals, so tests can check them after a round trip (the grid row in
// importazioneElencoGriglia, the QRA JN45NL read back from the archive, the A06 city Milano in
// MODEM). Previous callsign and e-mail default to empty. An entry with an empty e-mail gets no row
// in the modem.dbf the writer makes.
VoceAggiornamento voce(const QString &nominativo, const QString &cognome, const QString &nome,
                       const QString &precedente = QString(), const QString &email = QString())
{
    VoceAggiornamento v;
    v.nominativo = nominativo;
    v.cognome = cognome;
    v.nome = nome;
    v.indirizzo = QStringLiteral("Via Roma 1");
    v.cap = QStringLiteral("20100");
    v.citta = QStringLiteral("Milano");
    v.pr = QStringLiteral("MI");
    v.precedente = precedente;
    v.tel = QStringLiteral("02-1234567");
    v.qra = QStringLiteral("JN45NL");
    v.bbs = QStringLiteral("IK2BBS");
    v.email = email;
    return v;
}

// An update folder <base>/<nome> holding velm<MMYY>.dbf and modem.dbf written from voci.
QString creaCartella(const QString &base, const QString &nome, const QVector<VoceAggiornamento> &voci)
{
    const QString cartella = QDir(base).filePath(nome);
    QDir().mkpath(cartella);
    // The month MMYY is the last four characters of the folder name, so velm0601 yields
    // velm0601.dbf and velm1401 yields velm1401.dbf even though 14 is no month. The month the
    // import records follows that name (velm0601 leads to DATAAGG 0601), not the fixed date handed
    // to the writer below.
    const QString mese = nome.right(4);
    ScriviFileAggiornamento(QDir(cartella).filePath(QStringLiteral("velm") + mese + QStringLiteral(".dbf")), voci,
                            ChiaviAggiornamento::predefinite(), QDate(2001, 5, 1));
    // modem.dbf is written from the same entries, but only entries with an e-mail become rows. A
    // folder built only from entries without e-mail therefore has an empty modem.dbf, which the
    // import refuses.
    ScriviModem(QDir(cartella).filePath(QStringLiteral("modem.dbf")), voci);
    return cartella;
}

QString fileVelm(const QString &cartella)
{
    // Rebuilds the callbook file path from the folder's last four characters, the same name
    // creaCartella gives the file. It does not search the folder, so it only fits folders whose
    // file carries that same month.
    return QDir(cartella).filePath(QStringLiteral("velm") + cartella.right(4) + QStringLiteral(".dbf"));
}

// The update folder <base>/velm0501 of two stations, both with an e-mail address.
QString cartellaDiDueRecord(const QString &base)
{
    // Both stations carry an e-mail, so modem.dbf has two rows and is not empty. With the writer's
    // 386-byte header, two 117-byte records and the end mark, the callbook file is 621 bytes long:
    // the length ultimoRecordIncompleto cuts and dopoLaFineDelFile extends.
    return creaCartella(base, QStringLiteral("velm0501"),
                        {voce(QStringLiteral("IK1AAA"), QStringLiteral("UNO"), QStringLiteral("A"), {}, QStringLiteral("a@x.it")),
                         voce(QStringLiteral("IK1BBB"), QStringLiteral("DUE"), QStringLiteral("B"), {}, QStringLiteral("b@x.it"))});
}

// Rewrites bytes of a file at an offset.
void scriviByte(const QString &percorso, qint64 offset, const QByteArray &byte)
{
    // The file is opened read-write without truncation, so the bytes are replaced in place. The
    // file keeps its length unless the write runs past its end. Tests use this to set deletion
    // flags, header counts and single scrambled bytes.
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(byte), byte.size());
}

// Offset of field c of record r (1-based) in the file.
qint64 offsetCampo(int r, int c)
{
    // The +1 skips the deletion-flag byte that starts each record. r counts from 1, while c is a
    // 0-based field index summed over the widths before it. With the writer's 386-byte header,
    // offsetCampo(1, 0) is byte 387, the first surname byte. offsetCampo(4, 2) is 386 + 3*117 + 1
    // = 738 plus the widths of surname and first name.
    qint64 o = formato::LunghezzaIntestazione + qint64(r - 1) * formato::LunghezzaRecord + 1;
    for (int i = 0; i < c; ++i)
        o += formato::Larghezza[i];
    return o;
}

QVector<RecordAggiornamento> leggiTutti(const QString &percorso)
{
    // Any ErroreAggiornamento thrown while opening or reading reaches the caller; conteggioRecord
    // relies on this when it expects leggiTutti itself to throw. Records flagged deleted are
    // returned too, with eliminato set, and the loop ends when leggi reports no further record.
    FileAggiornamento f;
    f.ApriFileAggiornamento(percorso);
    QVector<RecordAggiornamento> out;
    RecordAggiornamento r;
    while (f.leggi(r))
        out.append(r);
    return out;
}

// Every row of every table, in storage order.
QStringList contenutoArchivio()
{
    // Builds a text snapshot of the whole archive. It takes the sqlite_master rows first, so
    // dropped or recreated indexes show up. Then it takes every row of every table, columns joined
    // by '|' and NULL written as <null> so it differs from an empty string. Two snapshots compare
    // equal only if schema and data are unchanged.
    QStringList out;
    Database &db = dbArchivio();
    QStringList tabelle;
    {
        // The table names are gathered in their own block, so this statement goes out of scope
        // before the schema query and the per-table queries are prepared.
        Statement st = db.prepara(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (st.passo())
            tabelle.append(st.colonna(0).toString());
    }
    {
        // the schema: tables and indexes with their definitions
        Statement st = db.prepara(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
        while (st.passo())
            out.append(QStringList{st.colonna(0).toString(), st.colonna(1).toString(), st.colonna(2).toString(),
                                   st.colonna(3).toString()}.join(QLatin1Char('|')));
    }
    for (const QString &t : tabelle) {
        // Table names come from sqlite_master and are quoted. Ordering by rowid follows storage
        // order, so a row removed and inserted again at the end also makes two snapshots differ.
        Statement st = db.prepara(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        while (st.passo()) {
            QStringList riga{t};
            for (int i = 0; i < st.colonne(); ++i) {
                const QVariant v = st.colonna(i);
                riga.append(v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out.append(riga.join(QLatin1Char('|')));
        }
    }
    return out;
}

void inserisciOm(const QString &nominativo, const QString &cognome, const QString &precedente = QString(),
                 const QString &email = QString())
{
    // NOME is always 'X', and columns not listed take the table's defaults. The four parameters
    // bind in the order of the placeholders: callsign, surname, previous callsign, e-mail.
    dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, PRECEDENTE, EMAIL) VALUES (?, ?, 'X', ?, ?)"),
                        {nominativo, cognome, precedente, email});
}

QVariant colonna(const QString &nominativo, const QString &col)
{
    // The column name is spliced into the SQL text while the callsign is bound. The tests treat an
    // invalid QVariant as "no such station"; the esiste check in importazioneContatori works that
    // way.
    return dbArchivio().valore(QStringLiteral("SELECT %1 FROM VELMORIN WHERE NOMINATIVO = ?").arg(col), {nominativo});
}

// Records what the import tells its view. totale stays -1 until inizioProgresso runs, so a test
// can tell the import stopped before it began. ultimoPasso and passi follow progress calls,
// contatori copies the three counters, and preparata and registrato count grid preparations and
// month registrations. righe gathers grid rows, which the tests expect only when elenca is true.
struct VistaProva : VistaAggiornamento {
    bool elenca = false;
    int totale = -1, ultimoPasso = 0, passi = 0, preparata = 0, registrato = 0;
    int aggiornati = 0, inseriti = 0, eliminati = 0;
    QList<QStringList> righe;
    void inizioProgresso(int t) override { totale = t; }
    void progresso(int p, int) override { ultimoPasso = p; ++passi; }
    void contatori(int a, int i, int e) override { aggiornati = a; inseriti = i; eliminati = e; }
    bool elencaRecord() const override { return elenca; }
    // Clearing righe here means a second preparation would drop rows already listed;
    // importazioneElencoGriglia expects exactly one call.
    void preparaGriglia() override { ++preparata; righe.clear(); }
    void aggiungiRiga(const QStringList &c) override { righe.append(c); }
    void meseRegistrato() override { ++registrato; }
};

// Each byte is drawn from 0 to massimo inclusive, because bounded excludes its upper limit, hence
// the +1. massimo 127 gives ASCII-range text; 255 gives any byte.
QByteArray casuale(QRandomGenerator &g, int lunghezza, int massimo)
{
    QByteArray b(lunghezza, Qt::Uninitialized);
    for (int i = 0; i < lunghezza; ++i)
        b[i] = static_cast<char>(g.bounded(massimo + 1));
    return b;
}

// The callbook file p of the update folder is refused as soon as it is opened (the window's
// count too), and the import of the folder fails, leaving the archive as it was.
void verificaRifiutato(const QString &cartella, const QString &p, const char *accettato)
{
    FileAggiornamento r;
    try {
        // If the open returns, QFAIL ends the test with the text passed as accettato. Otherwise
        // the thrown message must contain the file's bare name, not just some path.
        r.ApriFileAggiornamento(p);
        QFAIL(accettato);
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(QFileInfo(p).fileName()), qPrintable(e.messaggio()));
    }
    // A refused open must leave the reader closed. The import of the whole folder is then run, and
    // the archive snapshots taken before and after it must match.
    QVERIFY(!r.aperto());
    const QStringList prima = contenutoArchivio();
    VistaProva vista;
    QVERIFY(!ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite()).riuscito);
    QCOMPARE(contenutoArchivio(), prima);
}

} // namespace

// Each private slot is a test case that QTest runs in declaration order. A slot ending in _data
// fills a table of rows; its namesake reads the table with QFETCH and runs once per row. The
// size-limit cases at the end grow their files with resize, so the large ones are mostly holes.
class TestAggiornamento : public QObject {
    Q_OBJECT

private slots:
    // ---- file format and scrambler ----
    void conteggioRecord_data();
    void conteggioRecord();
    void fileTroppoCortoOVuoto();
    void decodificaAndataRitorno();
    void campoVuotoEPrimoByteSpazio();
    void chiaviDelRecord();
    void chiaviCambianoConNominativo();
    void nomeDiUndiciCaratteri();
    void recordEliminatoEBbs();
    void ultimoRecordIncompleto_data();
    void ultimoRecordIncompleto();
    void intestazioneLetta_data();
    void intestazioneLetta();
    void chiaviDalleImpostazioni();

    // ---- writer ----
    void andataRitornoCsv();
    void erroriScrittore_data();
    void erroriScrittore();
    void fileScrittoSonoTabelleDbase();
    void modemSecondoCodePage();
    void modemConteggioNonCreduto_data();
    void modemConteggioNonCreduto();

    // ---- folders ----
    void ricercaCartelle();

    // ---- engine ----
    void importazioneContatori();
    void importazioneElencoGriglia();
    void nominativoDueVolte();
    void testiArchiviatiComeLiCercaLaRicerca();
    void fallimentoLasciaArchivioIntatto_data();
    void fallimentoLasciaArchivioIntatto();
    void eseguiMostraMessaggio();

    // ---- tool ----
    void strumentoCreaEImporta();

    // ---- bounds of the readers ----
    void dopoLaFineDelFile_data();
    void dopoLaFineDelFile();
    void modemTroppoGrande_data();
    void modemTroppoGrande();
    void fileAggiornamentoTroppoGrande();
};

void TestAggiornamento::conteggioRecord_data()
{
    // The rows cover one, two and seven records, each with nothing or with one byte after the end
    // mark. One more row is a three-record file without the end mark (extra -1). For example, n=7
    // with extra=1 gives 387 + 819 + 1 = 1207 bytes.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("extra");
    for (int n : {1, 2, 7})
        for (int extra : {0, 1}) {
            QTest::addRow("n=%d+%d", n, extra) << n << extra;
        }
    QTest::addRow("senza fine file") << 3 << -1;
}

void TestAggiornamento::conteggioRecord()
{
    QFETCH(int, n);
    QFETCH(int, extra);
    // NumeroRecordPerLunghezza must give n for every row. For n=3 with extra=-1 the length is 737
    // = 386 + 3*117: a whole body without end mark, still three records. With extra=1 the stray
    // byte does not count as a record.
    const qint64 lunghezza = 387 + 117 * qint64(n) + extra;
    QCOMPARE(formato::NumeroRecordPerLunghezza(lunghezza), qint64(n));

    // A real file of that length: the header as written by the writer, the rest blanks.
    QTemporaryDir dir;
    QVector<VoceAggiornamento> voci;
    for (int i = 0; i < n; ++i)
        voci.append(voce(QStringLiteral("IK1A%1").arg(QChar('A' + i)), QStringLiteral("ROSSI"), QStringLiteral("MARIO")));
    const QString p = dir.filePath(QStringLiteral("velm0501.dbf"));
    // No date is passed, unlike creaCartella. The size check below confirms the writer's layout
    // before the file is changed.
    ScriviFileAggiornamento(p, voci, ChiaviAggiornamento::predefinite());
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(f.size(), 387 + 117 * qint64(n));   // header 386, records, end mark
    // QFile::resize fills new bytes with zeros, so extra=1 leaves one zero byte after the end
    // mark, while extra=-1 cuts the end mark off.
    QVERIFY(f.resize(lunghezza));
    f.close();
    // Only the stray byte is refused. The exact file and the one without end mark are read in
    // full, and the last record's callsign must equal the last entry written.
    if (extra > 0) {
        // a byte after the end mark: the file is not a callbook file as written
        QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, leggiTutti(p));
        return;
    }
    const auto record = leggiTutti(p);
    QCOMPARE(record.size(), n);
    QCOMPARE(record.last().nominativo, voci.last().nominativo);
}

void TestAggiornamento::fileTroppoCortoOVuoto()
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("velm0501.dbf"));
    // With no entries the writer still makes a complete 387-byte file, header plus end mark, yet
    // opening it throws. A file of zero records is refused, as the "zero" row of
    // fallimentoLasciaArchivioIntatto also expects from the import.
    ScriviFileAggiornamento(p, {}, ChiaviAggiornamento::predefinite());   // header + end mark: 387 bytes
    QCOMPARE(QFileInfo(p).size(), 387);
    FileAggiornamento f;
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, f.ApriFileAggiornamento(p));
    // Lengths of 386 (header without end mark), 100 (inside the field descriptors) and 0 must each
    // be refused. The same reader object is reused after every failed open.
    for (qint64 l : {386, 100, 0}) {
        QFile r(p);
        QVERIFY(r.open(QIODevice::ReadWrite));
        QVERIFY(r.resize(l));
        r.close();
        QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, f.ApriFileAggiornamento(p));
    }
    // A path that does not exist is refused with the same exception type as a malformed file.
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, f.ApriFileAggiornamento(dir.filePath(QStringLiteral("manca.dbf"))));
}

void TestAggiornamento::decodificaAndataRitorno()
{
    // The fixed seed makes the 2000 trials identical on every run, so a failing trial can be
    // reproduced.
    QRandomGenerator g(20010501);
    for (int prova = 0; prova < 2000; ++prova) {
        // Text bytes stay within 0 to 127 because decoding never yields codes above 127, as
        // checked below; higher text bytes could not survive a round trip. Stripping blanks can
        // leave the text empty.
        QByteArray testo = casuale(g, 1 + g.bounded(20), 127);
        // no leading or trailing blanks (decoding trims them)
        while (!testo.isEmpty() && testo.front() == ' ')
            testo.remove(0, 1);
        while (!testo.isEmpty() && testo.back() == ' ')
            testo.chop(1);
        // Keys are 1 to 12 bytes of any value, shorter or longer than the text, so the key index
        // wraps with i % key length.
        const QByteArray chiave = casuale(g, 1 + g.bounded(12), 255);

        // The plain form: (key XOR text) AND 127 decodes back to the text.
        QByteArray cifrato(testo.size(), Qt::Uninitialized);
        // Every text byte is below 128, so masking with 127 loses nothing, and a second XOR with
        // the same key byte restores it. Worked case: key byte 0xC1 with 'A' (0x41) gives 0x80 &
        // 127 = 0x00. Then 0x00 XOR 0xC1 = 0xC1, masked to 0x41 again.
        for (int i = 0; i < testo.size(); ++i)
            cifrato[i] = static_cast<char>((static_cast<unsigned char>(chiave[i % chiave.size()]) ^ static_cast<unsigned char>(testo[i])) & 127);
        QCOMPARE(DecodificaCampo(cifrato, chiave), testo);
        // The writer's form, with the ends protected, too.
        const QByteArray protetto = CodificaCampo(testo, chiave);
        QCOMPARE(DecodificaCampo(protetto, chiave), testo);
        if (!protetto.isEmpty()) {
            QVERIFY(protetto.front() != ' ');
            QVERIFY(protetto.back() != ' ');
        }
        // Any bytes at all decode to codes 0-127.
        const QByteArray qualsiasi = casuale(g, 1 + g.bounded(30), 255);
        for (const char c : DecodificaCampo(qualsiasi, chiave))
            QVERIFY(static_cast<unsigned char>(c) <= 127);
    }
    // A NUL byte in the data is a character like any other.
    QCOMPARE(DecodificaCampo(QByteArray("\x00\x01", 2), QByteArray("AB")), QByteArray("AC"));
}

void TestAggiornamento::campoVuotoEPrimoByteSpazio()
{
    // An empty field decodes to empty whatever the key, one byte or several.
    QCOMPARE(DecodificaCampo(QByteArray(), QByteArray("K")), QByteArray());
    // Blank data under a blank-free key still decodes; a field of blanks as stored (trimmed
    // to nothing before decoding) gives the empty text.
    QCOMPARE(DecodificaCampo(QByteArray(), QByteArray("XYZ")), QByteArray());

    // A surname whose first scrambled byte is 0x20: with callsign IK1ABC the surname key starts
    // with 'B' (0x42), so a surname starting with 'b' (0x62) scrambles to 0x20.
    QTemporaryDir dir;
    // Written through creaCartella so the file has the writer's exact layout and the surname's
    // first byte can be found with offsetCampo.
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0501"),
                                          {voce(QStringLiteral("IK1ABC"), QStringLiteral("bianchi"), QStringLiteral("ANNA"))});
    const QString p = fileVelm(cartella);
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.seek(offsetCampo(1, 0)));
    // 0xA0 is 0x20 with the high bit set: the writer's protection of a leading blank. Since
    // decoding masks with 127, it still decodes to 'b'.
    QCOMPARE(static_cast<unsigned char>(f.read(1).at(0)), 0xA0);   // the writer sets the high bit
    f.close();
    QCOMPARE(leggiTutti(p).first().cognome, QStringLiteral("bianchi"));
    // A file that carries the bare 0x20 (as other writers may) decodes right as well.
    scriviByte(p, offsetCampo(1, 0), QByteArray(" "));
    QCOMPARE(leggiTutti(p).first().cognome, QStringLiteral("bianchi"));
}

void TestAggiornamento::chiaviDelRecord()
{
    // The key pieces follow from the callsign: T2 is its last two characters ("BC" for IK1ABC),
    // and the numbers come from its last character. Each field puts its pieces together in its own
    // order, as the four comparisons show.
    const ChiaviAggiornamento k = ChiaviAggiornamento::predefinite();
    // c = 'C' = 67: N1 = 37*67-1201 = 1278, N2 = 37*67-523 = 1956, N3 = 37*67-2999 = -520
    const ChiaviRecord r = ChiaviPerRecord(k, "IK1ABC", "20135");
    QCOMPARE(r.cognome, QByteArray("BC") + k.chiave10a + "1278");
    QCOMPARE(r.nome, QByteArray("1956") + k.chiave6 + "BC");
    QCOMPARE(r.telefono, k.chiave10b + "-520" + "BC");
    QCOMPARE(r.locator, k.chiave2 + "BC" + "5" + "5");
    // one-character callsign: T2 is the whole callsign
    QCOMPARE(ChiaviPerRecord(k, "X", "").cognome.left(1), QByteArray("X"));
    // postcodes shorter than five characters: one character less, none when empty
    QCOMPARE(ChiaviPerRecord(k, "IK1ABC", "201").locator, k.chiave2 + "BC" + "1");
    QCOMPARE(ChiaviPerRecord(k, "IK1ABC", "").locator, k.chiave2 + "BC");
    // An empty callsign gives no T2 and no last character; key derivation throws instead of
    // producing a key.
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ChiaviPerRecord(k, "", "20100"));
}

void TestAggiornamento::chiaviCambianoConNominativo()
{
    // An 11-character telephone: its key starts with a 10-character key text that does not
    // depend on the callsign, so only the 11th character (the first of N3: "-520" for 'C',
    // "331" for 'Z') tells the keys apart.
    VoceAggiornamento v = voce(QStringLiteral("IK1ABC"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    v.tel = QStringLiteral("02-12345678");
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0501"), {v});
    FileAggiornamento f;
    // The low-level calls are used here. LeggiRecord moves to the next record, and each Decodifica
    // method decodes one field of it with the keys derived from that record's own callsign.
    f.ApriFileAggiornamento(fileVelm(cartella));
    QVERIFY(f.LeggiRecord());
    QCOMPARE(f.DecodificaNominativo(), QStringLiteral("IK1ABC"));
    QCOMPARE(f.DecodificaCognome(), QStringLiteral("ROSSI"));
    QCOMPARE(f.DecodificaLocator(), QStringLiteral("JN45NL"));
    // The same scrambled surname, first name, telephone and locator under another callsign.
    const ChiaviRecord altro = ChiaviPerRecord(ChiaviAggiornamento::predefinite(), "IK1ABZ", "20100");
    const ChiaviRecord proprio = ChiaviPerRecord(ChiaviAggiornamento::predefinite(), "IK1ABC", "20100");
    QVERIFY(altro.cognome != proprio.cognome && altro.nome != proprio.nome && altro.telefono != proprio.telefono
            && altro.locator != proprio.locator);
    // campoGrezzo returns a field as stored, and trailing blanks are removed before decoding, as
    // the reader does. Indexes 0, 1, 8 and 9 are surname, first name, telephone and locator in the
    // file's field order.
    QVERIFY(DecodificaCampo(senzaSpaziFinali(f.campoGrezzo(0)), altro.cognome) != "ROSSI");
    QVERIFY(DecodificaCampo(senzaSpaziFinali(f.campoGrezzo(1)), altro.nome) != "MARIO");
    QVERIFY(DecodificaCampo(senzaSpaziFinali(f.campoGrezzo(8)), altro.telefono) != "02-12345678");
    QVERIFY(DecodificaCampo(senzaSpaziFinali(f.campoGrezzo(9)), altro.locator) != "JN45NL");
}

void TestAggiornamento::nomeDiUndiciCaratteri()
{
    // First names of 14, 11 and 12 characters. The first and third exceed the 11-character field;
    // GIANFRANCO1 fits exactly.
    QVector<VoceAggiornamento> voci = {voce(QStringLiteral("IK1ABC"), QStringLiteral("ROSSI"), QStringLiteral("MARIAGRAZIELLA")),
                                       voce(QStringLiteral("IK1ABD"), QStringLiteral("ROSSI"), QStringLiteral("GIANFRANCO1")),
                                       voce(QStringLiteral("IK1ABE"), QStringLiteral("ROSSI"), QStringLiteral("ANNAMARIA LU"))};
    QStringList avvisi;
    // VerificaVoci returns normally here and reports each overlong first name in the list, two in
    // all. The written file then holds the first 11 characters of each name, as the values read
    // back show.
    VerificaVoci(voci, &avvisi);
    QCOMPARE(avvisi.size(), 2);
    QTemporaryDir dir;
    const auto r = leggiTutti(fileVelm(creaCartella(dir.path(), QStringLiteral("velm0501"), voci)));
    QCOMPARE(r.at(0).nome, QStringLiteral("MARIAGRAZIE"));
    QCOMPARE(r.at(1).nome, QStringLiteral("GIANFRANCO1"));
    QCOMPARE(r.at(2).nome, QStringLiteral("ANNAMARIA L"));
}

void TestAggiornamento::recordEliminatoEBbs()
{
    QVector<VoceAggiornamento> voci = {voce(QStringLiteral("IK1AAA"), QStringLiteral("UNO"), QStringLiteral("A")),
                                       voce(QStringLiteral("IK1BBB"), QStringLiteral("DUE"), QStringLiteral("B")),
                                       voce(QStringLiteral("IK1CCC"), QStringLiteral("TRE"), QStringLiteral("C")),
                                       voce(QStringLiteral("IK1DDD"), QStringLiteral("QUATTRO"), QStringLiteral("D"))};
    // With the BBS empty, record 4's last field is blank right up to the 0x1A end mark. The value
    // read back must stay empty, not pick up that byte.
    voci[3].bbs.clear();   // the last record's BBS is empty: the end mark follows it
    QTemporaryDir dir;
    const QString p = fileVelm(creaCartella(dir.path(), QStringLiteral("velm0501"), voci));
    // record 3 flagged deleted: record 2's BBS is followed by the "*"
    scriviByte(p, formato::LunghezzaIntestazione + 2 * formato::LunghezzaRecord, QByteArray("*"));
    const auto r = leggiTutti(p);
    // Deleted records are still returned, only marked eliminato, so all four come back.
    QCOMPARE(r.size(), 4);
    QVERIFY(!r.at(1).eliminato);
    QVERIFY(r.at(2).eliminato);
    QCOMPARE(r.at(1).bbs, QStringLiteral("IK2BBS"));   // the next flag is not part of it
    QCOMPARE(r.at(3).nominativo, QStringLiteral("IK1DDD"));
    QCOMPARE(r.at(3).bbs, QString());                  // nor is the end mark
    QCOMPARE(r.at(0).bbs, QStringLiteral("IK2BBS"));
}

// Cuts of 2 to 234 bytes from the 621-byte file all remove the end mark and part of the records. A
// cut of 118 leaves 503 = 386 + 117, one whole record while the header still states two. A cut of
// 234 leaves 387 bytes, the header and one byte.
void TestAggiornamento::ultimoRecordIncompleto_data()
{
    // Bytes cut from the end of a two-record file (header, 2 x 117, end mark).
    QTest::addColumn<int>("taglio");
    // Without its end mark alone (1 byte) the file is whole: conteggioRecord reads it.
    for (int t : {2, 10, 58, 59, 60, 100, 116, 117, 118, 234})
        QTest::addRow("-%d", t) << t;
}

void TestAggiornamento::ultimoRecordIncompleto()
{
    QFETCH(int, taglio);
    // A fresh test archive, needed because verificaRifiutato runs a full import and compares
    // snapshots of the archive.
    test::ArchivioProva archivio(0);
    QTemporaryDir dir;
    const QString cartella = cartellaDiDueRecord(dir.path());
    const QString p = fileVelm(cartella);
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() - taglio));
    f.close();
    // Refused however much is missing.
    verificaRifiutato(cartella, p, "a file cut short was accepted");
}

void TestAggiornamento::intestazioneLetta_data()
{
    // The file as the writer makes it, then changed as named.
    QTest::addColumn<QString>("modifica");
    QTest::addColumn<QString>("errore");   // "" when the file is read
    // The accepted rows are the header as written and a 385-byte header, with or without end mark.
    // The other rows name a text the error must contain, besides the file name. A 390-byte header
    // padded with zeros is refused even though its field table is unchanged.
    QTest::newRow("386") << "" << "";
    QTest::newRow("385") << "385" << "";
    QTest::newRow("385 senza fine file") << "385-fine" << "";
    QTest::newRow("record di 118") << "record118" << "118";
    QTest::newRow("intestazione di 390") << "intestazione390" << "390";
    QTest::newRow("dodici campi") << "campo12" << "418";
    QTest::newRow("dieci campi") << "campo10" << "354";
    QTest::newRow("senza terminatore") << "terminatore" << "0x0D";
    QTest::newRow("larghezze scambiate") << "larghezze" << "INDIRIZZO";
    QTest::newRow("campo numerico") << "tipo" << "CAP";
    QTest::newRow("più corto dell'intestazione") << "corto" << "intestazione";
    QTest::newRow("conteggio diverso") << "conteggio" << "3";
}

void TestAggiornamento::intestazioneLetta()
{
    QFETCH(QString, modifica);
    QFETCH(QString, errore);
    const QVector<VoceAggiornamento> voci = {voce(QStringLiteral("IK1AAA"), QStringLiteral("UNO"), QStringLiteral("ALDO")),
                                             voce(QStringLiteral("IK1BBB"), QStringLiteral("DUE"), QStringLiteral("BRUNO"))};
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("velm0501.dbf"));
    ScriviFileAggiornamento(p, voci, ChiaviAggiornamento::predefinite());
    QByteArray b;
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        b = f.readAll();
    }
    // intero16 stores a 16-bit value little-endian, the byte order of dBASE header fields. Offset
    // 8 holds the header length, offset 10 the record length.
    const auto intero16 = [&](int o, int v) {
        b[o] = static_cast<char>(v & 0xFF);
        b[o + 1] = static_cast<char>(v >> 8);
    };
    // 32 bytes of table header plus 11 field descriptors of 32 bytes put the 0x0D terminator at
    // byte 384. The writer's 386-byte header has one more byte after it, at 385.
    const int terminatore = 32 + 11 * 32;
    if (modifica.startsWith(QLatin1String("385"))) {
        // Removing byte 385 while stating 385 as the header length keeps the records where the
        // header says they begin, so both records still read.
        b.remove(terminatore + 1, 1);   // no byte after the terminator, as many writers do
        intero16(8, 385);
        if (modifica.endsWith(QLatin1String("fine")))
            b.chop(1);
    } else if (modifica == QLatin1String("record118")) {
        // Only the stated record length changes, to 118. The error must quote 118.
        intero16(10, 118);
    } else if (modifica == QLatin1String("intestazione390")) {
        // Four zero bytes after the terminator and a stated length of 390 keep the records where
        // the header says, yet this header length is refused.
        b.insert(terminatore + 1, QByteArray(4, '\0'));
        intero16(8, 390);
    } else if (modifica == QLatin1String("campo12")) {
        // A twelfth descriptor goes in before the terminator: name NOTE, type 'C' at offset 11,
        // width 1 at offset 16. The header grows by 32 to 418 while records stay 117 bytes.
        QByteArray d(32, '\0');
        d.replace(0, 4, "NOTE");
        d[11] = 'C';
        d[16] = 1;
        b.insert(terminatore, d);
        intero16(8, 418);
    } else if (modifica == QLatin1String("campo10")) {
        // The last descriptor, BBS, is dropped and the header shrinks to 354.
        b.remove(terminatore - 32, 32);
        intero16(8, 354);
    } else if (modifica == QLatin1String("terminatore")) {
        b[terminatore] = ' ';
    } else if (modifica == QLatin1String("larghezze")) {
        // Descriptor i starts at 32 + 32*i and its width byte is at +16, so descriptors 3 and 4
        // are INDIRIZZO and CAP. The record length still sums to 117, so only a field-by-field
        // comparison catches it.
        b[32 + 3 * 32 + 16] = 25;   // INDIRIZZO 25 instead of 24, CAP 4 instead of 5: still 117
        b[32 + 4 * 32 + 16] = 4;
    } else if (modifica == QLatin1String("tipo")) {
        // Byte 11 of a descriptor is the field type; CAP becomes numeric 'N'.
        b[32 + 4 * 32 + 11] = 'N';
    } else if (modifica == QLatin1String("corto")) {
        // 300 bytes end inside the field descriptors, before the terminator and before any record.
        b.truncate(300);
    } else if (modifica == QLatin1String("conteggio")) {
        // Byte 4 is the low byte of the 32-bit record count. Stating 3 for a file holding two
        // records must be refused with the count in the message.
        b[4] = 3;
    }
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(b), b.size());
    }

    FileAggiornamento f;
    if (errore.isEmpty()) {
        // A successful open returns the record count, here 2, and both records must read back
        // field by field before leggi reports the end.
        QCOMPARE(f.ApriFileAggiornamento(p), 2);
        RecordAggiornamento r;
        for (const VoceAggiornamento &v : voci) {
            QVERIFY(f.leggi(r));
            QCOMPARE(r.nominativo, v.nominativo);
            QCOMPARE(r.cognome, v.cognome);
            QCOMPARE(r.nome, v.nome);
            QCOMPARE(r.qra, v.qra);
            QCOMPARE(r.bbs, v.bbs);
        }
        QVERIFY(!f.leggi(r));
        return;
    }
    try {
        f.ApriFileAggiornamento(p);
        QFAIL("a file of another layout was accepted");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(QStringLiteral("velm0501.dbf")) && e.messaggio().contains(errore), qPrintable(e.messaggio()));
    }
    // A refused open must not leave the reader open.
    QVERIFY(!f.aperto());
}

void TestAggiornamento::chiaviDalleImpostazioni()
{
    QTemporaryDir dir;
    // Keys are read from a fresh ini file in the temporary folder. With nothing in it, each key
    // equals its built-in default, as chiave5 shows.
    impostazioni::usaFileIni(dir.filePath(QStringLiteral("prova.ini")));
    QCOMPARE(ChiaviAggiornamento::daImpostazioni().chiave5, ChiaviAggiornamento::predefinite().chiave5);
    {
        auto s = impostazioni::apri();
        // Each block lets the settings object go out of scope before daImpostazioni reads, so what
        // was set is written first. Keys not set, such as chiave10a, keep their default.
        s->setValue(QStringLiteral("Aggiornamento/Chiave5"), QStringLiteral("ZZZZZ"));
        s->setValue(QStringLiteral("Aggiornamento/Scarto2"), QStringLiteral("-7"));
    }
    const ChiaviAggiornamento k = ChiaviAggiornamento::daImpostazioni();
    QCOMPARE(k.chiave5, QByteArray("ZZZZZ"));
    QCOMPARE(k.scarto2, -7);
    QCOMPARE(k.chiave10a, ChiaviAggiornamento::predefinite().chiave10a);
    {
        auto s = impostazioni::apri();
        // An empty Chiave2 is not replaced by the default; reading the keys throws.
        s->setValue(QStringLiteral("Aggiornamento/Chiave2"), QString());
    }
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ChiaviAggiornamento::daImpostazioni());
    {
        auto s = impostazioni::apri();
        // Chiave2 is given a value again, so only the non-numeric Moltiplicatore can cause the
        // next throw.
        s->setValue(QStringLiteral("Aggiornamento/Chiave2"), QStringLiteral("G5"));
        s->setValue(QStringLiteral("Aggiornamento/Moltiplicatore"), QStringLiteral("tre"));
    }
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, ChiaviAggiornamento::daImpostazioni());
    impostazioni::usaFileIni(QString());
}

void TestAggiornamento::andataRitornoCsv()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("om.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The CSV mixes CRLF and LF line ends. It has quoted values holding commas, doubled quotes and
    // a newline, a blank line, blanks around a value, and no newline at the end.
    f.write(QStringLiteral(
                "cognome,nome,nominativo,indirizzo,cap,citta,provincia,precedente,telefono,locator,bbs,email\r\n"
                "D'ANGELO,GIAN LUCA,IK8DAN,\"Via dell'Università, 3\",80100,Napoli,NA,IW8XYZ,081-555123,JN70FU,IK8BBS,d'angelo@example.it\r\n"
                "\"ROSSI \"\"JR\"\"\",MARIO,iz2abc,Piazza Duomo 1,20121,Forlì,FC,,,,,\r\n"
                "VERDI,,IW3ZZ,\"Corso\nItalia 5\",38100,Trento,TN,DECED.,0461-1,JN56OB,,\n"
                "\n"
                "  BIANCHI  ,ANNA,I1A,Località Bèrgamo,,Città di Castello,PG,,,,,a.bianchi@example.it")
                .toUtf8());
    f.close();
    const QVector<VoceAggiornamento> voci = LeggiCsvAggiornamento(csv);
    // The blank line yields no entry, so the four non-blank data lines give four entries.
    QCOMPARE(voci.size(), 4);
    QCOMPARE(voci.at(1).cognome, QStringLiteral("ROSSI \"JR\""));
    QCOMPARE(voci.at(2).indirizzo, QStringLiteral("Corso\nItalia 5"));
    QCOMPARE(voci.at(3).riga, 7);
    QCOMPARE(voci.at(3).cognome, QStringLiteral("BIANCHI"));
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, VerificaVoci(voci));   // the newline inside a value

    // With the newline replaced, VerificaVoci returns without throwing and the entries can be
    // written.
    QVector<VoceAggiornamento> valide = voci;
    valide[2].indirizzo = QStringLiteral("Corso Italia 5");
    VerificaVoci(valide);
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0501"), valide);
    const auto r = leggiTutti(fileVelm(cartella));
    QCOMPARE(r.size(), valide.size());
    for (int i = 0; i < r.size(); ++i) {
        const VoceAggiornamento &v = valide.at(i);
        const RecordAggiornamento &x = r.at(i);
        // Records are numbered from 1 in file order, and each field must come back as the entry
        // held it.
        QCOMPARE(x.numero, i + 1);
        QCOMPARE(x.cognome, v.cognome);
        QCOMPARE(x.nome, v.nome);
        QCOMPARE(x.nominativo, v.nominativo);
        QCOMPARE(x.indirizzo, v.indirizzo);
        QCOMPARE(x.cap, v.cap);
        QCOMPARE(x.citta, v.citta);
        QCOMPARE(x.pr, v.pr);
        QCOMPARE(x.precedente, v.precedente);
        QCOMPARE(x.tel, v.tel);
        QCOMPARE(x.qra, v.qra);
        QCOMPARE(x.bbs, v.bbs);
    }
    // modem.dbf: only the stations with an e-mail, apostrophes kept as they are
    TabellaModem m;
    m.apri(QDir(cartella).filePath(QStringLiteral("modem.dbf")));
    QCOMPARE(m.righe(), 2);
    // The lookup ignores letter case: ik8dan finds IK8DAN. IZ2ABC, written without an e-mail, has
    // no row and gives an empty string.
    QCOMPARE(m.CercaEmail(QStringLiteral("ik8dan")), QStringLiteral("d'angelo@example.it"));
    QCOMPARE(m.CercaEmail(QStringLiteral("I1A")), QStringLiteral("a.bianchi@example.it"));
    QCOMPARE(m.CercaEmail(QStringLiteral("IZ2ABC")), QString());
    QCOMPARE(m.riga(0).at(4), QStringLiteral("Napoli"));   // A06, the city
}

void TestAggiornamento::erroriScrittore_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("atteso");
    // The CSV holds a header and a valid VERDI line before the tested one, so every message starts
    // with "Riga 3". VERDI has no e-mail, so when the third line has none either, modem.dbf would
    // come out empty.
    QTest::newRow("cognome lungo") << "COGNOMELUNGHISSIMO,A,IK1AAA,,,,,,,,," << "Riga 3: il campo cognome supera i 15";
    QTest::newRow("fuori dal set") << "ROSSI,A,IK1AAA,,,Łódź,,,,,," << "Riga 3: il campo città contiene caratteri non ammessi";
    QTest::newRow("accento cifrato") << "NICOLÒ,A,IK1AAA,,,,,,,,," << "Riga 3: il campo cognome ammette solo caratteri ASCII";
    QTest::newRow("senza nominativo") << "ROSSI,A,,,,,,,,,," << "Riga 3: nominativo mancante";
    QTest::newRow("colonne") << "ROSSI,A,IK1AAA" << "Riga 3: 3 colonne invece di 12";
    QTest::newRow("email lunga") << "ROSSI,A,IK1AAA,,,,,,,,," + QString(51, QLatin1Char('x')) << "Riga 3: il campo e-mail supera i 50";
    QTest::newRow("bbs lungo") << "ROSSI,A,IK1AAA,,,,,,,,IK1BBSX," << "Riga 3: il campo BBS supera i 6";
    // an update the import would refuse (empty modem.dbf) is not written
    QTest::newRow("nessuna e-mail") << "ROSSI,A,IK1AAA,,,,,,,,," << "Nessun OM ha un indirizzo e-mail";
}

void TestAggiornamento::erroriScrittore()
{
    QFETCH(QString, riga);
    QFETCH(QString, atteso);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("om.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("intestazione,a,b,c,d,e,f,g,h,i,j,k\nVERDI,B,IK1BBB,,,,,,,,,\n").toUtf8() + riga.toUtf8() + "\n");
    f.close();
    const QString cartella = dir.filePath(QStringLiteral("velm0501"));
    try {
        // CreaAggiornamento reads, checks and writes in one call, taking the month apart from the
        // folder path.
        CreaAggiornamento(csv, QStringLiteral("0501"), cartella, ChiaviAggiornamento::predefinite());
        QFAIL("the writer accepted a wrong value");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().startsWith(atteso), qPrintable(e.messaggio()));
    }
    // A refused input must leave no callbook file behind, even when the failing check is the one
    // on e-mail addresses.
    QVERIFY(!QFileInfo::exists(QDir(cartella).filePath(QStringLiteral("velm0501.dbf"))));
}

void TestAggiornamento::fileScrittoSonoTabelleDbase()
{
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0501"),
                                          {voce(QStringLiteral("IK1AAA"), QStringLiteral("UNO"), QStringLiteral("A"), {}, QStringLiteral("a@b.it")),
                                           voce(QStringLiteral("IK1BBB"), QStringLiteral("DUE"), QStringLiteral("B"))});
    // shapelib, a separate dBASE reader, must see the writer's file as a plain table: 11 character
    // fields whose names and widths match formato, 386-byte header, 117-byte records.
    DBFHandle h = DBFOpen(QFile::encodeName(fileVelm(cartella)).constData(), "rb");
    QVERIFY(h);
    QCOMPARE(DBFGetFieldCount(h), 11);
    QCOMPARE(DBFGetRecordCount(h), 2);
    QCOMPARE(h->nHeaderLength, 386);
    QCOMPARE(h->nRecordLength, 117);
    for (int i = 0; i < 11; ++i) {
        char nome[12] = {};
        int w = 0, d = 0;
        QCOMPARE(DBFGetFieldInfo(h, i, nome, &w, &d), FTString);
        QCOMPARE(QByteArray(nome), QByteArray(formato::NomeCampo[i]));
        QCOMPARE(w, formato::Larghezza[i]);
    }
    // Record 1, field 3 is the second station's address; it reads back as plain text.
    QCOMPARE(QByteArray(DBFReadStringAttribute(h, 1, 3)), QByteArray("Via Roma 1"));
    DBFClose(h);

    // modem.dbf has 13 fields and a single row, for the one station with an e-mail. shapelib
    // reports its language driver byte as LDID/87, and DBFGetFieldIndex finds A12 at index 11,
    // where the e-mail is.
    h = DBFOpen(QFile::encodeName(QDir(cartella).filePath(QStringLiteral("modem.dbf"))).constData(), "rb");
    QVERIFY(h);
    QCOMPARE(DBFGetFieldCount(h), 13);
    QCOMPARE(DBFGetRecordCount(h), 1);
    QCOMPARE(QByteArray(DBFGetCodePage(h)), QByteArray("LDID/87"));
    QCOMPARE(DBFGetFieldIndex(h, "A12"), 11);
    QCOMPARE(QByteArray(DBFReadStringAttribute(h, 0, 11)), QByteArray("a@b.it"));
    DBFClose(h);
}

void TestAggiornamento::modemSecondoCodePage()
{
    // The same city, "Forlì", in three dBASE files: DOS Latin-1 (language driver 0x02), no
    // language driver (Windows-1252) and Windows-1252 named; in each a deleted row is skipped.
    struct Caso {
        const char *codePage;
        QByteArray citta;
    };
    // Each table stores the same city in its own encoding. A null code page writes no language
    // driver byte.
    const Caso casi[] = {{"LDID/2", "Forl\x8D"}, {nullptr, "Forl\xEC"}, {"LDID/87", "Forl\xEC"}};
    QTemporaryDir dir;
    for (const Caso &c : casi) {
        // c.codePage + 5 skips "LDID/", naming the files modem2.dbf and modem87.dbf; the table
        // without a code page becomes modem0.dbf.
        const QString p = dir.filePath(QStringLiteral("modem%1.dbf").arg(c.codePage ? c.codePage + 5 : "0"));
        DBFHandle h = DBFCreateEx(QFile::encodeName(p).constData(), c.codePage);
        QVERIFY(h);
        for (const char *nome : {"A01", "A06", "A12"})
            DBFAddField(h, nome, FTString, 20, 0);
        DBFWriteStringAttribute(h, 0, 0, "IK1AAA");
        DBFWriteStringAttribute(h, 0, 1, c.citta.constData());
        DBFWriteStringAttribute(h, 0, 2, "prima@posta.it");
        DBFWriteStringAttribute(h, 1, 0, "IK1BBB");
        DBFWriteStringAttribute(h, 1, 2, "eliminata@posta.it");
        // Row 1 is marked deleted, and row 2 repeats IK1AAA in lower case. The checks below thus
        // show deleted rows skipped and the first matching row winning the e-mail lookup.
        DBFMarkRecordDeleted(h, 1, 1);
        DBFWriteStringAttribute(h, 2, 0, "ik1aaa");
        DBFWriteStringAttribute(h, 2, 2, "seconda@posta.it");
        DBFClose(h);

        TabellaModem m;
        m.apri(p);
        QCOMPARE(m.righe(), 2);
        // The static count agrees with the opened table: 2 live rows out of 3.
        QCOMPARE(TabellaModem::contaRighe(p), 2);
        QCOMPARE(m.riga(0).at(4), QStringLiteral("Forlì"));
        QCOMPARE(m.riga(0).at(1), QString());   // A02 is missing: empty
        QCOMPARE(m.CercaEmail(QStringLiteral("IK1AAA")), QStringLiteral("prima@posta.it"));   // the first row
        QCOMPARE(m.CercaEmail(QStringLiteral("IK1BBB")), QString());
    }
}

void TestAggiornamento::modemConteggioNonCreduto_data()
{
    QTest::addColumn<qint64>("dichiarate");   // record count written in the header
    QTest::addColumn<bool>("accettato");
    QTest::newRow("esatto") << qint64(3) << true;
    QTest::newRow("una di troppo") << qint64(4) << false;
    QTest::newRow("2147483647") << qint64(0x7FFFFFFF) << false;
    QTest::newRow("4294967295") << qint64(0xFFFFFFFF) << false;
}

void TestAggiornamento::modemConteggioNonCreduto()
{
    QFETCH(qint64, dichiarate);
    QFETCH(bool, accettato);
    test::ArchivioProva archivio(0);
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0601"),
                                          {voce(QStringLiteral("IK1AAA"), QStringLiteral("A"), QStringLiteral("A"), {}, QStringLiteral("a@x.it")),
                                           voce(QStringLiteral("IK1BBB"), QStringLiteral("B"), QStringLiteral("B"), {}, QStringLiteral("b@x.it")),
                                           voce(QStringLiteral("IK1CCC"), QStringLiteral("C"), QStringLiteral("C"), {}, QStringLiteral("c@x.it"))});
    const QString modem = QDir(cartella).filePath(QStringLiteral("modem.dbf"));
    // The stated row count is written little-endian into bytes 4 to 7 of modem.dbf. The file still
    // holds three rows, so 4 and the two large values claim more rows than its length can hold.
    QByteArray n(4, '\0');
    for (int b = 0; b < 4; ++b)
        n[b] = static_cast<char>((dichiarate >> (8 * b)) & 0xFF);
    scriviByte(modem, 4, n);

    // EsaminaCartella still accepts the folder whatever the count, so the count is checked only by
    // the readers below.
    const auto c = EsaminaCartella(cartella);
    QVERIFY(c);
    const QStringList prima = contenutoArchivio();
    VistaProva vista;
    if (accettato) {
        QCOMPARE(TabellaModem::contaRighe(modem), 3);
        // TotaleOperazioni adds the callbook records and the modem.dbf rows: 3 + 3.
        QCOMPARE(TotaleOperazioni(*c), 3 + 3);
        TabellaModem m;
        m.apri(modem);
        QCOMPARE(m.righe(), 3);
        QVERIFY(ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite()).riuscito);
        return;
    }
    // Refused at once by the window's count and by the import, which leaves the archive as it was.
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, TabellaModem::contaRighe(modem));
    // The static count, the step total and opening the table each throw on the overstated count.
    // The import then fails naming modem.dbf, before inizioProgresso, with the archive unchanged.
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, TotaleOperazioni(*c));
    TabellaModem m;
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, m.apri(modem));
    const EsitoAggiornamento e = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
    QVERIFY(!e.riuscito);
    QVERIFY2(e.motivo.contains(QStringLiteral("modem.dbf")), qPrintable(e.motivo));
    QCOMPARE(vista.totale, -1);   // refused before the import started
    QCOMPARE(contenutoArchivio(), prima);
}

void TestAggiornamento::ricercaCartelle()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Aggiornamento"));
    QVERIFY(TrovaCartelleAggiornamento(base).isEmpty());   // no update folder at all
    // crea makes empty files. The folders below are found or refused by their names and file names
    // alone, whatever the files contain.
    const auto crea = [&](const QString &cartella, const QStringList &file) {
        QDir(base).mkpath(cartella);
        for (const QString &n : file) {
            QFile f(QDir(base).filePath(cartella + QLatin1Char('/') + n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    };
    crea(QStringLiteral("velm0100"), {QStringLiteral("velm0100.dbf"), QStringLiteral("modem.dbf")});
    crea(QStringLiteral("velm1299"), {QStringLiteral("VELM1299.DBF"), QStringLiteral("Modem.DBF")});
    crea(QStringLiteral("Maggio0501"), {QStringLiteral("velm0501.dbf"), QStringLiteral("MODEM.dbf")});
    crea(QStringLiteral("aaa0501"), {QStringLiteral("Velm0501.Dbf"), QStringLiteral("modem.dbf")});
    crea(QStringLiteral("velm0601"), {QStringLiteral("velm0601.dbf")});                    // no modem.dbf
    crea(QStringLiteral("velm0701"), {QStringLiteral("modem.dbf")});                       // no update file
    crea(QStringLiteral("velm1301"), {QStringLiteral("velm1301.dbf"), QStringLiteral("modem.dbf")});   // month 13
    crea(QStringLiteral("velm0801"), {QStringLiteral("velm0501.dbf"), QStringLiteral("modem.dbf")});   // other month's file
    crea(QStringLiteral("vecchio"), {QStringLiteral("modem.dbf")});
    {
        QFile file(QDir(base).filePath(QStringLiteral("velm0901")));   // a file, not a folder
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const QVector<CartellaDisponibile> c = TrovaCartelleAggiornamento(base);
    QStringList nomi;
    for (const CartellaDisponibile &x : c)
        nomi.append(QFileInfo(x.percorso).fileName());
    // The found folders come in date order: velm1299 before velm0100, then the two folders of
    // month 0501. The other folders each lack a file, have month 13, hold another month's file, or
    // carry no month in their name; velm0901 is a plain file.
    QCOMPARE(nomi, (QStringList{QStringLiteral("velm1299"), QStringLiteral("velm0100"), QStringLiteral("aaa0501"),
                                QStringLiteral("Maggio0501")}));
    QCOMPARE(c.at(0).data, QDate(1999, 12, 1));
    QCOMPARE(c.at(1).data, QDate(2000, 1, 1));
    // The stored paths keep each file's letter case as found on disk.
    QCOMPARE(QFileInfo(c.at(0).fileAggiornamento).fileName(), QStringLiteral("VELM1299.DBF"));
    QCOMPARE(QFileInfo(c.at(0).fileModem).fileName(), QStringLiteral("Modem.DBF"));
    // The month comes from the last four characters of the folder name, even for Maggio0501.
    QCOMPARE(c.at(3).mese, QStringLiteral("0501"));

    // a path typed with a trailing separator still names its folder
    const auto conBarra = EsaminaCartella(QDir(base).filePath(QStringLiteral("Maggio0501/")));
    QVERIFY(conBarra);
    QCOMPARE(conBarra->mese, QStringLiteral("0501"));

    QString motivo;
    QVERIFY(!EsaminaCartella(QDir(base).filePath(QStringLiteral("velm1301")), &motivo));
    // A refused folder gives its reason through motivo: the invalid month here, the missing
    // modem.dbf below.
    QVERIFY(motivo.contains(QStringLiteral("mese valido")));
    QVERIFY(!EsaminaCartella(QDir(base).filePath(QStringLiteral("velm0601")), &motivo));
    QVERIFY(motivo.contains(QStringLiteral("modem.dbf")));
}

// The imported texts are stored as the archive keeps every callbook text (capitals, accented
// letters included), so that "forlì" typed in a search finds them.
void TestAggiornamento::testiArchiviatiComeLiCercaLaRicerca()
{
    // A fresh archive; the accented city and address pass through scrambling and import, and the
    // search pattern below must find them.
    test::ArchivioProva archivio(0);
    VoceAggiornamento v = voce(QStringLiteral("IK4ABC"), QStringLiteral("ROSSI"), QStringLiteral("ALDO"), {},
                               QStringLiteral("Aldò@posta.it"));
    v.citta = QStringLiteral("Forlì");
    v.indirizzo = QStringLiteral("Via Cantù 3");
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0601"), {v});
    VistaProva vista;
    const EsitoAggiornamento e = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
    QVERIFY2(e.riuscito, qPrintable(e.motivo));
    auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT CITTA, INDIRIZZO, EMAIL FROM VELMORIN"));
    QCOMPARE(rs->text(0), QStringLiteral("FORLÌ"));
    QCOMPARE(rs->text(1), QStringLiteral("VIA CANTÙ 3"));
    QCOMPARE(rs->text(2), QStringLiteral("Aldò@posta.it"));   // an e-mail address as written
    // The count uses the search's own pattern, written in lower case with an accent, and must
    // match the single row stored in capitals.
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE CITTA LIKE 'forlì*'")).toInt(), 1);
}

void TestAggiornamento::importazioneContatori()
{
    test::ArchivioProva archivio(0);
    // schema lists every table and index with its SQL, so the end of the test can check the import
    // restored the same definitions.
    const auto schema = [] {
        QStringList s;
        Statement st = dbArchivio().prepara(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        while (st.passo())
            s.append(st.colonna(0).toString() + QLatin1Char('|') + st.colonna(1).toString());
        return s;
    };
    const QStringList schemaPrima = schema();
    // The archive starts with five stations. IK1AAA is in the update, IK1OLD is named as previous
    // callsign by IK1NEW, and IK9ZZZ appears only in modem.dbf. IK9SEL names itself, and IK9NOM
    // has an e-mail the update does not carry.
    inserisciOm(QStringLiteral("IK1AAA"), QStringLiteral("VECCHIO"), {}, QStringLiteral("vecchia@posta.it"));
    inserisciOm(QStringLiteral("IK1OLD"), QStringLiteral("CAMBIATO"));
    inserisciOm(QStringLiteral("IK9ZZZ"), QStringLiteral("FUORI"), {}, QStringLiteral("fuori@posta.it"));
    inserisciOm(QStringLiteral("IK9SEL"), QStringLiteral("SE STESSO"), QStringLiteral("IK9SEL"));
    inserisciOm(QStringLiteral("IK9NOM"), QStringLiteral("SENZA EMAIL"), {}, QStringLiteral("via@posta.it"));

    // In the update, IK1NEW names IK1OLD, IW3SLF names itself, and IK1DUP comes twice; only IK1AAA
    // has an e-mail.
    QVector<VoceAggiornamento> voci = {
        voce(QStringLiteral("IK1AAA"), QStringLiteral("NUOVO"), QStringLiteral("ALDO"), {}, QStringLiteral("d'amico@posta.it")),
        voce(QStringLiteral("IK1NEW"), QStringLiteral("NUOVISSIMO"), QStringLiteral("BRUNO"), QStringLiteral("IK1OLD")),
        voce(QStringLiteral("IW3SLF"), QStringLiteral("AUTO"), QStringLiteral("CARLO"), QStringLiteral("IW3SLF")),
        voce(QStringLiteral("IK1DUP"), QStringLiteral("PRIMO"), QStringLiteral("DINO"), QStringLiteral("IK1XXX")),
        voce(QStringLiteral("IK1DUP"), QStringLiteral("SECONDO"), QStringLiteral("DINO")),
    };
    // e-mail rows for stations outside the update file too
    QVector<VoceAggiornamento> modem = voci;
    // modem.dbf is rewritten from this list, replacing the one creaCartella made. Only IK1AAA and
    // IK9ZZZ have an e-mail, so it gets two rows.
    modem.append(voce(QStringLiteral("IK9ZZZ"), QStringLiteral("FUORI"), QString(), {}, QStringLiteral("nuova@posta.it")));
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0601"), voci);
    ScriviModem(QDir(cartella).filePath(QStringLiteral("modem.dbf")), modem);

    // a results grid open on the callbook meanwhile
    auto griglia = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN ORDER BY COGNOME"));
    griglia->moveNext();
    QVERIFY(!griglia->text(QStringLiteral("COGNOME")).isEmpty());

    VistaProva vista;
    const EsitoAggiornamento e = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
    QVERIFY2(e.riuscito, qPrintable(e.motivo));
    QCOMPARE(e.aggiornati, 1);   // IK1AAA; IK1DUP the second time replaces a row of this import
    QCOMPARE(e.inseriti, 3);     // IK1NEW, IW3SLF, IK1DUP
    QCOMPARE(e.eliminati, 3);    // IK1OLD; IW3SLF and IK9SEL naming themselves
    QCOMPARE(vista.aggiornati, 1);
    QCOMPARE(vista.inseriti, 3);
    QCOMPARE(vista.eliminati, 3);
    QCOMPARE(vista.totale, 5 + 2);   // records + modem.dbf rows
    QCOMPARE(vista.ultimoPasso, 7);
    QCOMPARE(vista.registrato, 1);
    QCOMPARE(vista.preparata, 0);

    const auto esiste = [](const QString &n) { return colonna(n, QStringLiteral("NOMINATIVO")).isValid(); };
    QVERIFY(!esiste(QStringLiteral("IK1OLD")));
    QVERIFY(!esiste(QStringLiteral("IW3SLF")));
    QVERIFY(!esiste(QStringLiteral("IK9SEL")));
    QVERIFY(esiste(QStringLiteral("IK1NEW")));
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE NOMINATIVO = 'IK1DUP'")).toInt(), 1);
    QCOMPARE(colonna(QStringLiteral("IK1DUP"), QStringLiteral("COGNOME")).toString(), QStringLiteral("SECONDO"));
    QCOMPARE(colonna(QStringLiteral("IK1AAA"), QStringLiteral("COGNOME")).toString(), QStringLiteral("NUOVO"));
    QCOMPARE(colonna(QStringLiteral("IK1AAA"), QStringLiteral("QRA")).toString(), QStringLiteral("JN45NL"));
    QCOMPARE(colonna(QStringLiteral("IK1NEW"), QStringLiteral("PRECEDENTE")).toString(), QStringLiteral("IK1OLD"));
    // Five stations before, three inserted, three deleted: 5 + 3 - 3 = 5 rows.
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt(), 5);

    // e-mails: from modem.dbf, apostrophe single, missing ones empty
    QCOMPARE(colonna(QStringLiteral("IK1AAA"), QStringLiteral("EMAIL")).toString(), QStringLiteral("d'amico@posta.it"));
    QCOMPARE(colonna(QStringLiteral("IK9ZZZ"), QStringLiteral("EMAIL")).toString(), QStringLiteral("nuova@posta.it"));
    // IK9NOM has no modem.dbf row, so its old e-mail is cleared; IK1NEW never had one.
    QCOMPARE(colonna(QStringLiteral("IK9NOM"), QStringLiteral("EMAIL")).toString(), QString());
    QCOMPARE(colonna(QStringLiteral("IK1NEW"), QStringLiteral("EMAIL")).toString(), QString());

    // MODEM is the folder's modem.dbf
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM MODEM")).toInt(), 2);
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT A12 FROM MODEM WHERE A01 = 'IK1AAA'")).toString(),
             QStringLiteral("d'amico@posta.it"));
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT A06 FROM MODEM WHERE A01 = 'IK9ZZZ'")).toString(), QStringLiteral("Milano"));

    // the month
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT ValoreParam FROM Parametri WHERE NomeParam = 'DATAAGG'")).toString(),
             QStringLiteral("0601"));
    // Exactly one DATAAGG row remains, even counting names in other letter cases.
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM Parametri WHERE UPPER(NomeParam) = 'DATAAGG'")).toInt(), 1);
    QCOMPARE(DataAggiornamento, QDate(2001, 6, 1));
    // No station is left naming itself as previous callsign.
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE NOMINATIVO = PRECEDENTE")).toInt(), 0);

    // the indexes the import set aside are all back, and sound
    QCOMPARE(schema(), schemaPrima);
    QCOMPARE(dbArchivio().valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestAggiornamento::importazioneElencoGriglia()
{
    test::ArchivioProva archivio(0);
    QVector<VoceAggiornamento> voci;
    // Five stations IK1AA to IK1AE; only the third has an e-mail, so modem.dbf has one row.
    for (int i = 0; i < 5; ++i)
        voci.append(voce(QStringLiteral("IK1A%1").arg(QChar('A' + i)), QStringLiteral("COGNOME%1").arg(i), QStringLiteral("NOME"), {},
                         i == 2 ? QStringLiteral("c@posta.it") : QString()));
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0701"), voci);
    // The flag byte of record 4 (index 3) marks it deleted.
    scriviByte(fileVelm(cartella), formato::LunghezzaIntestazione + 3 * formato::LunghezzaRecord, QByteArray("*"));   // record 4 deleted

    VistaProva vista;
    vista.elenca = true;
    const EsitoAggiornamento e = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
    QVERIFY2(e.riuscito, qPrintable(e.motivo));
    QCOMPARE(e.inseriti, 4);
    QCOMPARE(vista.preparata, 1);
    QCOMPARE(vista.righe.size(), 4);
    // A grid row lists record number, surname, first name, callsign, telephone, address, postcode,
    // city, province, previous callsign, locator, BBS and e-mail, in that order.
    QCOMPARE(vista.righe.at(2), (QStringList{QStringLiteral("3"), QStringLiteral("COGNOME2"), QStringLiteral("NOME"),
                                             QStringLiteral("IK1AC"), QStringLiteral("02-1234567"), QStringLiteral("Via Roma 1"),
                                             QStringLiteral("20100"), QStringLiteral("Milano"), QStringLiteral("MI"), QString(),
                                             QStringLiteral("JN45NL"), QStringLiteral("IK2BBS"), QStringLiteral("c@posta.it")}));
    // The deleted record is not listed, so the fourth row is record 5.
    QCOMPARE(vista.righe.at(3).first(), QStringLiteral("5"));
    QVERIFY(!colonna(QStringLiteral("IK1AD"), QStringLiteral("NOMINATIVO")).isValid());   // the deleted record
    // Steps count every record, the deleted one included, plus the single modem.dbf row: 5 + 1.
    QCOMPARE(vista.ultimoPasso, 5 + 1);
}

void TestAggiornamento::nominativoDueVolte()
{
    // Callsigns listed twice in the callbook file and in modem.dbf (once in another letter case):
    // the grid shows the e-mail address the archive stores, and only a station that was in the
    // archive before the import counts as updated, once.
    test::ArchivioProva archivio(0);
    inserisciOm(QStringLiteral("IK1OLD"), QStringLiteral("VECCHIO"), {}, QStringLiteral("prima@posta.it"));
    const QVector<VoceAggiornamento> voci = {
        voce(QStringLiteral("IK1NEW"), QStringLiteral("NUOVO"), QStringLiteral("A")),
        voce(QStringLiteral("IK1OLD"), QStringLiteral("VECCHIO"), QStringLiteral("B")),
        voce(QStringLiteral("IK1NEW"), QStringLiteral("NUOVO BIS"), QStringLiteral("C")),
        voce(QStringLiteral("IK1OLD"), QStringLiteral("VECCHIO BIS"), QStringLiteral("D")),
        voce(QStringLiteral("IK1ONE"), QStringLiteral("UNO"), QStringLiteral("E")),
    };
    const QVector<VoceAggiornamento> modem = {
        voce(QStringLiteral("IK1NEW"), {}, {}, {}, QStringLiteral("new1@posta.it")),
        voce(QStringLiteral("IK1OLD"), {}, {}, {}, QStringLiteral("old1@posta.it")),
        voce(QStringLiteral("ik1new"), {}, {}, {}, QStringLiteral("new2@posta.it")),
        voce(QStringLiteral("IK1OLD"), {}, {}, {}, QStringLiteral("old2@posta.it")),
        voce(QStringLiteral("IK1ONE"), {}, {}, {}, QStringLiteral("one@posta.it")),
    };
    QTemporaryDir dir;
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0601"), voci);
    ScriviModem(QDir(cartella).filePath(QStringLiteral("modem.dbf")), modem);

    VistaProva vista;
    vista.elenca = true;
    const EsitoAggiornamento e = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
    QVERIFY2(e.riuscito, qPrintable(e.motivo));
    QCOMPARE(e.aggiornati, 1);   // IK1OLD
    QCOMPARE(e.inseriti, 2);     // IK1NEW, IK1ONE
    QCOMPARE(e.eliminati, 0);
    QCOMPARE(vista.aggiornati, 1);
    QCOMPARE(vista.inseriti, 2);
    // Ten steps: five records and five modem.dbf rows, duplicates included.
    QCOMPARE(vista.ultimoPasso, 5 + 5);
    QCOMPARE(vista.righe.size(), 5);
    for (const QStringList &riga : std::as_const(vista.righe))
        QCOMPARE(riga.at(12), colonna(riga.at(3), QStringLiteral("EMAIL")).toString());
    // For repeated callsigns the e-mail comes from the first modem.dbf row (new1, old1), even
    // though the lower-case ik1new row also matches. The surname comes from the last record
    // (VECCHIO BIS).
    QCOMPARE(colonna(QStringLiteral("IK1NEW"), QStringLiteral("EMAIL")).toString(), QStringLiteral("new1@posta.it"));
    QCOMPARE(colonna(QStringLiteral("IK1OLD"), QStringLiteral("EMAIL")).toString(), QStringLiteral("old1@posta.it"));
    QCOMPARE(colonna(QStringLiteral("IK1OLD"), QStringLiteral("COGNOME")).toString(), QStringLiteral("VECCHIO BIS"));
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt(), 3);
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM MODEM")).toInt(), 5);   // MODEM keeps every row
}

void TestAggiornamento::fallimentoLasciaArchivioIntatto_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<int>("demo");   // a small archive: the import sets its indexes aside
    // Each row breaks the folder in one way, and the import must fail, leaving archive, month and
    // transaction state as they were. The nominativo fault sits in record 4 of 6, in the middle of
    // the file.
    QTest::newRow("nominativo vuoto a metà") << "nominativo" << 200;
    QTest::newRow("nominativo vuoto, indici sospesi") << "nominativo" << 0;
    QTest::newRow("zero record") << "zero" << 200;
    QTest::newRow("tutti eliminati") << "eliminati" << 0;
    QTest::newRow("modem vuoto") << "modem" << 200;
    QTest::newRow("ultimo record troncato") << "troncato" << 0;
    QTest::newRow("mese non valido") << "mese" << 200;
    QTest::newRow("modem mancante") << "senzamodem" << 200;
}

void TestAggiornamento::fallimentoLasciaArchivioIntatto()
{
    QFETCH(QString, guasto);
    QFETCH(int, demo);
    test::ArchivioProva archivio(demo);
    // The starting state the failure must preserve: a station with an e-mail, DATAAGG 0501, a
    // MODEM row and the matching global month.
    inserisciOm(QStringLiteral("IK1OLD"), QStringLiteral("CAMBIATO"), {}, QStringLiteral("x@posta.it"));
    dbArchivio().esegui(QStringLiteral("INSERT INTO Parametri (NomeParam, ValoreParam) VALUES ('DATAAGG', '0501')"));
    dbArchivio().esegui(QStringLiteral("INSERT INTO MODEM (A01, A12) VALUES ('IK1OLD', 'x@posta.it')"));
    DataAggiornamento = QDate(2001, 5, 1);

    QVector<VoceAggiornamento> voci;
    // Six stations IZ1AA to IZ1AF, each with an e-mail. The second names IK1OLD, so a completed
    // import would delete it.
    for (int i = 0; i < 6; ++i)
        voci.append(voce(QStringLiteral("IZ1A%1").arg(QChar('A' + i)), QStringLiteral("NUOVO"), QStringLiteral("N"),
                         i == 1 ? QStringLiteral("IK1OLD") : QString(), QStringLiteral("n%1@posta.it").arg(i)));
    QTemporaryDir dir;
    // Month 14 makes the folder's month invalid.
    const QString nome = guasto == QLatin1String("mese") ? QStringLiteral("velm1401") : QStringLiteral("velm0601");
    const QString cartella = creaCartella(dir.path(), nome, voci);
    const QString velm = fileVelm(cartella);
    if (guasto == QLatin1String("zero")) {
        ScriviFileAggiornamento(velm, {}, ChiaviAggiornamento::predefinite());
    } else if (guasto == QLatin1String("nominativo")) {
        // record 4's callsign decodes to blanks
        scriviByte(velm, offsetCampo(4, 2), CodificaCampo("      ", ChiaviAggiornamento::predefinite().chiave5, false));
    } else if (guasto == QLatin1String("eliminati")) {
        // The flag bytes of all six records are set: the file has records but none to import.
        for (int r = 1; r <= 6; ++r)
            scriviByte(velm, formato::LunghezzaIntestazione + (r - 1) * formato::LunghezzaRecord, QByteArray("*"));
    } else if (guasto == QLatin1String("modem")) {
        ScriviModem(QDir(cartella).filePath(QStringLiteral("modem.dbf")), {});
    } else if (guasto == QLatin1String("troncato")) {
        QFile f(velm);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 30 bytes less than the 1089-byte file (386 + 6*117 + 1): the end mark and the last 29
        // bytes of record 6.
        QVERIFY(f.resize(f.size() - 30));
    } else if (guasto == QLatin1String("senzamodem")) {
        QVERIFY(QFile::remove(QDir(cartella).filePath(QStringLiteral("modem.dbf"))));
    }

    const QStringList prima = contenutoArchivio();
    VistaProva vista;
    const EsitoAggiornamento e = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
    QVERIFY(!e.riuscito);
    QVERIFY(!e.motivo.isEmpty());
    QCOMPARE(contenutoArchivio(), prima);
    // The global month must be unchanged and no month must have been registered.
    QCOMPARE(DataAggiornamento, QDate(2001, 5, 1));
    QCOMPARE(vista.registrato, 0);
    // No transaction may be left open after the failure.
    QVERIFY(!dbArchivio().inTransazione());
}

void TestAggiornamento::eseguiMostraMessaggio()
{
    test::ArchivioProva archivio(0);
    test::RegistroMessaggi messaggi;
    QTemporaryDir dir;
    // A folder with no stations: zero records and an empty modem.dbf, which the import refuses.
    const QString cartella = creaCartella(dir.path(), QStringLiteral("velm0601"), {});
    VistaProva vista;
    // EseguiAggiornamento shows the failure in one message box, captured by RegistroMessaggi. The
    // text starts with the failure line and a carriage return, with an OK button and no icon.
    QVERIFY(!EseguiAggiornamento(cartella, vista).riuscito);
    QCOMPARE(messaggi.messaggi.size(), 1);
    QVERIFY(messaggi.ultimoTesto().startsWith(QStringLiteral("Aggiornamento fallito!\r")));
    QCOMPARE(messaggi.messaggi.first().pulsanti, int(vbOKOnly));
    QCOMPARE(messaggi.messaggi.first().icona, int(NessunaIcona));

    const QString buona = creaCartella(dir.path(), QStringLiteral("velm0701"),
                                       {voce(QStringLiteral("IK1AAA"), QStringLiteral("A"), QStringLiteral("B"), {}, QStringLiteral("e@x.it"))});
    QVERIFY(EseguiAggiornamento(buona, vista).riuscito);
    // A successful import shows no message, so the count stays at one.
    QCOMPARE(messaggi.messaggi.size(), 1);
}

void TestAggiornamento::strumentoCreaEImporta()
{
    // An archive that already holds stations, so esistente has a callsign to pick. The tool is
    // handed the ini file beside it with --impostazioni.
    test::ArchivioProva archivio(50);
    const QString ini = QDir(archivio.cartella()).filePath(QStringLiteral("velmorin.ini"));
    {
        // own keys for the writer and the import alike
        QSettings s(ini, QSettings::IniFormat);
        // Non-default Chiave5 and Moltiplicatore, used by both commands; the decoding check after
        // creation shows the tool applied them.
        s.setValue(QStringLiteral("Aggiornamento/Chiave5"), QStringLiteral("abcde"));
        s.setValue(QStringLiteral("Aggiornamento/Moltiplicatore"), 11);
    }
    // The archive's first callsign gets a line in the CSV, so the import counts one station
    // updated and one inserted.
    const QString esistente = dbArchivio().valore(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN ORDER BY NOMINATIVO")).toString();
    const int righePrima = dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("om.csv"));
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString testo = QStringLiteral("cognome,nome,nominativo,indirizzo,cap,citta,provincia,precedente,telefono,locator,bbs,email\n"
                                             "D'ANGELO,PINO,IZ8NEW,Via Forlì 2,80100,Napoli,NA,,081-1,JN70FU,,pino@posta.it\n"
                                             "ROSSI,ANNA,")
            + esistente + QStringLiteral(",Piazza 1,20100,Milano,MI,,,,,anna@posta.it\n");
        f.write(testo.toUtf8());
    }
    const QString cartella = dir.filePath(QStringLiteral("velm0901"));
    // esegui runs the tool with the settings file first, waits up to 60 seconds, and returns its
    // exit code, or -1 if it has not finished. Output and error are read only after it ends.
    const auto esegui = [&](const QStringList &argomenti, QString *out = nullptr, QString *err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), QStringList{QStringLiteral("--impostazioni"), ini} + argomenti);
        if (!p.waitForFinished(60000))
            return -1;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString out, err;
    // crea-aggiornamento takes the CSV, the month and the target folder, and exits with 0 on
    // success.
    QCOMPARE(esegui({QStringLiteral("crea-aggiornamento"), csv, QStringLiteral("0901"), cartella}, &out, &err), 0);
    QVERIFY(QFileInfo::exists(QDir(cartella).filePath(QStringLiteral("velm0901.dbf"))));
    // the default keys cannot read it: the tool used the settings' keys
    {
        FileAggiornamento f;
        f.ApriFileAggiornamento(QDir(cartella).filePath(QStringLiteral("velm0901.dbf")));
        QVERIFY(f.LeggiRecord());
        // Field 2 holds the callsign; decoded with the default chiave5 it must not give IZ8NEW.
        QVERIFY(DecodificaCampo(f.campoGrezzo(2), ChiaviAggiornamento::predefinite().chiave5) != "IZ8NEW");
    }

    QCOMPARE(esegui({QStringLiteral("importa"), archivio.percorso(), cartella}, &out, &err), 0);
    // The tool prints the three counters, one per line, on standard output.
    QCOMPARE(out, QStringLiteral("Aggiornati: 1\nInseriti: 1\nEliminati: 0\n"));
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt(), righePrima + 1);
    QCOMPARE(colonna(QStringLiteral("IZ8NEW"), QStringLiteral("COGNOME")).toString(), QStringLiteral("D'ANGELO"));
    QCOMPARE(colonna(QStringLiteral("IZ8NEW"), QStringLiteral("CITTA")).toString(), QStringLiteral("NAPOLI"));
    QCOMPARE(colonna(QStringLiteral("IZ8NEW"), QStringLiteral("INDIRIZZO")).toString(), QStringLiteral("VIA FORLÌ 2"));
    QCOMPARE(colonna(esistente, QStringLiteral("EMAIL")).toString(), QStringLiteral("anna@posta.it"));
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT ValoreParam FROM Parametri WHERE NomeParam = 'DATAAGG'")).toString(),
             QStringLiteral("0901"));

    // failures: exit 1, message on standard error, archive untouched
    const QStringList prima = contenutoArchivio();
    const QString vuota = dir.filePath(QStringLiteral("velm1001"));
    QDir().mkpath(vuota);
    // These empty files use the default keys, but a folder without stations fails whatever the
    // keys.
    ScriviFileAggiornamento(QDir(vuota).filePath(QStringLiteral("velm1001.dbf")), {}, ChiaviAggiornamento::predefinite());
    ScriviModem(QDir(vuota).filePath(QStringLiteral("modem.dbf")), {});
    // A failed import exits with 1. Standard error carries the failure line plus more than five
    // further characters of reason, and standard output stays empty.
    QCOMPARE(esegui({QStringLiteral("importa"), archivio.percorso(), vuota}, &out, &err), 1);
    QVERIFY(err.startsWith(QStringLiteral("Aggiornamento fallito!\n")));
    QVERIFY(err.size() > QStringLiteral("Aggiornamento fallito!\n").size() + 5);
    QVERIFY(out.isEmpty());
    QCOMPARE(contenutoArchivio(), prima);

    // wrong arguments
    QCOMPARE(esegui({QStringLiteral("importa"), archivio.percorso()}), 2);
    // A month of 13 is refused as a wrong argument with exit code 2, like the import above that
    // lacks its folder.
    QCOMPARE(esegui({QStringLiteral("crea-aggiornamento"), csv, QStringLiteral("1301"), cartella}), 2);
}

void TestAggiornamento::dopoLaFineDelFile_data()
{
    // Bytes after the end mark of a whole file: only the first leftover byte was looked at.
    QTest::addColumn<QByteArray>("coda");
    // The rows add one stray byte, a second end mark, and 115 bytes of text or of end marks. 621 +
    // 115 = 736 is one byte short of 737 = 386 + 3*117, a three-record body.
    QTest::newRow("un byte") << QByteArray("x");
    QTest::newRow("due fine file") << QByteArray("\x1A");
    QTest::newRow("115 byte") << QByteArray(115, 'x');
    QTest::newRow("115 fine file") << QByteArray(115, '\x1A');
}

void TestAggiornamento::dopoLaFineDelFile()
{
    QFETCH(QByteArray, coda);
    test::ArchivioProva archivio(0);
    QTemporaryDir dir;
    const QString cartella = cartellaDiDueRecord(dir.path());
    const QString p = fileVelm(cartella);
    QCOMPARE(leggiTutti(p).size(), 2);   // the end mark alone is what a whole file ends with
    QFile f(p);
    // Append mode writes the extra bytes after the existing end mark, leaving the two records and
    // the header untouched.
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(coda), coda.size());
    f.close();
    verificaRifiutato(cartella, p, "bytes after the end mark were accepted");
}

void TestAggiornamento::modemTroppoGrande_data()
{
    // A table of 3-byte rows (flag, A01, A12) whose header's count the file holds: 1.43 billion
    // rows in a 4 GiB file (sparse: it takes no room) passed the count check, and the import
    // grew until memory ran out.
    QTest::addColumn<qint64>("lunghezza");
    QTest::addColumn<qint64>("righe");
    QTest::addColumn<QString>("motivo");
    // A 32-byte table header, two 32-byte field descriptors and the 0x0D terminator make 97 bytes.
    const qint64 intestazione = 32 + 2 * 32 + 1;
    const qint64 g4 = qint64(4) << 30;
    // (4 GiB - 97) / 3 = 1431655733 rows, exactly what the length holds; the message must cite the
    // size in MB.
    QTest::newRow("4 GiB") << g4 << (g4 - intestazione) / 3 << "MB";
    const qint64 troppe = TabellaModem::LimiteRighe + qint64(1);
    // One row over TabellaModem::LimiteRighe in a file exactly that long with its end mark, so the
    // count fits the length and only the row limit applies.
    QTest::newRow("una riga oltre il limite") << intestazione + 3 * troppe + 1 << troppe << "righe";
}

void TestAggiornamento::modemTroppoGrande()
{
    QFETCH(qint64, lunghezza);
    QFETCH(qint64, righe);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("modem.dbf"));
    QByteArray h(32, '\0');
    // 0x03 is the dBASE III version byte.
    h[0] = 0x03;
    // le writes v little-endian in the given number of bytes: the row count at offset 4, header
    // length 97 at 8, row length 3 at 10.
    const auto le = [&](int pos, qint64 v, int byte) {
        for (int i = 0; i < byte; ++i)
            h[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le(4, righe, 4);
    le(8, 32 + 2 * 32 + 1, 2);
    le(10, 3, 2);
    // Two character fields of width 1, type 'C' at offset 11 and width at 16, so a row is the flag
    // byte plus A01 plus A12.
    for (const char *nome : {"A01", "A12"}) {
        QByteArray d(32, '\0');
        d.replace(0, 3, nome);
        d[11] = 'C';
        d[16] = 1;
        h += d;
    }
    h += '\x0D';
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(h), h.size());
        const QByteArray riga(3, ' ');
        // Below 64 MiB the rows are written for real, blank with A01 cycling through A to Z, then
        // the end mark. Larger files get only the header before resize.
        if (lunghezza < (qint64(64) << 20)) {
            QByteArray dati = riga.repeated(righe);
            for (qint64 r = 0; r < righe; ++r)
                dati[r * 3 + 1] = static_cast<char>('A' + r % 26);
            QCOMPARE(f.write(dati), dati.size());
            QVERIFY(f.putChar('\x1A'));
        }
        QVERIFY(f.resize(lunghezza));   // the rest a hole
    }
    try {
        TabellaModem::contaRighe(p);
        QFAIL("the table was counted");
    } catch (const ErroreAggiornamento &e) {
        QVERIFY2(e.messaggio().contains(motivo) && e.messaggio().contains(QStringLiteral("modem.dbf")), qPrintable(e.messaggio()));
    }
    TabellaModem m;
    // Opening must fail as well and leave the table empty, with righe() at 0.
    QVERIFY_THROWS_EXCEPTION(ErroreAggiornamento, m.apri(p));
    QCOMPARE(m.righe(), 0);
}

void TestAggiornamento::fileAggiornamentoTroppoGrande()
{
    // A callbook file beyond the size an update can have is refused before it is read (a
    // sparse file: 2.5 million records' worth of holes, its header stating them).
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("velm0501.dbf"));
    ScriviFileAggiornamento(p, {voce(QStringLiteral("IK1AAA"), QStringLiteral("UNO"), QStringLiteral("A"))},
                            ChiaviAggiornamento::predefinite());
    // One record more than LimiteFileAggiornamento holds in 117-byte records. The count is stored
    // little-endian in bytes 4 to 7, and the file is grown to header plus that many records. Count
    // and length thus agree, and only the size limit can refuse it.
    const qint64 record = LimiteFileAggiornamento / formato::LunghezzaRecord + 1;
    QByteArray n(4, '\0');
    for (int b = 0; b < 4; ++b)
        n[b] = static_cast<char>((record >> (8 * b)) & 0xFF);
    scriviByte(p, 4, n);
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(formato::LunghezzaIntestazione + record * formato::LunghezzaRecord));
    }
    FileAggiornamento r;
    try {
        r.ApriFileAggiornamento(p);
        QFAIL("the file was opened");
    } catch (const ErroreAggiornamento &e) {
        // The refusal must cite the size in MB, showing it came from the size limit, not a layout
        // check.
        QVERIFY2(e.messaggio().contains(QStringLiteral("MB")), qPrintable(e.messaggio()));
    }
}

// QTEST_MAIN supplies main(), which creates the application object and runs every test slot. The
// .moc include after it provides the meta-object code that Q_OBJECT needs in this .cpp file.
QTEST_MAIN(TestAggiornamento)
#include "test_update.moc"
