#include "archive/Archivio.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>
#include <random>
#include <sqlcipher/sqlite3.h>

#include "archive/DatiArchivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "platform/Istante.h"
#include "platform/Testo.h"

namespace vel {
namespace {

void chiaviProprie(Database &db);
void piegaTestiArchiviati(Database &db);
void statisticheNuovaForma(Database &db);
void istantiDelLibro(Database &db) { CompletaIstantiLibro(db); }

// Numbered migrations; each runs in its own transaction and sets user_version to its number.
// A migration is a script, a step of code, or both (the script first).
struct Migrazione {
    const char *sql;
    void (*passo)(Database &db) = nullptr;
};

const Migrazione Migrazioni[] = {
    // 1: the archive's tables
    {R"SQL(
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
)SQL"},
    // 2: every table gets a row key that is never reused; a callsign is never blank;
    //    accented letters of the stored texts in upper case
    {R"SQL(
CREATE TRIGGER VELMORIN_NOMINATIVO_INSERT BEFORE INSERT ON VELMORIN
WHEN NEW.NOMINATIVO IS NULL OR trim(NEW.NOMINATIVO) = ''
BEGIN SELECT RAISE(ABORT, 'NOMINATIVO vuoto'); END;
CREATE TRIGGER VELMORIN_NOMINATIVO_UPDATE BEFORE UPDATE OF NOMINATIVO ON VELMORIN
WHEN NEW.NOMINATIVO IS NULL OR trim(NEW.NOMINATIVO) = ''
BEGIN SELECT RAISE(ABORT, 'NOMINATIVO vuoto'); END;
)SQL", [](Database &db) {
         chiaviProprie(db);
         piegaTestiArchiviati(db);
     }},
    // 3: the callbook in surname and name order, towns with their province and the provinces
    //    read from indexes; the delivered statistics in forms that read the indexes. An archive
    //    whose indexes someone already dropped or made is brought up to date all the same.
    {R"SQL(
DROP INDEX IF EXISTS VELMORIN_COGNOME;
CREATE INDEX IF NOT EXISTS VELMORIN_COGNOME_NOME ON VELMORIN (COGNOME COLLATE NOCASE, NOME COLLATE NOCASE);
DROP INDEX IF EXISTS VELMORIN_CITTA;
CREATE INDEX IF NOT EXISTS VELMORIN_CITTA_PR ON VELMORIN (CITTA COLLATE NOCASE, PR COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS PROVINCE_PR ON PROVINCE (PR COLLATE NOCASE);
)SQL", statisticheNuovaForma},
    // 4: the planner learns how small the female names' table is, so the YL list reads the
    //    names first and looks each one up in the callbook instead of walking the whole callbook
    {"ANALYZE TNomiPropriFemminili;"},
    // 5: each entry of the QSO book keeps its instant in UTC beside the local date and time
    //    texts; the entries written before get the instant of their texts
    {R"SQL(
ALTER TABLE NominInQSO ADD COLUMN IstanteUtc VARCHAR(19) COLLATE BINARY;
CREATE INDEX NominInQSO_IstanteUtc ON NominInQSO (IstanteUtc);
)SQL", istantiDelLibro},
    // 6: an entry of the QSO book may keep the band, the mode and the report sent (empty: Null)
    {R"SQL(
ALTER TABLE NominInQSO ADD COLUMN Banda VARCHAR(8) COLLATE NOCASE;
ALTER TABLE NominInQSO ADD COLUMN Modo VARCHAR(16) COLLATE NOCASE;
ALTER TABLE NominInQSO ADD COLUMN RST VARCHAR(8) COLLATE NOCASE;
)SQL"},
    // 7: the question dialog's lists of postcodes and of locators, each with its towns, read from
    //    indexes instead of looking every row's town up in the table (8 s on 1,000,000 records)
    {R"SQL(
DROP INDEX IF EXISTS VELMORIN_CAP;
CREATE INDEX IF NOT EXISTS VELMORIN_CAP_CITTA ON VELMORIN (CAP COLLATE NOCASE, CITTA COLLATE NOCASE);
DROP INDEX IF EXISTS VELMORIN_QRA;
CREATE INDEX IF NOT EXISTS VELMORIN_QRA_CITTA ON VELMORIN (QRA COLLATE NOCASE, CITTA COLLATE NOCASE);
)SQL"},
};

constexpr int NumeroMigrazioni = sizeof(Migrazioni) / sizeof(Migrazioni[0]);

void riempiArchivio(Database &db);

const QStringList &tabelleArchivio()
{
    static const QStringList t = {
        QStringLiteral("VELMORIN"), QStringLiteral("Parametri"), QStringLiteral("Utente"),
        QStringLiteral("PROVINCE"), QStringLiteral("TNomiPropriFemminili"), QStringLiteral("QryStat"),
        QStringLiteral("NominInQSO"), QStringLiteral("VelmReport"), QStringLiteral("MODEM")};
    return t;
}

// Each table is built again with the key as its last column, filled from the row ids it had,
// with its indexes and triggers.
void chiaviProprie(Database &db)
{
    for (const QString &tabella : tabelleArchivio()) {
        if (!db.esisteTabella(tabella))
            continue;
        QString crea = db.valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                 {tabella}, Dialetto::SQLite).toString();
        const int apertura = static_cast<int>(crea.indexOf(QLatin1Char('(')));
        const int chiusura = static_cast<int>(crea.lastIndexOf(QLatin1Char(')')));
        if (apertura < 0 || chiusura < apertura)
            throw DbError(ErrCriterio, QStringLiteral("Struttura della tabella %1 non riconosciuta.").arg(tabella));
        const QString nuova = tabella + QStringLiteral("_nuova");
        crea = QStringLiteral("CREATE TABLE \"%1\" ").arg(nuova) + crea.mid(apertura, chiusura - apertura)
            + QStringLiteral(", %1 INTEGER PRIMARY KEY AUTOINCREMENT)").arg(ColonnaChiave);
        QStringList colonne;
        for (const QString &c : db.colonne(tabella))
            colonne << QLatin1Char('"') + c + QLatin1Char('"');
        QStringList dipendenti;
        auto st = db.prepara(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                                            "AND sql IS NOT NULL"));
        st.lega({tabella});
        while (st.passo())
            dipendenti << st.colonna(0).toString();
        db.eseguiScript(crea);
        db.esegui(QStringLiteral("INSERT INTO \"%1\" (%2, %3) SELECT %2, rowid FROM \"%4\"")
                      .arg(nuova, colonne.join(QStringLiteral(", ")), ColonnaChiave, tabella),
                  {}, Dialetto::SQLite);
        db.eseguiScript(QStringLiteral("DROP TABLE \"%1\"; ALTER TABLE \"%2\" RENAME TO \"%1\";").arg(tabella, nuova));
        for (const QString &d : dipendenti)
            db.eseguiScript(d);
    }
}

