#pragma once
// Recordset over a SELECT, with the navigation and editing operations the windows use.
//
// A SELECT from one table is a dynaset: the query yields the row ids only (the keyset) and
// the values of a row are read when that row is read, so a huge result opens and counts fast
// and never sits in memory. Such a recordset is updatable. Any other SELECT (joins, groups,
// aggregates) is a read-only snapshot.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "archive/Database.h"

namespace vel {

class Recordset {
public:
    enum ModoModifica { NessunaModifica = 0, InModifica = 1, InAggiunta = 2 };

    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // navigation
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool eof() const;
    bool bof() const;
    int recordCount() const;                 // exact at any time
    int absolutePosition() const;            // 0-based, -1 when no current row
    void setAbsolutePosition(int posizione);

    // Jet criterion: COL = 'v', COL Like 'v*', COL <> 'v' (literal with doubled apostrophes).
    void findFirst(const QString &criterio);
    void findNext(const QString &criterio);
    // Same search with a bound value: the value is matched with Like when like is true.
    void findFirst(const QString &colonna, const QVariant &valore, bool like = false);
    bool noMatch() const { return m_noMatch; }

    // editing (dynaset only)
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void remove();                            // Delete
    int editMode() const { return m_modo; }
    QVariant lastModified() const { return m_ultimoModificato; }  // a bookmark
    QVariant bookmark() const;
    void setBookmark(const QVariant &b);
    bool isUpdatable() const { return !m_tabella.isEmpty(); }

    // Value of a field of the row at a position, without moving (a grid reads its cells so).
    // Null for a row that went meanwhile; edits in progress are not seen here.
    QVariant valoreInRiga(int posizione, int campo) const;

    // Matrix indexed [column][row] of up to n rows from the current one; moves past them.
    QVector<QVector<QVariant>> getRows(int n);

    // fields of the current row (or of the edit buffer while editing)
    int fieldCount() const { return static_cast<int>(m_campi.size()); }
    QString fieldName(int i) const;
    int fieldIndex(const QString &nome) const;  // -1 when unknown
    int fieldSize(int i) const;                 // defined size, 0 when not text of fixed size
    int fieldSize(const QString &nome) const { return fieldSize(indiceObbligato(nome)); }
    QVariant value(int i) const;
    QVariant value(const QString &nome) const { return value(indiceObbligato(nome)); }
    QString text(int i) const { return value(i).toString(); }   // Null gives ""
    QString text(const QString &nome) const { return value(nome).toString(); }
    void setValue(int i, const QVariant &v);
    void setValue(const QString &nome, const QVariant &v) { setValue(indiceObbligato(nome), v); }

    // "open a recordset on a recordset": same rows, own position.
    std::unique_ptr<Recordset> openRecordset() const;
    // runs the query again (new rows appear, deleted rows go)
    void requery();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // The result went past the limit it was opened with and holds only the rows up to there.
    bool troncato() const { return m_troncato; }
    const LimiteLettura &limite() const { return m_limite; }

    QString sql() const { return m_sqlJet; }
    Dialetto dialetto() const { return m_dialetto; }
    QVariantList parametri() const { return m_parametri; }
    QString tabella() const { return m_tabella; }
    // The statement that gave a dynaset its row ids, as the engine ran it (SQLite dialect); empty
    // for a snapshot.
    QString sqlChiavi() const { return m_sqlChiavi; }
    Database *database() const { return m_db; }

    // called by Database
    void stacca();
    // what this recordset has read of the deletions log (a snapshot needs none of it); while it
    // keeps its rows of before a transaction, the log from that point on
    quint64 eliminazioniLette() const
    {
        if (!isUpdatable())
            return ~quint64(0);
        return m_primaTransazione ? std::min(m_eliminazioniLette, m_primaTransazione->eliminazioniLette) : m_eliminazioniLette;
    }

private:
    friend class Database;
    Recordset(Database *db, const QString &sql, const QVariantList &parametri, Dialetto dialetto);
    void apri();
    void caricaRiga(int posizione) const;
    int indiceObbligato(const QString &nome) const;
    void verificaAperto() const;
    void verificaCorrente() const;
    bool corrisponde(int posizione, const QString &colonna, const QString &op, const QVariant &valore) const;
    void vaiA(int posizione);
    void cerca(int da, const QString &colonna, const QString &op, const QVariant &valore);
    // Drops from the keyset the rows deleted since the last look (through any statement).
    void sincronizza() const;
    void togliChiavi(const std::function<bool(qint64)> &eliminata) const;
    // Inside a transaction, the rows as they were before the first change to them: a rollback
    // brings them back (ripristina), the log of deletions is then read again from that point.
    void salvaPrimaTransazione() const;
    void ripristina() const;

    struct Campo {
        QString nome;
        QString colonnaTabella; // empty: not updatable (expression)
        int dimensione = 0;
        int colonna = 0;        // column of the statement that reads it
    };

    Database *m_db = nullptr;
    QString m_sqlJet;
    QVariantList m_parametri;
    Dialetto m_dialetto = Dialetto::Jet;
    QString m_tabella;          // dynaset: the one table read; empty for a snapshot
    QString m_listaCampi;       // dynaset: select list as written
    QString m_daLettura;        // dynaset: the table its rows are read from, as written
    QString m_sqlChiavi;        // dynaset: the keyset statement as run
    std::vector<Campo> m_campi;

    mutable std::vector<qint64> m_chiavi;         // dynaset keyset (row ids)
    std::vector<QVector<QVariant>> m_righe;       // snapshot rows
    mutable int m_pos = -1;             // current position; == size(): EOF; -1: BOF
    mutable bool m_eliminato = false;   // current row was deleted; m_pos names the next one
    mutable quint64 m_eliminazioniLette = 0;
    mutable quint64 m_svuotamentiVisti = 0;
    struct PrimaTransazione {
        std::vector<qint64> chiavi;
        quint64 eliminazioniLette = 0;
        quint64 svuotamentiVisti = 0;
        quint64 fineTransazioni = 0;   // Database::fineTransazioni() while the transaction was open
    };
    mutable std::optional<PrimaTransazione> m_primaTransazione;
    // Opened inside a transaction (the value of fineTransazioni() then): should it roll back, the
    // rows read were partly the transaction's own, so the result is read again.
    mutable std::optional<quint64> m_apertoInTransazione;
    bool m_noMatch = false;
    LimiteLettura m_limite;
    bool m_troncato = false;

    int m_modo = NessunaModifica;
    qint64 m_chiaveModifica = 0;   // row being edited
    QVector<QVariant> m_buffer;
    QVector<bool> m_modificato;
    QVariant m_ultimoModificato;

    mutable int m_rigaCaricata = -2;
    mutable bool m_rigaPresente = false;   // the loaded row still exists in the table
    mutable quint64 m_generazioneCaricata = 0;
    mutable QVector<QVariant> m_valori;
    mutable std::unique_ptr<Statement> m_stLettura;
};

} // namespace vel
