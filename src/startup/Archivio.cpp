/*
 * Builds and upgrades the archive's SQLite schema and fills a new archive with its fixed tables
 * and, when asked, made-up records. AggiornaSchema reads user_version and applies each migration
 * past it; CreaArchivio refuses an existing file, opens a new one, runs riempiArchivio and deletes
 * the file if anything throws. riempiArchivio brings the schema up to date, writes the parameters,
 * provinces, female names and statistics queries in one transaction, then calls
 * InserisciRecordDemo, which draws every field from a seeded generator while keeping callsigns
 * unique.
 */
#include "startup/Archivio.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <random>

#include "geo/Geo.h"
#include "startup/DatiArchivio.h"
#include "startup/Database.h"
#include "startup/Recordset.h"

namespace vel {
namespace {

// Numbered migrations; each runs in its own transaction and sets user_version to its number.
const char *const Migrazioni[] = {
    // 1: the archive's tables
    R"SQL(
CREATE TABLE VELMORIN (
    NOMINATIVO VARCHAR(6) NOT NULL COLLATE NOCASE,
    COGNOME VARCHAR(50) COLLATE NOCASE,
    NOME VARCHAR(50) COLLATE NOCASE,
    INDIRIZZO VARCHAR(100) COLLATE NOCASE,
    CAP VARCHAR(5) COLLATE NOCASE,
    CITTA VARCHAR(50) COLLATE NOCASE,
    PR VARCHAR(2) COLLATE NOCASE,
    PRECEDENTE VARCHAR(6) COLLATE NOCASE,
    TEL VARCHAR(30) COLLATE NOCASE,
    QRA VARCHAR(6) COLLATE NOCASE,
    BBS VARCHAR(7) COLLATE NOCASE,
    EMAIL VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX VELMORIN_NOMINATIVO ON VELMORIN (NOMINATIVO COLLATE NOCASE);
CREATE INDEX VELMORIN_COGNOME ON VELMORIN (COGNOME COLLATE NOCASE);
CREATE INDEX VELMORIN_NOME ON VELMORIN (NOME COLLATE NOCASE);
CREATE INDEX VELMORIN_INDIRIZZO ON VELMORIN (INDIRIZZO COLLATE NOCASE);
CREATE INDEX VELMORIN_CAP ON VELMORIN (CAP COLLATE NOCASE);
CREATE INDEX VELMORIN_CITTA ON VELMORIN (CITTA COLLATE NOCASE);
CREATE INDEX VELMORIN_PR ON VELMORIN (PR COLLATE NOCASE);
CREATE INDEX VELMORIN_PRECEDENTE ON VELMORIN (PRECEDENTE COLLATE NOCASE);
CREATE INDEX VELMORIN_TEL ON VELMORIN (TEL COLLATE NOCASE);
CREATE INDEX VELMORIN_QRA ON VELMORIN (QRA COLLATE NOCASE);
CREATE INDEX VELMORIN_BBS ON VELMORIN (BBS COLLATE NOCASE);
CREATE INDEX VELMORIN_EMAIL ON VELMORIN (EMAIL COLLATE NOCASE);
CREATE TABLE Parametri (
    NomeParam VARCHAR(50) NOT NULL COLLATE NOCASE,
    ValoreParam VARCHAR(255) COLLATE NOCASE
);
CREATE TABLE Utente (NOMINATIVO VARCHAR(6) COLLATE NOCASE);
CREATE TABLE PROVINCE (PR VARCHAR(2) COLLATE NOCASE, CITTA VARCHAR(50) COLLATE NOCASE);
CREATE TABLE TNomiPropriFemminili (Nome VARCHAR(50) COLLATE NOCASE);
CREATE INDEX TNomiPropriFemminili_Nome ON TNomiPropriFemminili (Nome COLLATE NOCASE);
CREATE TABLE QryStat (NumSeq INTEGER, DescQry VARCHAR(255) COLLATE NOCASE, Qry TEXT COLLATE NOCASE);
CREATE TABLE NominInQSO (
    NOMINATIVO VARCHAR(6) COLLATE NOCASE,
    Data VARCHAR(10) COLLATE NOCASE,
    Ora TIME
);
CREATE TABLE VelmReport (
    NOMINATIVO VARCHAR(6) COLLATE NOCASE, Data VARCHAR(10) COLLATE NOCASE, Ora VARCHAR(8) COLLATE NOCASE,
    COGNOME VARCHAR(50) COLLATE NOCASE, NOME VARCHAR(50) COLLATE NOCASE, INDIRIZZO VARCHAR(100) COLLATE NOCASE,
    CAP VARCHAR(5) COLLATE NOCASE, CITTA VARCHAR(50) COLLATE NOCASE, PR VARCHAR(2) COLLATE NOCASE,
    PRECEDENTE VARCHAR(6) COLLATE NOCASE, TEL VARCHAR(30) COLLATE NOCASE, QRA VARCHAR(6) COLLATE NOCASE,
    BBS VARCHAR(7) COLLATE NOCASE, EMAIL VARCHAR(50) COLLATE NOCASE
);
CREATE TABLE MODEM (
    A01 VARCHAR(10) COLLATE NOCASE, A02 VARCHAR(50) COLLATE NOCASE, A03 VARCHAR(50) COLLATE NOCASE,
    A04 VARCHAR(100) COLLATE NOCASE, A06 VARCHAR(50) COLLATE NOCASE, A07 VARCHAR(50) COLLATE NOCASE,
    A08 VARCHAR(50) COLLATE NOCASE, A09 VARCHAR(50) COLLATE NOCASE, A10 VARCHAR(50) COLLATE NOCASE,
    A11 VARCHAR(50) COLLATE NOCASE, A12 VARCHAR(100) COLLATE NOCASE, A13 VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX MODEM_A01 ON MODEM (A01 COLLATE NOCASE);
)SQL",
};

// The number of migrations is the latest schema version: user_version n means Migrazioni[0] to
// Migrazioni[n-1] have run, so new migrations go only at the end and existing ones must stay as
// they are.
constexpr int NumeroMigrazioni = sizeof(Migrazioni) / sizeof(Migrazioni[0]);

// Declared here because CreaArchivio uses it before its definition below.
void riempiArchivio(Database &db, int recordDemo);

} // namespace

int VersioneSchema() { return NumeroMigrazioni; }

void AggiornaSchema(Database &db)
{
    // A new file reads 0 here and gets every migration; an archive already at version 1 with one
    // migration skips the loop.
    int versione = db.valore(QStringLiteral("PRAGMA user_version")).toInt();
    while (versione < NumeroMigrazioni) {
        Transazione t(db);
        // versione counts from 0, so it indexes the migration numbered versione + 1.
        db.eseguiScript(QString::fromUtf8(Migrazioni[versione]));
        ++versione;
        // The new version is written in the same transaction as the script, so both are confirmed
        // together.
        db.esegui(QStringLiteral("PRAGMA user_version = %1").arg(versione));
        t.conferma();
    }
}

void CreaArchivio(const QString &percorso, const QString &chiave, int recordDemo)
{
    if (QFileInfo::exists(percorso))
        throw DbError(ErrDuplicato, QStringLiteral("Il file esiste già: %1").arg(percorso));
    Database db;
    db.apri(percorso, chiave, true);
    try {
        riempiArchivio(db, recordDemo);
    } catch (...) {
        // no half-made archive stays behind to be taken for a good one
        db.chiudi();
        QFile::remove(percorso);
        // Rethrows the original error, so the caller learns why creation failed.
        throw;
    }
    db.chiudi();
}

namespace {
void riempiArchivio(Database &db, int recordDemo)
{
    AggiornaSchema(db);
    Transazione t(db);
    // Names and values alternate and are read two at a time, so the list must keep an even length.
    const QStringList parametri = {QStringLiteral("SFONDO"), QStringLiteral("1"), QStringLiteral("FLAGSFONDO"),
                                   QStringLiteral("0"), QStringLiteral("FLAGMOVLOGO"), QStringLiteral("0"),
                                   QStringLiteral("FLAGRISTAT"), QStringLiteral("0")};
    for (int i = 0; i < parametri.size(); i += 2)
        db.esegui(QStringLiteral("INSERT INTO Parametri (NomeParam, ValoreParam) VALUES (?, ?)"),
                  {parametri.at(i), parametri.at(i + 1)});
    for (const auto &p : dati::province())
        db.esegui(QStringLiteral("INSERT INTO PROVINCE (PR, CITTA) VALUES (?, ?)"),
                  {QString::fromUtf8(p.sigla), QString::fromUtf8(p.nome)});
    for (const char *n : dati::nomiFemminili())
        db.esegui(QStringLiteral("INSERT INTO TNomiPropriFemminili (Nome) VALUES (?)"), {QString::fromUtf8(n)});
    for (const auto &s : dati::statistiche())
        db.esegui(QStringLiteral("INSERT INTO QryStat (NumSeq, DescQry, Qry) VALUES (?, ?, ?)"),
                  {s.numSeq, QString::fromUtf8(s.descrizione), QString::fromUtf8(s.sql)});
    t.conferma();
    // Demo records are inserted after the fixed data is confirmed, in InserisciRecordDemo's own
    // transaction; zero or a negative count adds none.
    if (recordDemo > 0)
        InserisciRecordDemo(db, recordDemo);
}
} // namespace

void InserisciRecordDemo(Database &db, int quanti, unsigned seme)
{
    // The same seed always gives the same records; scegli(n) returns 0 to n-1 and needs n above 0.
    std::mt19937 gen(seme);
    auto scegli = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    auto percento = [&](int p) { return scegli(100) < p; };
    auto lettere = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('A' + scegli(26));
        return s;
    };
    const auto &comuni = dati::comuni();
    const auto &cognomi = dati::cognomi();
    const auto &femminili = dati::nomiFemminili();
    const auto &maschili = dati::nomiMaschili();
    const auto &vie = dati::vie();

