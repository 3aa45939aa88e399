#include "update/modAggio.h"

#include <QFileInfo>
#include <QSet>
#include <map>
#include <optional>

#include "platform/Messaggi.h"
#include "archive/Archivio.h"
#include "archive/Database.h"
#include "startup/Modulo1.h"
#include "update/TabellaModem.h"

namespace vel {
namespace {

// An empty text, never Null: the callbook stores missing values as ''.
QString nonNullo(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// A statement prepared once and run for every record with its bound values.
// The values of an INSERT INTO VELMORIN (COGNOME, NOME, NOMINATIVO, TEL, INDIRIZZO, CAP, CITTA, PR,
// PRECEDENTE, QRA, BBS, EMAIL) as the archive stores them.
const QStringList &colonneRecord()
{
    static const QStringList colonne = {
        QStringLiteral("COGNOME"), QStringLiteral("NOME"), QStringLiteral("NOMINATIVO"), QStringLiteral("TEL"),
        QStringLiteral("INDIRIZZO"), QStringLiteral("CAP"), QStringLiteral("CITTA"), QStringLiteral("PR"),
        QStringLiteral("PRECEDENTE"), QStringLiteral("QRA"), QStringLiteral("BBS"), QStringLiteral("EMAIL")};
    return colonne;
}
constexpr int NumeroColonneRecord = 12;

QVariantList comeArchiviati(QVariantList valori)
{
    static const QString tabella = QStringLiteral("VELMORIN");
    for (int i = 0; i < valori.size(); ++i)
        valori[i] = TestoArchiviato(tabella, colonneRecord().at(i), valori.at(i));
    return valori;
}

// A station of the update written into the callbook. A station already there keeps its row and
// has only the columns that changed written, so that only the indexes of those columns are
// touched (a row deleted and inserted again touches all twelve: on a callbook much larger than
// the page cache, one random page of each index per row); a new station is inserted.
class ScritturaRecord {
public:
    explicit ScritturaRecord(Database &db)
        : m_db(db),
          m_leggi(db.prepara(QStringLiteral("SELECT rowid, ") + colonneRecord().join(QStringLiteral(", "))
                             + QStringLiteral(" FROM VELMORIN WHERE NOMINATIVO = ?"))),
          m_inserisci(db.prepara(QStringLiteral("INSERT INTO VELMORIN (") + colonneRecord().join(QStringLiteral(", "))
                                 + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    {
    }

    // Writes the station (values as archived, in the order of colonneRecord()); true when it
    // was in the callbook.
    bool scrivi(const QVariantList &valori)
    {
        m_leggi.lega(1, valori.at(2));
        const bool presente = m_leggi.passo();
        if (!presente) {
            m_leggi.azzera();
            m_inserisci.lega(valori);
            esegui(m_inserisci);
            return false;
        }
        const qint64 rowid = m_leggi.intero(0);
        quint32 cambiate = 0;
        for (int c = 0; c < NumeroColonneRecord; ++c)
            if (!uguale(m_leggi.colonna(c + 1), valori.at(c)))
                cambiate |= 1u << c;
        m_leggi.azzera();
        if (cambiate == 0)
            return true;
        Statement &st = aggiornamento(cambiate);
        int indice = 1;
        for (int c = 0; c < NumeroColonneRecord; ++c)
            if (cambiate & (1u << c))
                st.lega(indice++, valori.at(c));
        st.lega(indice, QVariant(rowid));
        esegui(st);
        return true;
    }

private:
    // The stored value is the one that would be written: the same type and the same characters.
    static bool uguale(const QVariant &archiviato, const QVariant &nuovo)
    {
        if (archiviato.isNull() || nuovo.isNull())
            return archiviato.isNull() == nuovo.isNull();
        return archiviato.typeId() == QMetaType::QString && archiviato.toString() == nuovo.toString();
    }
    static void esegui(Statement &st)
    {
        while (st.passo()) {
        }
        st.azzera();
    }
    Statement &aggiornamento(quint32 cambiate)
    {
        auto it = m_aggiornamenti.find(cambiate);
        if (it == m_aggiornamenti.end()) {
            QStringList assegnazioni;
            for (int c = 0; c < NumeroColonneRecord; ++c)
                if (cambiate & (1u << c))
                    assegnazioni << colonneRecord().at(c) + QStringLiteral(" = ?");
            it = m_aggiornamenti.emplace(cambiate, m_db.prepara(QStringLiteral("UPDATE VELMORIN SET ")
                                                                 + assegnazioni.join(QStringLiteral(", "))
                                                                 + QStringLiteral(" WHERE rowid = ?"))).first;
        }
        return it->second;
    }

    Database &m_db;
    Statement m_leggi;
    Statement m_inserisci;
    std::map<quint32, Statement> m_aggiornamenti;
};

// A page cache of up to 256 MB while the import runs (the archive's own is 32 MB): an update
// touches pages all over a large callbook, and a page that leaves the cache before the commit is
// encrypted and written, then read and decrypted again when touched once more. Pages are read
// through a memory map of the archive meanwhile (one system call less a page: tens of thousands on
// a large callbook). Both go back when the import ends, whatever the outcome.
class CacheImportazione {
public:
    explicit CacheImportazione(Database &db) : m_db(db)
    {
        m_precedente = db.valore(QStringLiteral("PRAGMA cache_size"), {}, Dialetto::SQLite).toLongLong();
        m_mappaPrecedente = db.valore(QStringLiteral("PRAGMA mmap_size"), {}, Dialetto::SQLite).toLongLong();
        if (m_precedente < 0 && m_precedente > MassimaKb)
            db.esegui(QStringLiteral("PRAGMA cache_size = %1").arg(MassimaKb), {}, Dialetto::SQLite);
        db.esegui(QStringLiteral("PRAGMA mmap_size = %1").arg(MassimaMappa), {}, Dialetto::SQLite);
    }
    ~CacheImportazione()
    {
        try {
            m_db.esegui(QStringLiteral("PRAGMA cache_size = %1").arg(m_precedente), {}, Dialetto::SQLite);
            m_db.esegui(QStringLiteral("PRAGMA mmap_size = %1").arg(m_mappaPrecedente), {}, Dialetto::SQLite);
        } catch (const DbError &) {
        }
    }

private:
    static constexpr qint64 MassimaKb = -262144;   // negative: KiB
    static constexpr qint64 MassimaMappa = qint64(1) << 31;   // the engine caps it at its own limit
    Database &m_db;
    qint64 m_precedente = 0;
    qint64 m_mappaPrecedente = 0;
};

class Comando {
public:
    Comando(Database &db, const QString &sql) : m_db(db), m_st(db.prepara(sql)) {}
    // Runs it and returns the rows it changed.
    int esegui(const QVariantList &valori)
    {
        m_st.lega(valori);
        while (m_st.passo()) {
        }
        const int cambiate = m_db.righeCambiate();
        m_st.azzera();
        return cambiate;
    }

private:
    Database &m_db;
    Statement m_st;
};

// Schema objects of VELMORIN set aside while the import writes and made again before the commit,
// from the definitions the archive itself holds; a failed import rolls the drop back too.
class SchemaSospeso {
public:
    // tipo: "index" or "trigger"
    SchemaSospeso(Database &db, const char *tipo, const QStringList &nomi) : m_db(db)
    {
        const QString t = QString::fromLatin1(tipo);
        for (const QString &nome : nomi) {
            const QString sql = db.valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
                                          {t, nome}, Dialetto::SQLite).toString();
            if (sql.isEmpty())
                continue;
            try {
                db.eseguiScript(QStringLiteral("DROP %1 \"%2\"").arg(t.toUpper(), QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\""))));
                m_definizioni.append(sql);
            } catch (const DbError &) {
                // One that cannot go now (a statement still reads through it) stays at work.
            }
        }
    }
    void ricrea()
    {
        for (const QString &sql : std::as_const(m_definizioni))
            m_db.eseguiScript(sql);
        m_definizioni.clear();
    }

private:
    Database &m_db;
    QStringList m_definizioni;
};

// The non-unique indexes of VELMORIN, dropped for a large import: keeping eleven indexes up to
// date row by row costs several times more than building them once.
QStringList indiciNonUnivoci(Database &db)
{
    QStringList nomi;
    Statement st = db.prepara(QStringLiteral("PRAGMA index_list(VELMORIN)"));
    while (st.passo())
        if (st.intero(2) == 0 && st.colonna(3).toString() == QLatin1String("c"))
            nomi.append(st.colonna(1).toString());
    return nomi;
}

// The triggers of VELMORIN (a callsign is never blank), dropped for every import, which checks
// the callsign itself: a table with a trigger makes each INSERT keep a statement journal, and the
// engine encrypts every page it copies there, three to fourteen pages a row, more than the row's
// own work.
QStringList triggerCallbook(Database &db)
{
    QStringList nomi;
    Statement st = db.prepara(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'VELMORIN' "
                                             "COLLATE NOCASE"));
    while (st.passo())
        nomi.append(st.colonna(0).toString());
    return nomi;
}

// The rows of the callbook, counted up to a limit: the choices below only ask whether it is larger
// than a multiple of something, and counting a large callbook to the end reads a whole index.
qint64 righeFinoA(Database &db, qint64 limite)
{
    return db.valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM VELMORIN LIMIT ?)"), {limite}, Dialetto::SQLite)
        .toLongLong();
}

