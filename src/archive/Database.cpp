/*
 * Wraps a SQLite/SQLCipher connection (Database) and its prepared statements (Statement), turning
 * engine error codes into DbError. Opening installs the memory and page-cipher providers, proves
 * the key with a first read, and hooks row changes, commits, rollbacks and an optional progress
 * check. The hooks feed counters (m_generazione, m_svuotamenti, transaction ends) and a log of
 * deleted rows. Registered recordsets read the deletion log, and it is trimmed once every
 * recordset has passed an entry. Transazione rolls back on scope exit unless conferma() succeeded.
 */
#include "archive/Database.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>
#include <algorithm>
#include <cstring>

#include "archive/CifraturaPagine.h"
#include "archive/JetSql.h"
#include "archive/MemoriaMotore.h"
#include "archive/Recordset.h"
#include "archive/ScrittureRaggruppate.h"

namespace vel {

// ---- Statement ------------------------------------------------------------------------------

Statement &Statement::operator=(Statement &&o) noexcept
{
    // Finalizes its own statement before taking over the other's; a self-move leaves everything as
    // it is.
    if (this != &o) {
        if (m_st)
            sqlite3_finalize(m_st);
        m_db = o.m_db;
        m_st = o.m_st;
        o.m_st = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_st)
        sqlite3_finalize(m_st);
}

void Statement::lega(const QVariantList &valori)
{
    const int attesi = sqlite3_bind_parameter_count(m_st);
    // A count mismatch throws before any value is bound, so the statement keeps its previous
    // bindings.
    if (attesi != valori.size())
        throw DbError(ErrCriterio, QStringLiteral("Parametri attesi %1, forniti %2").arg(attesi).arg(valori.size()));
    for (int i = 0; i < valori.size(); ++i)
        lega(i + 1, valori.at(i));
}

// Parameters are 1-based. Every integer type and bool is bound as a 64-bit integer (true becomes
// 1). Anything not listed is bound as its UTF-8 string form. SQLITE_TRANSIENT makes the engine
// copy the bytes, since b and u die at the end of the case.
void Statement::lega(int i, const QVariant &v)
{
    int rc;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(m_st, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_st, i, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_st, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(m_st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db->lanciaErrore(rc);
}

// A completed write reaches fineIstruzione, which updates the change bookkeeping. A failure resets
// the statement so it can be run again, flags a failed write for deletion re-checking, then
// throws. lanciaErrore always throws, so no value is returned past it.
bool Statement::passo()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_db->fineIstruzione(m_st);
        return false;
    }
    sqlite3_reset(m_st);
    if (!sqlite3_stmt_readonly(m_st))
        m_db->istruzioneFallita();
    m_db->fineIstruzione(m_st);
    m_db->lanciaErrore(rc);
}

void Statement::azzera()
{
    // Clearing the bindings makes every parameter NULL until bound again.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

int Statement::colonne() const { return sqlite3_column_count(m_st); }

// Integers always come back as qlonglong, whatever the declared column type.
QVariant Statement::colonna(int i) const
{
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_st, i));
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_st, i)));
    }
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_st, i)));
    }
    }
}

qint64 Statement::intero(int i) const { return sqlite3_column_int64(m_st, i); }

QString Statement::nomeColonna(int i) const { return QString::fromUtf8(sqlite3_column_name(m_st, i)); }