// Texts stored before accented letters were kept in upper case (the e-mail address is kept as
// typed).
void piegaTestiArchiviati(Database &db)
{
    for (const QString &tabella : tabelleArchivio()) {
        for (const QString &colonna : db.colonne(tabella)) {
            if (tabella == QLatin1String("VELMORIN") && colonna.compare(QLatin1String("EMAIL"), Qt::CaseInsensitive) == 0)
                continue;
            const QString c = QLatin1Char('"') + colonna + QLatin1Char('"');
            QVector<QPair<qint64, QString>> daPiegare;
            auto st = db.prepara(QStringLiteral("SELECT rowid, %1 FROM \"%2\" WHERE typeof(%1) = 'text' AND %1 GLOB '*[^ -~]*'")
                                     .arg(c, tabella));
            while (st.passo()) {
                const QString testo = st.colonna(1).toString();
                const QString piegato = piegaTesto(testo);
                if (piegato != testo)
                    daPiegare.append({st.intero(0), piegato});
            }
            for (const auto &[rowid, testo] : daPiegare)
                db.esegui(QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE rowid = ?").arg(tabella, c), {testo, rowid},
                          Dialetto::SQLite);
        }
    }
}

// A delivered statistic still in the text it came with gets its new form.
void statisticheNuovaForma(Database &db)
{
    for (const dati::FormaPrecedente &f : dati::formePrecedentiStatistiche())
        for (const dati::Statistica &s : dati::statistiche())
            if (s.numSeq == f.numSeq)
                db.esegui(QStringLiteral("UPDATE QryStat SET Qry = ? WHERE NumSeq = ? AND Qry = ?"),
                          {QString::fromUtf8(s.sql), s.numSeq, QString::fromUtf8(f.sql)}, Dialetto::SQLite);
}

} // namespace