// What the triggers refuse: a callsign without a character other than a blank.
bool nominativoVuoto(const QString &nominativo)
{
    for (const QChar c : nominativo)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

class Importazione {
public:
    Importazione(const CartellaDisponibile &cartella, VistaAggiornamento &vista, const ChiaviAggiornamento &chiavi)
        : m_cartella(cartella), m_vista(vista), m_file(chiavi) {}

    EsitoAggiornamento esegui();

private:
    void ImportaAggiornamento(bool elenca);
    QString CercaEmail(const QString &nominativo) const { return m_modem.CercaEmail(nominativo); }
    void passo();
    void mostraContatori() { m_vista.contatori(m_aggiornati, m_inseriti, m_eliminati); }

    const CartellaDisponibile &m_cartella;
    VistaAggiornamento &m_vista;
    FileAggiornamento m_file;
    TabellaModem m_modem;
    int m_numeroRecord = 0;
    int m_totale = 0;
    int m_passo = 0;
    int m_aggiornati = 0;   // stations that were in the archive before the import
    int m_inseriti = 0;     // stations that were not
    int m_eliminati = 0;
    int m_elaborati = 0;
    // Callsigns (TabellaModem::chiave) of the rows this import has written and not removed: a
    // second record of one of them replaces the import's own row, which counts neither as an
    // update nor as an insertion.
    QSet<QString> m_scritti;
};

void Importazione::passo()
{
    ++m_passo;
    m_vista.progresso(m_passo, m_totale);
}

EsitoAggiornamento Importazione::esegui()
{
    EsitoAggiornamento esito;
    esito.mese = m_cartella.mese;
    m_modem.apri(m_cartella.fileModem);
    if (m_modem.righe() == 0)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 non contiene indirizzi e-mail.")
                                      .arg(QFileInfo(m_cartella.fileModem).fileName()));
    m_numeroRecord = m_file.ApriFileAggiornamento(m_cartella.fileAggiornamento);
    m_totale = m_numeroRecord + m_modem.righe();
    esito.totaleOperazioni = m_totale;

    ImportaAggiornamento(m_vista.elencaRecord());

    esito.riuscito = true;
    esito.aggiornati = m_aggiornati;
    esito.inseriti = m_inseriti;
    esito.eliminati = m_eliminati;
    return esito;
}