QString Statement::tipoDichiarato(int i) const
{
    const char *t = sqlite3_column_decltype(m_st, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::tabellaOrigine(int i) const
{
    const char *t = sqlite3_column_table_name(m_st, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::colonnaOrigine(int i) const
{
    const char *t = sqlite3_column_origin_name(m_st, i);
    return t ? QString::fromUtf8(t) : QString();
}

// ---- Database -------------------------------------------------------------------------------

Database::Database() = default;

Database::~Database()
{
    // A destructor must not throw, so any error from closing is swallowed.
    try {
        chiudi();
    } catch (...) {
    }
}

void Database::lanciaErrore(int rc) const
{
    // Extended result codes keep their primary code in the low byte. A UNIQUE violation
    // (SQLITE_CONSTRAINT_UNIQUE) becomes ErrDuplicato, while a NOT NULL violation falls through as
    // a plain SQLITE_CONSTRAINT DbError.
    const int base = rc & 0xFF;
    QString testo = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (base == SQLITE_CONSTRAINT && testo.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        throw DbError(ErrDuplicato, testo);
    if (base == SQLITE_NOTADB)
        throw DbError(ErrNonArchivio, testo);
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        throw DbError(ErrArchivioInUso, QStringLiteral("L'archivio è in uso da un altro programma."));
    if (base == SQLITE_INTERRUPT)
        throw DbError(ErrAnnullata, QStringLiteral("Operazione annullata."));
    throw DbError(base, testo);
}

// The check is stored even while closed, and apri installs it on the next connection. The engine
// calls it about every 4000 virtual-machine instructions, and an empty function removes the
// handler.
void Database::impostaControllo(std::function<bool()> controllo)
{
    m_controllo = std::move(controllo);
    if (m_db)
        sqlite3_progress_handler(m_db, m_controllo ? 4000 : 0, m_controllo ? &Database::aggancioControllo : nullptr, this);
}

// A non-zero return makes the engine abort the statement with SQLITE_INTERRUPT, reported as
// ErrAnnullata. An exception cannot cross the engine's C frames, so it is turned into a stop.
int Database::aggancioControllo(void *database)
{
    auto *db = static_cast<Database *>(database);
    // the check itself may let events run: never twice at once
    if (!db->m_controllo || db->m_inControllo)
        return 0;
    db->m_inControllo = true;
    bool ferma = false;
    try {
        ferma = db->m_controllo();
    } catch (...) {
        ferma = true;
    }
    db->m_inControllo = false;
    return ferma ? 1 : 0;
}

void Database::apri(const QString &percorso, const QString &chiave, bool crea)
{
    // Closing first means a failed open leaves this object closed, not attached to the old file.
    chiudi();
    if (!crea && !QFileInfo(percorso).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("File non trovato: %1").arg(percorso));
    memoria::Installa();
    cifratura::Installa();
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (crea ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFileInfo(percorso).absoluteFilePath().toUtf8().constData(), &db, flags, scritture::NomeVfs());
    // Every failure closes the handle, which sqlite3_open_v2 may return even when it fails, before
    // throwing.
    auto fallisci = [&](int codice, const QString &testo) {
        sqlite3_close(db);
        throw DbError(codice, testo);
    };
    if (rc != SQLITE_OK)
        fallisci(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    // An empty key opens the file unencrypted.
    if (!chiave.isEmpty()) {
        const QByteArray k = chiave.toUtf8();
        rc = sqlite3_key(db, k.constData(), static_cast<int>(k.size()));
        if (rc != SQLITE_OK)
            fallisci(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // A file another program holds locked is waited for a little before giving up.
    sqlite3_busy_timeout(db, 2000);
    // The first read proves the key: a wrong key or a file that is not a database fails here
    // without anything being written.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int base = rc & 0xFF;
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
            fallisci(ErrArchivioInUso, QStringLiteral("L'archivio è in uso da un altro programma."));
        if (base == SQLITE_NOTADB)
            fallisci(ErrNonArchivio, QStringLiteral("Il file non è un archivio o la password è errata."));
        fallisci(base, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Functions and cache size are set only after the key is proven. A negative cache_size is in
    // KiB, here 32 MiB.
    jet::registraFunzioni(db);
    sqlite3_exec(db, "PRAGMA cache_size = -32768;", nullptr, nullptr, nullptr);
    m_db = db;
    m_percorso = percorso;
    m_eliminazioni.clear();
    m_eliminazioniDaVerificare = false;
    m_modificheViste = 0;
    // The starting total is the baseline for the first comparison in fineIstruzione.
    m_totaleModifiche = sqlite3_total_changes(db);
    sqlite3_update_hook(db, &Database::aggancioModifiche, this);
    sqlite3_rollback_hook(db, &Database::aggancioAnnullamento, this);
    sqlite3_commit_hook(db, &Database::aggancioConferma, this);
    if (m_controllo)
        sqlite3_progress_handler(db, 4000, &Database::aggancioControllo, this);
}

// Every row inserted, updated or deleted through this connection, whatever statement did it.
void Database::aggancioModifiche(void *database, int operazione, const char *db, const char *tabella, long long rowid)
{
    // Deletions are logged only while some recordset is registered, and only for the main
    // database, not attached ones.
    auto *d = static_cast<Database *>(database);
    ++d->m_generazione;
    ++d->m_modificheViste;
    if (operazione == SQLITE_DELETE && !d->m_recordset.empty() && std::strcmp(db, "main") == 0)
        d->m_eliminazioni.push_back({QString::fromUtf8(tabella), rowid});
}

void Database::aggancioAnnullamento(void *database)
{
    auto *d = static_cast<Database *>(database);
    ++d->m_generazione;
    // Transaction ends are numbered in order, so m_fineAnnullate stays sorted for annullataDopo's
    // binary search.
    d->m_fineAnnullate.push_back(++d->m_fineTransazioni);
    // the rows deleted in the transaction are back; no statement may run from this hook
    d->m_eliminazioniDaVerificare = true;
    d->avvisaOsservatori();
}

int Database::aggancioConferma(void *database)
{
    ++static_cast<Database *>(database)->m_fineTransazioni;
    return 0;   // the commit goes ahead
}

// Tells whether the transaction end that came right after the caller saw n ends was a rollback. A
// caller that saw 3 gets true if end 4 was rolled back; later ends are not checked.
bool Database::annullataDopo(quint64 n) const
{
    return std::binary_search(m_fineAnnullate.begin(), m_fineAnnullate.end(), n + 1);
}

int Database::aggiungiOsservatore(std::function<void()> osservatore)
{
    // Ids only grow, so a removed observer's id is never handed out again.
    const int id = m_prossimoOsservatore++;
    m_osservatori.emplace_back(id, std::move(osservatore));
    return id;
}

void Database::rimuoviOsservatore(int id)
{
    m_osservatori.erase(std::remove_if(m_osservatori.begin(), m_osservatori.end(),
                                       [id](const auto &o) { return o.first == id; }),
                        m_osservatori.end());
}

void Database::avvisaOsservatori()
{
    const auto copia = m_osservatori;   // an observer may remove itself
    for (const auto &o : copia)
        o.second();
}

// Read-only statements change nothing and are ignored. If a DELETE without WHERE raised the total
// by 10 while the hook saw 0 rows, the mismatch counts as a table being emptied. The per-statement
// hook count then starts again from zero.
void Database::fineIstruzione(sqlite3_stmt *st)
{
    if (!m_db || sqlite3_stmt_readonly(st))
        return;
    ++m_generazione;
    // The engine empties a whole table without reporting the rows one by one: the changes it
    // counts are then more than the hook saw.
    const int totale = sqlite3_total_changes(m_db);
    if (totale - m_totaleModifiche > m_modificheViste)
        ++m_svuotamenti;
    m_totaleModifiche = totale;
    m_modificheViste = 0;
    avvisaOsservatori();
}

void Database::istruzioneFallita()
{
    // A failed write may have rolled back part of a transaction, bringing deleted rows back, so
    // the log is re-checked.
    ++m_generazione;
    m_eliminazioniDaVerificare = true;
}

// Runs the queries that the rollback hook cannot. A logged row that exists again gets its table
// name cleared, which marks the entry as void. One prepared statement is cached per table, with
// quotes in the name doubled.
void Database::verificaEliminazioni()
{
    if (!m_eliminazioniDaVerificare || !m_db)
        return;
    m_eliminazioniDaVerificare = false;
    QHash<QString, std::shared_ptr<Statement>> esiste;
    for (Eliminazione &e : m_eliminazioni) {
        if (e.tabella.isEmpty())
            continue;
        auto &st = esiste[e.tabella];
        try {
            if (!st)
                st = std::make_shared<Statement>(
                    prepara(QStringLiteral("SELECT 1 FROM \"%1\" WHERE rowid = ?").arg(QString(e.tabella).replace(QLatin1Char('"'), QLatin1String("\"\"")))));
            st->lega(1, QVariant(e.rowid));
            const bool presente = st->passo();
            st->azzera();
            if (presente)
                e.tabella.clear();   // never deleted after all: no recordset drops it
        } catch (const DbError &) {
            // the table is gone with the rollback: nothing of it to keep
        }
    }
}

// Log positions are absolute: m_baseEliminazioni is the position of m_eliminazioni[0]. With base
// 10 and fineEliminazioni() at 15, da 12 gives 3 entries from element 2, da 3 gives all 5, and da
// 20 gives 0 and nullptr.
const Database::Eliminazione *Database::eliminazioniDa(quint64 da, size_t &quante) const
{
    const quint64 inizio = std::max(da, m_baseEliminazioni);
    quante = static_cast<size_t>(fineEliminazioni() - std::min(inizio, fineEliminazioni()));
    return quante ? m_eliminazioni.data() + (inizio - m_baseEliminazioni) : nullptr;
}

void Database::chiudi()
{
    // Works on a copy, so whatever stacca does to m_recordset cannot disturb the loop.
    const auto aperti = m_recordset;
    for (Recordset *rs : aperti)
        rs->stacca();
    m_recordset.clear();
    if (m_db) {
        // close_v2 lets statements still held elsewhere finish before the connection is really
        // released.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

Statement Database::prepara(const QString &sqliteSql)
{
    if (!m_db)
        throw DbError(ErrRecordsetChiuso, QStringLiteral("L'archivio non è aperto."));
    const QByteArray u = sqliteSql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *resto = nullptr;
    int rc = sqlite3_prepare_v2(m_db, u.constData(), static_cast<int>(u.size()), &st, &resto);
    if (rc != SQLITE_OK)
        lanciaErrore(rc);
    // Text holding only blanks or comments prepares to no statement.
    if (!st)
        throw DbError(ErrCriterio, QStringLiteral("Istruzione vuota."));
    Statement istruzione(this, st);
    // A second statement after the first would be dropped without a word: refuse it.
    // (Blanks, semicolons and comments after the statement prepare to nothing.)
    if (resto && *resto) {
        sqlite3_stmt *altra = nullptr;
        // Counts the bytes left after the first statement, up to the end of the UTF-8 buffer.
        const int lunghezza = static_cast<int>(u.constData() + u.size() - resto);
        rc = sqlite3_prepare_v2(m_db, resto, lunghezza, &altra, nullptr);
        // Rejected both when the rest forms a second statement and when the rest fails to prepare.
        if (altra) {
            sqlite3_finalize(altra);
            rc = SQLITE_ERROR;
        }
        if (rc != SQLITE_OK)
            throw DbError(ErrPiuIstruzioni, QStringLiteral("Caratteri trovati dopo la fine dell'istruzione SQL: %1")
                                                 .arg(QString::fromUtf8(resto).trimmed()));
    }
    return istruzione;
}

QString Database::inSqlite(const QString &sql, Dialetto dialetto)
{
    return dialetto == Dialetto::Jet ? jet::versoSqlite(sql) : sql;
}

int Database::esegui(const QString &sql, const QVariantList &parametri, Dialetto dialetto)
{
    Statement st = prepara(inSqlite(sql, dialetto));
    st.lega(parametri);
    while (st.passo()) {
    }
    // A query returns 0, because sqlite3_changes would still report an earlier write.
    return sqlite3_stmt_readonly(st.handle()) ? 0 : sqlite3_changes(m_db);
}

void Database::eseguiScript(const QString &sql)
{
    if (!m_db)
        throw DbError(ErrRecordsetChiuso, QStringLiteral("L'archivio non è aperto."));
    char *errore = nullptr;
    // Several statements run in one call; after a failure the ones before it stay applied.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &errore);
    // a script may empty tables and change anything: every recordset checks its rows
    ++m_generazione;
    ++m_svuotamenti;
    m_totaleModifiche = sqlite3_total_changes(m_db);
    m_modificheViste = 0;
    avvisaOsservatori();
    if (rc != SQLITE_OK) {
        m_eliminazioniDaVerificare = true;
        const QString testo = QString::fromUtf8(errore ? errore : sqlite3_errstr(rc));
        sqlite3_free(errore);
        throw DbError(rc & 0xFF, testo);
    }
}

// Only the first column of the first row is read; no row gives a null QVariant.
QVariant Database::valore(const QString &sql, const QVariantList &parametri, Dialetto dialetto)
{
    Statement st = prepara(inSqlite(sql, dialetto));
    st.lega(parametri);
    if (!st.passo())
        return QVariant();
    return st.colonna(0);
}

std::unique_ptr<Recordset> Database::apriRecordset(const QString &sql, const QVariantList &parametri, Dialetto dialetto)
{
    std::unique_ptr<Recordset> rs(new Recordset(this, sql, parametri, dialetto));
    rs->apri();
    return rs;
}

std::unique_ptr<Recordset> Database::apriRecordset(const QString &sql, const QVariantList &parametri, Dialetto dialetto,
                                                   const LimiteLettura &limite)
{
    std::unique_ptr<Recordset> rs(new Recordset(this, sql, parametri, dialetto));
    // The limit is set before apri, so the first read already honours it.
    rs->m_limite = limite;
    rs->apri();
    return rs;
}

// IMMEDIATE takes the write lock at once. If another program holds it, the busy timeout applies
// and then ErrArchivioInUso is thrown.
void Database::iniziaTransazione() { esegui(QStringLiteral("BEGIN IMMEDIATE")); }
void Database::confermaTransazione() { esegui(QStringLiteral("COMMIT")); }
void Database::annullaTransazione()
{
    // Does nothing outside a transaction, for example after the engine has already rolled one
    // back.
    if (inTransazione())
        esegui(QStringLiteral("ROLLBACK"));
}
bool Database::inTransazione() const { return m_db && !sqlite3_get_autocommit(m_db); }

void Database::esportaIn(const QString &destinazione, const QString &chiave)
{
    // Path and key are bound as parameters, so quotes in either need no escaping.
    esegui(QStringLiteral("ATTACH DATABASE ? AS compatto KEY ?"),
           {QFileInfo(destinazione).absoluteFilePath(), chiave});
    try {
        // One transaction: left to itself the export commits table by table, and a copy cut
        // short (a crash, the power) would be a valid archive with rows missing.
        Transazione t(*this);
        valore(QStringLiteral("SELECT sqlcipher_export('compatto')"));
        const QVariant versione = valore(QStringLiteral("PRAGMA user_version"));
        // user_version is not copied by the export; it cannot be bound, it is our own number.
        esegui(QStringLiteral("PRAGMA compatto.user_version = %1").arg(versione.toLongLong()));
        t.conferma();
    } catch (...) {
        try {
            esegui(QStringLiteral("DETACH DATABASE compatto"));
        } catch (...) {
        }
        throw;
    }
    esegui(QStringLiteral("DETACH DATABASE compatto"));
}

QStringList Database::colonne(const QString &tabella)
{
    // Quotes are removed from the name, and the column ColonnaChiave is never listed.
    Statement st = prepara(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(tabella).remove(QLatin1Char('"'))));
    QStringList out;
    while (st.passo())
        if (st.colonna(1).toString().compare(ColonnaChiave, Qt::CaseInsensitive) != 0)
            out << st.colonna(1).toString();
    return out;
}

int Database::dimensioneColonna(const QString &tabella, const QString &colonna)
{
    // Reads the size from the declared type: "TEXT(50)" gives 50. A type without a size, or a
    // missing column, gives 0.
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    Statement st = prepara(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(tabella).remove(QLatin1Char('"'))));
    while (st.passo()) {
        if (st.colonna(1).toString().compare(colonna, Qt::CaseInsensitive) == 0) {
            const auto m = re.match(st.colonna(2).toString());
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        }
    }
    return 0;
}

bool Database::esisteTabella(const QString &tabella)
{
    // The name match ignores case, so "Log" finds a table named "LOG".
    return valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {tabella}).toInt() > 0;
}

int Database::righeCambiate() const { return m_db ? sqlite3_changes(m_db) : 0; }

qint64 Database::ultimoRowid() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

void Database::registra(Recordset *rs) { m_recordset.insert(rs); }

// A recordset that goes away may be the last one holding back old log entries.
void Database::deregistra(Recordset *rs)
{
    m_recordset.erase(rs);
    eliminazioniLette();
}

// Drops the log prefix every recordset has read. With base 10 and recordsets at 13 and 17, three
// entries go and the base becomes 13. With no recordsets the whole log is dropped.
void Database::eliminazioniLette()
{
    quint64 minimo = fineEliminazioni();
    for (const Recordset *rs : m_recordset)
        minimo = std::min(minimo, rs->eliminazioniLette());
    if (minimo > m_baseEliminazioni) {
        m_eliminazioni.erase(m_eliminazioni.begin(), m_eliminazioni.begin() + static_cast<qsizetype>(minimo - m_baseEliminazioni));
        m_baseEliminazioni = minimo;
    }
}

Transazione::~Transazione()
{
    // Rolls back unless conferma completed. A commit that throws leaves m_chiusa false, so the
    // destructor still rolls back.
    if (!m_chiusa) {
        try {
            m_db.annullaTransazione();
        } catch (...) {
        }
    }
}

void Transazione::conferma()
{
    m_db.confermaTransazione();
    m_chiusa = true;
}

} // namespace vel
