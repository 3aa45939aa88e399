#include "update/modAggio.h"

#include <QFileInfo>
#include <QSet>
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
QVariantList comeArchiviati(QVariantList valori)
{
    static const char *const colonne[] = {"COGNOME", "NOME", "NOMINATIVO", "TEL", "INDIRIZZO", "CAP",
                                          "CITTA", "PR", "PRECEDENTE", "QRA", "BBS", "EMAIL"};
    for (int i = 0; i < valori.size(); ++i)
        valori[i] = TestoArchiviato(QStringLiteral("VELMORIN"), QString::fromLatin1(colonne[i]), valori.at(i));
    return valori;
}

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

// The non-unique indexes of VELMORIN, dropped for a large import and built again before the
// commit: keeping eleven indexes up to date row by row costs several times more than building them
// once. The definitions are those the archive itself holds; a failed import rolls the drop back too.
class IndiciSospesi {
public:
    explicit IndiciSospesi(Database &db) : m_db(db)
    {
        QStringList nomi;
        {
            Statement st = db.prepara(QStringLiteral("PRAGMA index_list(VELMORIN)"));
            while (st.passo())
                if (st.intero(2) == 0 && st.colonna(3).toString() == QLatin1String("c"))
                    nomi.append(st.colonna(1).toString());
        }
        for (const QString &nome : nomi) {
            const QString sql = db.valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                          {nome}).toString();
            if (sql.isEmpty())
                continue;
            try {
                db.eseguiScript(QStringLiteral("DROP INDEX \"%1\"").arg(QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\""))));
                m_definizioni.append(sql);
            } catch (const DbError &) {
                // An index that cannot go now (a statement still reads through it) is kept up to
                // date row by row instead.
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
    // Rebuilding the indexes pays when the update touches a good part of the callbook (about a
    // quarter, as measured); a small update keeps them.
    std::optional<IndiciSospesi> indici;
    const qint64 righeArchivio = db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toLongLong();
    if (qint64(m_totale) * 4 >= righeArchivio)
        indici.emplace(db);

    m_vista.inizioProgresso(m_totale);
    mostraContatori();
    if (elenca)
        m_vista.preparaGriglia();

    // Records: replace or insert each station, remove the superseded callsign. The look-ups
    // see the archive as it is, rows of this same import included.
    Comando elimina(db, QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = ?"));
    Comando inserisci(db, QStringLiteral("INSERT INTO VELMORIN (COGNOME, NOME, NOMINATIVO, TEL, INDIRIZZO, CAP, CITTA, PR, "
                                         "PRECEDENTE, QRA, BBS, EMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    RecordAggiornamento r;
    while (m_file.leggi(r)) {
        passo();
        if (r.eliminato)
            continue;
        const QString email = CercaEmail(r.nominativo);
        if (elenca)
            m_vista.aggiungiRiga({QString::number(r.numero), r.cognome, r.nome, r.nominativo, r.tel, r.indirizzo,
                                  r.cap, r.citta, r.pr, r.precedente, r.qra, r.bbs, email});

        const QString chiave = TabellaModem::chiave(r.nominativo);
        if (elimina.esegui({r.nominativo}) == 0)
            ++m_inseriti;
        else if (!m_scritti.contains(chiave))
            ++m_aggiornati;
        m_scritti.insert(chiave);
        inserisci.esegui(comeArchiviati({nonNullo(r.cognome), nonNullo(r.nome), r.nominativo, nonNullo(r.tel),
                                          nonNullo(r.indirizzo), nonNullo(r.cap), nonNullo(r.citta), nonNullo(r.pr),
                                          nonNullo(r.precedente), nonNullo(r.qra), nonNullo(r.bbs), nonNullo(email)}));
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

    // E-mail addresses: all cleared, then refreshed from modem.dbf by the rule of the listing
    // (the first row of a callsign). The refresh leaves the updated counter alone: it counts
    // stations replaced by the update file only.
    db.esegui(QStringLiteral("UPDATE VELMORIN SET EMAIL = ''"));
    Comando email(db, QStringLiteral("UPDATE VELMORIN SET EMAIL = ? WHERE NOMINATIVO = ?"));
    for (int i = 0; i < m_modem.righe(); ++i) {
        const QStringList &riga = m_modem.riga(i);
        passo();
        if (m_modem.primaDelNominativo(i))
            email.esegui({TestoArchiviato(QStringLiteral("VELMORIN"), QStringLiteral("EMAIL"),
                                          nonNullo(riga.at(TabellaModem::PosEmail))),
                          riga.at(TabellaModem::PosNominativo)});
    }

    // The month of the update.
    db.esegui(QStringLiteral("DELETE FROM Parametri WHERE UPPER(TRIM(NomeParam)) = 'DATAAGG'"));
    db.esegui(QStringLiteral("INSERT INTO Parametri (NomeParam, ValoreParam) VALUES ('DATAAGG', ?)"), {m_cartella.mese});

    // Stations named as their own previous callsign.
    const int autoriferiti = db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE NOMINATIVO = PRECEDENTE")).toInt();
    if (autoriferiti > 0)
        db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = PRECEDENTE"));
    m_eliminati += autoriferiti;
    mostraContatori();

    if (indici)
        indici->ricrea();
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