void Importazione::ImportaAggiornamento(bool elenca)
{
    Database &db = dbArchivio();
    Transazione transazione(db);
    CacheImportazione cache(db);
    // Rebuilding the indexes pays when the update touches a good part of the callbook (about a
    // quarter, as measured); a small update keeps them.
    std::optional<SchemaSospeso> indici;
    if (qint64(m_totale) * 4 >= righeFinoA(db, qint64(m_totale) * 4 + 1))
        indici.emplace(db, "index", indiciNonUnivoci(db));
    SchemaSospeso trigger(db, "trigger", triggerCallbook(db));

    m_vista.inizioProgresso(m_totale);
    mostraContatori();
    if (elenca)
        m_vista.preparaGriglia();

    // Records: replace or insert each station, remove the superseded callsign. The look-ups
    // see the archive as it is, rows of this same import included.
    Comando elimina(db, QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = ?"));
    ScritturaRecord scrittura(db);
    RecordAggiornamento r;
    while (m_file.leggi(r)) {
        passo();
        if (r.eliminato)
            continue;
        const QString email = CercaEmail(r.nominativo);
        if (elenca)
            m_vista.aggiungiRiga({QString::number(r.numero), r.cognome, r.nome, r.nominativo, r.tel, r.indirizzo,
                                  r.cap, r.citta, r.pr, r.precedente, r.qra, r.bbs, email});

        if (nominativoVuoto(r.nominativo))
            throw ErroreAggiornamento(QStringLiteral("Il record %1 ha il nominativo vuoto.").arg(r.numero));
        const QString chiave = TabellaModem::chiave(r.nominativo);
        if (!scrittura.scrivi(comeArchiviati({nonNullo(r.cognome), nonNullo(r.nome), r.nominativo, nonNullo(r.tel),
                                              nonNullo(r.indirizzo), nonNullo(r.cap), nonNullo(r.citta), nonNullo(r.pr),
                                              nonNullo(r.precedente), nonNullo(r.qra), nonNullo(r.bbs), nonNullo(email)})))
            ++m_inseriti;
        else if (!m_scritti.contains(chiave))
            ++m_aggiornati;
        m_scritti.insert(chiave);
        // A record naming itself as its previous callsign stays until the self-reference
        // clean-up below, which removes and counts it.
        if (!r.precedente.isEmpty() && r.precedente.compare(r.nominativo, Qt::CaseInsensitive) != 0
            && elimina.esegui({r.precedente}) > 0) {
            ++m_eliminati;
            m_scritti.remove(TabellaModem::chiave(r.precedente));
        }
        ++m_elaborati;
        mostraContatori();
    }
    m_file.ChiudiFileAggiornamento();
    if (m_elaborati == 0)
        throw ErroreAggiornamento(QStringLiteral("Il file %1 non contiene alcun record valido.")
                                      .arg(QFileInfo(m_cartella.fileAggiornamento).fileName()));

    // MODEM becomes the folder's modem.dbf.
    db.esegui(QStringLiteral("DELETE FROM MODEM"));
    const QStringList &colonne = TabellaModem::colonne();
    Comando inserisciModem(db, QStringLiteral("INSERT INTO MODEM (") + colonne.join(QStringLiteral(", "))
                                   + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < m_modem.righe(); ++i) {
        QVariantList valori;
        valori.reserve(colonne.size());
        for (const QString &v : m_modem.riga(i))
            valori.append(nonNullo(v));
        inserisciModem.esegui(valori);
    }

    // E-mail addresses: every station's is the one modem.dbf gives its callsign by the rule of
    // the listing (the first row of a callsign), or empty ('', never Null) when it gives none.
    // Only the rows whose address changes are written: first those with an address (or a Null)
    // that modem.dbf does not list, in one statement, then each listed one that differs. The
    // refresh leaves the updated counter alone: it counts stations replaced by the update file only.
    db.esegui(QStringLiteral("DROP TABLE IF EXISTS temp.velmorin_email"), {}, Dialetto::SQLite);
    db.esegui(QStringLiteral("CREATE TEMP TABLE velmorin_email (NOMINATIVO TEXT PRIMARY KEY COLLATE NOCASE, EMAIL TEXT)"),
              {}, Dialetto::SQLite);
    {
        Comando elenco(db, QStringLiteral("INSERT OR IGNORE INTO temp.velmorin_email (NOMINATIVO, EMAIL) VALUES (?, ?)"));
        for (int i = 0; i < m_modem.righe(); ++i) {
            const QStringList &riga = m_modem.riga(i);
            if (m_modem.primaDelNominativo(i))
                elenco.esegui({riga.at(TabellaModem::PosNominativo),
                               TestoArchiviato(QStringLiteral("VELMORIN"), QStringLiteral("EMAIL"),
                                               nonNullo(riga.at(TabellaModem::PosEmail)))});
        }
    }
    // Many rows with an address (or a Null): one pass over the table; few: through the e-mail
    // index, one random read each.
    const qint64 conIndirizzo =
        db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE EMAIL IS NULL OR EMAIL > ''"), {}, Dialetto::SQLite)
            .toLongLong();
    const QString email = conIndirizzo * 8 > righeFinoA(db, conIndirizzo * 8 + 1) ? QStringLiteral("+EMAIL")
                                                                                   : QStringLiteral("EMAIL");
    db.esegui(QStringLiteral("UPDATE VELMORIN SET EMAIL = '' WHERE (%1 IS NULL OR %1 > '') "
                             "AND NOMINATIVO NOT IN (SELECT NOMINATIVO FROM temp.velmorin_email)").arg(email),
              {}, Dialetto::SQLite);
    Comando aggiornaEmail(db, QStringLiteral("UPDATE VELMORIN SET EMAIL = ?1 WHERE NOMINATIVO = ?2 "
                                             "AND (EMAIL IS NULL OR EMAIL <> ?1 COLLATE BINARY)"));
    for (int i = 0; i < m_modem.righe(); ++i) {
        const QStringList &riga = m_modem.riga(i);
        passo();
        if (m_modem.primaDelNominativo(i))
            aggiornaEmail.esegui({TestoArchiviato(QStringLiteral("VELMORIN"), QStringLiteral("EMAIL"),
                                          nonNullo(riga.at(TabellaModem::PosEmail))),
                          riga.at(TabellaModem::PosNominativo)});
    }
    db.esegui(QStringLiteral("DROP TABLE temp.velmorin_email"), {}, Dialetto::SQLite);

    // The month of the update.
    db.esegui(QStringLiteral("DELETE FROM Parametri WHERE UPPER(TRIM(NomeParam)) = 'DATAAGG'"));
    db.esegui(QStringLiteral("INSERT INTO Parametri (NomeParam, ValoreParam) VALUES ('DATAAGG', ?)"), {m_cartella.mese});

    trigger.ricrea();
    if (indici)
        indici->ricrea();

    // Stations named as their own previous callsign: found through the indexes of the two
    // columns (every previous callsign looked up among the callsigns, same row), without reading
    // the table.
    const QString autoriferimenti = QStringLiteral(
        "SELECT p.rowid FROM VELMORIN p INDEXED BY VELMORIN_PRECEDENTE "
        "JOIN VELMORIN n INDEXED BY VELMORIN_NOMINATIVO ON n.NOMINATIVO = p.PRECEDENTE "
        "WHERE p.PRECEDENTE > '' AND n.rowid = p.rowid");
    int autoriferiti = 0;
    try {
        autoriferiti = db.valore(QStringLiteral("SELECT COUNT(*) FROM (") + autoriferimenti + QLatin1Char(')'), {},
                                 Dialetto::SQLite).toInt();
        if (autoriferiti > 0)
            db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE rowid IN (") + autoriferimenti + QLatin1Char(')'), {},
                      Dialetto::SQLite);
    } catch (const DbError &) {
        // an archive without those indexes (someone dropped them)
        autoriferiti = db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE NOMINATIVO = PRECEDENTE")).toInt();
        if (autoriferiti > 0)
            db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = PRECEDENTE"));
    }
    m_eliminati += autoriferiti;
    mostraContatori();

    transazione.conferma();
    DataAggiornamento = m_cartella.data;
    m_vista.meseRegistrato();
}

} // namespace

