#pragma once
// Thin RAII layer over an SQLCipher connection: the archive and its statements.
// Statements may be written in the Jet dialect the callbook's queries use; they are
// translated to SQLite's (JetSql.h). Every value goes in as a bound parameter.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <set>
#include <vector>
#include <stdexcept>

#include "platform/Errore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vel {

class Recordset;

// An error of the database engine (or of this layer): number and description.
class DbError : public ErroreMotore {
public:
    DbError(int codice, const QString &descrizione) : ErroreMotore(codice, descrizione) {}
};

// Error numbers of this layer (the engine's own codes are below 1000).
enum : int {
    ErrRecordsetChiuso = 3420,    // object no longer set: the archive or recordset was closed
    ErrNessunRecordCorrente = 3021,
    ErrRecordEliminato = 3167,    // the row was deleted through another recordset
    ErrNonAggiornabile = 3027,
    ErrNessunaModifica = 3020,    // update without edit/add new
    ErrCampoSconosciuto = 3265,
    ErrCriterio = 3077,
    ErrDuplicato = 3022,          // unique key refused
    ErrNonArchivio = 3343,        // not an archive / wrong password
    ErrArchivioInUso = 3045,      // the file is locked by another program
    ErrPiuIstruzioni = 3142,      // characters after the end of the statement
    ErrTroppoComplessa = 3360,    // a statement nested deeper than the translation takes
    ErrAnnullata = 3059,          // a long statement stopped at the user's request
};

// What a read-only result may hold (0: no bound): its rows, and the bytes of its texts and blobs.
// A result that goes past either keeps what it read up to there and says it was cut.
struct LimiteLettura {
    int righe = 0;
    qint64 byte = 0;
};

class Statement; // prepared statement, internal

// Every table carries a row key of its own (INTEGER PRIMARY KEY AUTOINCREMENT), so that a row id
// is never given to a second row while a recordset still holds it. Recordsets do not show it.
inline const QString ColonnaChiave = QStringLiteral("velmorin_id");