    // Existing callsigns are loaded in upper case, so made-up ones never clash with the unique
    // NOCASE index on NOMINATIVO.
    QSet<QString> usati;
    {
        auto rs = db.apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN"));
        while (!rs->eof()) {
            usati.insert(rs->text(0).toUpper());
            rs->moveNext();
        }
    }
    auto nuovoNominativo = [&](const dati::Comune &c) {
        const QString area = QString::fromLatin1(c.prefissoCall);
        // Draws again until the callsign is unused; every accepted one is added to usati at once.
        for (;;) {
            QString call;
            // These areas take the area itself plus three letters 70% of the time, otherwise two,
            // as in "IT9" followed by three letters.
            if (area == QLatin1String("IS0") || area == QLatin1String("IT9") || area == QLatin1String("IV3"))
                call = area + lettere(percento(70) ? 3 : 2);
            else if (area == QLatin1String("T7"))
                call = QStringLiteral("T7") + QChar('0' + scegli(10)) + lettere(percento(50) ? 3 : 2);
            else {
                // cifra is the area after its first character; r below 5 gives "I" plus two
                // letters, 5 to 14 three letters, 15 to 49 "IK", 50 to 79 "IZ", 80 and above "IW".
                const QString cifra = area.mid(1);
                const int r = scegli(100);
                if (r < 15)
                    call = QStringLiteral("I") + cifra + lettere(r < 5 ? 2 : 3);
                else if (r < 50)
                    call = QStringLiteral("IK") + cifra + lettere(3);
                else if (r < 80)
                    call = QStringLiteral("IZ") + cifra + lettere(3);
                else
                    call = QStringLiteral("IW") + cifra + lettere(3);
            }
            if (!usati.contains(call)) {
                usati.insert(call);
                return call;
            }
        }
    };