QVariant TestoArchiviato(const QString &tabella, const QString &colonna, const QVariant &valore)
{
    if (valore.typeId() != QMetaType::QString || tabella.compare(QLatin1String("VELMORIN"), Qt::CaseInsensitive) != 0)
        return valore;
    const QString testo = valore.toString();
    // the callbook is written in capitals; an address is kept exactly as typed
    return colonna.compare(QLatin1String("EMAIL"), Qt::CaseInsensitive) == 0 ? testo : maiuscolo(testo);
}

void CompletaIstantiLibro(Database &db)
{
    QVector<QPair<qint64, QString>> daCompletare;
    auto st = db.prepara(QStringLiteral("SELECT %1, Data, Ora FROM NominInQSO WHERE IstanteUtc IS NULL").arg(ColonnaChiave));
    while (st.passo()) {
        const QDate data = QDate::fromString(st.colonna(1).toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        const QTime ora = QTime::fromString(st.colonna(2).toString().trimmed(), QStringLiteral("hh:mm:ss"));
        const QDateTime istante = IstanteDaOraLocale(data, ora);
        // an entry whose texts are no date and time keeps no instant (an empty text: not asked again)
        daCompletare.append({st.intero(0), istante.isValid() ? TestoIstante(istante) : QString()});
    }
    if (daCompletare.isEmpty())
        return;
    // in the caller's transaction (a migration), or in one of its own
    std::optional<Transazione> t;
    if (!db.inTransazione())
        t.emplace(db);
    for (const auto &[riga, istante] : daCompletare)
        db.esegui(QStringLiteral("UPDATE NominInQSO SET IstanteUtc = ? WHERE %1 = ?").arg(ColonnaChiave), {istante, riga},
                  Dialetto::SQLite);
    if (t)
        t->conferma();
}

int VersioneSchema() { return NumeroMigrazioni; }

void AggiornaSchema(Database &db) { AggiornaSchema(db, NumeroMigrazioni); }

void AggiornaArchivioAperto(Database &db)
{
    const int versione = db.valore(QStringLiteral("PRAGMA user_version")).toInt();
    if (versione > 0 && versione < NumeroMigrazioni)
        AggiornaSchema(db);
}

void AggiornaSchema(Database &db, int finoA)
{
    int versione = db.valore(QStringLiteral("PRAGMA user_version")).toInt();
    while (versione < std::min(finoA, NumeroMigrazioni)) {
        Transazione t(db);
        const Migrazione &m = Migrazioni[versione];
        if (m.sql)
            db.eseguiScript(QString::fromUtf8(m.sql));
        if (m.passo)
            m.passo(db);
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
    db.esegui(QStringLiteral("ANALYZE TNomiPropriFemminili"), {}, Dialetto::SQLite);
    for (const auto &s : dati::statistiche())
        db.esegui(QStringLiteral("INSERT INTO QryStat (NumSeq, DescQry, Qry) VALUES (?, ?, ?)"),
                  {s.numSeq, QString::fromUtf8(s.descrizione), QString::fromUtf8(s.sql)});
    t.conferma();
}
} // namespace

} // namespace vel