// The dialect a statement is written in: the Jet dialect of the callbook's own statements is
// translated (JetSql.h); SQLite's (the stored statistics, the schema) runs as written.
enum class Dialetto { Jet, SQLite };

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file read-write (crea: create it when missing). key empty: no encryption.
    // Wrong key or not a database: DbError(ErrNonArchivio). The file is not written on failure.
    void apri(const QString &percorso, const QString &chiave, bool crea = false);
    // Closes every recordset still open on it, then the connection.
    void chiudi();
    bool aperto() const { return m_db != nullptr; }
    QString percorso() const { return m_percorso; }

    // Action statement (INSERT, UPDATE, DELETE, DDL); returns the rows changed.
    // One statement only: text after it (other than blanks, ';' and comments) is an error.
    int esegui(const QString &sql, const QVariantList &parametri = {}, Dialetto dialetto = Dialetto::Jet);
    // Several statements without parameters (schema scripts).
    void eseguiScript(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant valore(const QString &sql, const QVariantList &parametri = {}, Dialetto dialetto = Dialetto::Jet);
    // Dynaset when the SELECT reads one table (updatable), otherwise a read-only snapshot.
    // Positioned on the first row.
    std::unique_ptr<Recordset> apriRecordset(const QString &sql, const QVariantList &parametri = {},
                                             Dialetto dialetto = Dialetto::Jet);
    // The same, reading at most what the limit allows (Recordset::troncato tells).
    std::unique_ptr<Recordset> apriRecordset(const QString &sql, const QVariantList &parametri, Dialetto dialetto,
                                             const LimiteLettura &limite);
    // The statement as the engine runs it.
    static QString inSqlite(const QString &sql, Dialetto dialetto);

    void iniziaTransazione();
    void confermaTransazione();
    void annullaTransazione();
    bool inTransazione() const;

    // Writes a compact copy of the whole database into a new file with the given key.
    void esportaIn(const QString &destinazione, const QString &chiave);

    // Declared size of a text column (VARCHAR(n)); 0 when not declared.
    int dimensioneColonna(const QString &tabella, const QString &colonna);
    QStringList colonne(const QString &tabella);
    bool esisteTabella(const QString &tabella);

    qint64 ultimoRowid() const;
    // Rows changed by the last INSERT, UPDATE or DELETE that ended.
    int righeCambiate() const;
    // Grows at every row written through this connection, by any statement, and at every
    // rollback: recordsets re-read their row after it.
    quint64 generazione() const { return m_generazione; }
    sqlite3 *handle() const { return m_db; }

    // internal: statements and the recordset registry
    Statement prepara(const QString &sqliteSql);
    void registra(Recordset *rs);
    void deregistra(Recordset *rs);
    [[noreturn]] void lanciaErrore(int rc) const;

    // Rows deleted since the recordsets opened, so that they drop them from their keysets.
    struct Eliminazione {
        QString tabella;   // empty: undone by a rollback or a failed statement
        qint64 rowid;
    };
    quint64 fineEliminazioni() const { return m_baseEliminazioni + m_eliminazioni.size(); }
    // Deletions from number da on (da below what is kept: every one still kept).
    const Eliminazione *eliminazioniDa(quint64 da, size_t &quante) const;
    // Grows when rows went without being seen one by one (a whole table emptied at once):
    // recordsets then check every row id they hold.
    quint64 svuotamenti() const { return m_svuotamenti; }
    void eliminazioniLette();   // a recordset has caught up: forget what all have read
    void fineIstruzione(sqlite3_stmt *st);
    // A write statement failed: the rows it had deleted are back.
    void istruzioneFallita();
    // Grows at the end of every transaction, committed or rolled back.
    quint64 fineTransazioni() const { return m_fineTransazioni; }
    // Whether the transaction open when fineTransazioni() was n ended rolled back (recordsets
    // then go back to the rows they held before it).
    bool annullataDopo(quint64 n) const;
    // After a rollback or a failed write statement, deletions of rows that are there again are
    // dropped from the log (a recordset must not lose a row that was never deleted).
    void verificaEliminazioni();

    // Called after every statement that wrote, and after every rollback (the windows showing
    // rows refresh themselves). The function must not use the archive itself.
    int aggiungiOsservatore(std::function<void()> osservatore);
    void rimuoviOsservatore(int id);
    // Expires when this object goes: holders of an observer id check it before removing.
    std::weak_ptr<int> vita() const { return m_vita; }

    // Long statements: while set, `controllo` runs every few thousand steps of the engine in any
    // statement of this connection, and a true answer stops the statement with
    // DbError(ErrAnnullata). It must not use this connection: a window that lets events run in
    // it keeps the user's input away from everything but its own "Annulla". Empty: none.
    void impostaControllo(std::function<bool()> controllo);

private:
    static void aggancioModifiche(void *database, int operazione, const char *db, const char *tabella, long long rowid);
    static void aggancioAnnullamento(void *database);
    static int aggancioConferma(void *database);
    static int aggancioControllo(void *database);

    sqlite3 *m_db = nullptr;
    QString m_percorso;
    std::set<Recordset *> m_recordset;
    quint64 m_generazione = 0;
    std::vector<Eliminazione> m_eliminazioni;
    quint64 m_baseEliminazioni = 0;   // number of m_eliminazioni[0]
    quint64 m_svuotamenti = 0;
    quint64 m_fineTransazioni = 0;
    std::vector<quint64> m_fineAnnullate;   // values of m_fineTransazioni reached by a rollback
    bool m_eliminazioniDaVerificare = false;
    int m_modificheViste = 0;         // rows the hook saw since the last statement ended
    int m_totaleModifiche = 0;        // sqlite3_total_changes when the last statement ended
    std::vector<std::pair<int, std::function<void()>>> m_osservatori;
    int m_prossimoOsservatore = 1;
    std::shared_ptr<int> m_vita = std::make_shared<int>(0);
    std::function<bool()> m_controllo;
    bool m_inControllo = false;
    void avvisaOsservatori();
};

// Prepared statement with bound values; finalized on destruction.
class Statement {
public:
    Statement(Database *db, sqlite3_stmt *st) : m_db(db), m_st(st) {}
    Statement(Statement &&o) noexcept : m_db(o.m_db), m_st(o.m_st) { o.m_st = nullptr; }
    Statement &operator=(Statement &&o) noexcept;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void lega(const QVariantList &valori);
    void lega(int indice1, const QVariant &valore);
    bool passo();      // true: a row is ready
    void azzera();     // reset for another run, keeps the bindings cleared
    int colonne() const;
    QVariant colonna(int i) const;
    qint64 intero(int i) const;
    QString nomeColonna(int i) const;
    QString tipoDichiarato(int i) const;
    QString tabellaOrigine(int i) const;  // table of a plain column, empty for expressions
    QString colonnaOrigine(int i) const;
    sqlite3_stmt *handle() const { return m_st; }

private:
    Database *m_db;
    sqlite3_stmt *m_st;
};

// Transaction that rolls back unless confirmed.
class Transazione {
public:
    explicit Transazione(Database &db) : m_db(db) { m_db.iniziaTransazione(); }
    ~Transazione();
    void conferma();

private:
    Database &m_db;
    bool m_chiusa = false;
};

} // namespace vel