    Transazione t(db);
    Statement st = db.prepara(QStringLiteral(
        "INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant nullo;
    // An empty field is NULL or an empty string with equal chance.
    auto vuoto = [&]() { return percento(50) ? nullo : QVariant(QString()); };
    for (int i = 0; i < quanti; ++i) {
        const auto &c = comuni[scegli(static_cast<int>(comuni.size()))];
        const QString call = nuovoNominativo(c);
        const bool yl = percento(8);
        const QString cognome = QString::fromUtf8(cognomi[scegli(static_cast<int>(cognomi.size()))]);
        const QString nome = QString::fromUtf8(yl ? femminili[scegli(static_cast<int>(femminili.size()))]
                                                 : maschili[scegli(static_cast<int>(maschili.size()))]);
        QVariant indirizzo;
        // About 6% get a post office box numbered 1 to 999, 2% of the rest an empty field, the
        // others a street with a number from 1 to 150.
        if (percento(6))
            indirizzo = QStringLiteral("C.P. %1").arg(1 + scegli(999));
        else if (percento(2))
            indirizzo = vuoto();
        else
            indirizzo = QStringLiteral("%1 %2").arg(QString::fromUtf8(vie[scegli(static_cast<int>(vie.size()))])).arg(1 + scegli(150));
        QVariant precedente = vuoto();
        // r below 10 gives an earlier callsign, 10 to 12 one of the status words, anything else
        // keeps the empty value drawn above.
        const int r = scegli(100);
        if (r < 10) {
            // an earlier callsign of the same operator
            precedente = QString(QStringLiteral("IW") + QString::fromLatin1(c.prefissoCall).right(1) + lettere(3));
        } else if (r < 13) {
            static const char *const stati[] = {"DECED.", "SCAD.", "REVOC.", "SOSP."};
            precedente = QString::fromLatin1(stati[scegli(4)]);
        }
        QVariant tel = percento(20) ? vuoto()
                                    : QVariant(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.prefissoTel))
                                                   .arg(100000 + scegli(8999999)));
        // scegli(2001) - 1000 spans -1000 to 1000, so each coordinate moves at most 0.1 degrees
        // from the town.
        const double lat = c.lat + (scegli(2001) - 1000) / 10000.0;
        const double lon = c.lon + (scegli(2001) - 1000) / 10000.0;
        QVariant qra = percento(10) ? vuoto() : QVariant(LocatorFromCoord(lat, lon));
        QVariant bbs = percento(15) ? QVariant(QString(QStringLiteral("I") + QString::fromLatin1(c.prefissoCall).right(1)
                                                       + lettere(3)))
                                    : vuoto();
        QVariant email = percento(25) ? QVariant(QString(call.toLower() + QStringLiteral("@esempio.it"))) : vuoto();
        // One prepared statement serves every row inside one transaction; azzera readies it before
        // each new binding.
        st.azzera();
        st.lega({call, cognome, nome, indirizzo, QString::fromLatin1(c.cap), QString::fromUtf8(c.nome),
                 QString::fromLatin1(c.pr), precedente, tel, qra, bbs, email});
        st.passo();
    }
    t.conferma();
}

} // namespace vel
