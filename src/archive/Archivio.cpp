#include "archive/Archivio.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <random>
#include <sqlcipher/sqlite3.h>

#include "archive/DatiArchivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"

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

constexpr int NumeroMigrazioni = sizeof(Migrazioni) / sizeof(Migrazioni[0]);

void riempiArchivio(Database &db);

} // namespace

int VersioneSchema() { return NumeroMigrazioni; }

void AggiornaSchema(Database &db)
{
    int versione = db.valore(QStringLiteral("PRAGMA user_version")).toInt();
    while (versione < NumeroMigrazioni) {
        Transazione t(db);
        db.eseguiScript(QString::fromUtf8(Migrazioni[versione]));
        ++versione;
        db.esegui(QStringLiteral("PRAGMA user_version = %1").arg(versione));
        t.conferma();
    }
}

void CreaArchivio(const QString &percorso, const QString &chiave, const std::function<void(Database &)> &popola)
{
    if (QFileInfo::exists(percorso))
        throw DbError(ErrDuplicato, QStringLiteral("Il file esiste già: %1").arg(percorso));
    // Built under another name and renamed into place only when complete: a run cut short (killed,
    // power gone) leaves nothing that could be taken for a good archive, and the next run starts
    // its own file afresh.
    const QString parziale = percorso + QStringLiteral(".part");
    if (!EliminaFileArchivio(parziale))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Impossibile eliminare il file incompleto: %1").arg(parziale));
    Database db;
    try {
        db.apri(parziale, chiave, true);
        riempiArchivio(db);
        if (popola)
            popola(db);
        db.chiudi();
        // never over a file that appeared meanwhile
        if (!QFile::rename(parziale, percorso)) {
            if (QFileInfo::exists(percorso))
                throw DbError(ErrDuplicato, QStringLiteral("Il file esiste già: %1").arg(percorso));
            throw DbError(SQLITE_CANTOPEN, QStringLiteral("Impossibile rinominare %1 in %2").arg(parziale, percorso));
        }
    } catch (...) {
        db.chiudi();
        EliminaFileArchivio(parziale);
        throw;
    }
}

bool EliminaGiornaliArchivio(const QString &percorso)
{
    bool eliminati = true;
    for (const char *suffisso : {"-journal", "-wal", "-shm"}) {
        const QString file = percorso + QLatin1String(suffisso);
        if (QFileInfo::exists(file) && !QFile::remove(file))
            eliminati = false;
    }
    return eliminati;
}

bool EliminaFileArchivio(const QString &percorso)
{
    const bool file = !QFileInfo::exists(percorso) || QFile::remove(percorso);
    return EliminaGiornaliArchivio(percorso) && file;
}

namespace {
void riempiArchivio(Database &db)
{
    AggiornaSchema(db);
    Transazione t(db);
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
}
} // namespace

} // namespace vel