int TotaleOperazioni(const CartellaDisponibile &cartella)
{
    const int modem = TabellaModem::contaRighe(cartella.fileModem);
    if (modem == 0)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 non contiene indirizzi e-mail.")
                                      .arg(QFileInfo(cartella.fileModem).fileName()));
    FileAggiornamento file;
    const int record = file.ApriFileAggiornamento(cartella.fileAggiornamento);
    file.ChiudiFileAggiornamento();
    return record + modem;
}

EsitoAggiornamento ApplicaAggiornamento(const QString &cartella, VistaAggiornamento &vista,
                                        const ChiaviAggiornamento &chiavi)
{
    EsitoAggiornamento esito;
    try {
        QString motivo;
        const auto c = EsaminaCartella(cartella, &motivo);
        if (!c)
            throw ErroreAggiornamento(motivo);
        esito.mese = c->mese;
        Importazione imp(*c, vista, chiavi);
        return imp.esegui();
    } catch (const ErroreAggiornamento &e) {
        esito.motivo = e.messaggio();
    } catch (const DbError &e) {
        esito.motivo = QStringLiteral("Errore: %1 %2").arg(e.codice()).arg(e.descrizione());
    } catch (const std::exception &e) {
        esito.motivo = QString::fromLocal8Bit(e.what());
    }
    esito.riuscito = false;
    return esito;
}

EsitoAggiornamento EseguiAggiornamento(const QString &cartella, VistaAggiornamento &vista)
{
    EsitoAggiornamento esito;
    MostraAttesa(true);
    try {
        esito = ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::daImpostazioni());
    } catch (const ErroreAggiornamento &e) {
        esito.motivo = e.messaggio();
    }
    MostraAttesa(false);
    if (!esito.riuscito)
        MsgBox(TestoAggiornamentoFallito + QLatin1Char('\r') + esito.motivo, vbOKOnly);
    return esito;
}

} // namespace vel
