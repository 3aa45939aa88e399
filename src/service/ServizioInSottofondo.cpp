/*
 * Runs the look-up service on a thread of its own and lets the program start, restart and stop it
 * from its settings. avvia starts a Filo, whose run opens its own connection to the archive,
 * builds the search service and the HTTP server on its stack, and reports through a promise
 * whether it listens before entering the thread's event loop; avvia blocks on that result. ferma
 * ends the loop with quit and waits, so the server and archive are destroyed on the thread that
 * made them. ApplicaServizioDiRicerca turns the stored settings into a configuration and keeps the
 * last failure for the options dialog's status text.
 */
#include "service/ServizioInSottofondo.h"

#include <QCoreApplication>
#include <QThread>
#include <future>

#include "appearance/ImpostazioniServizio.h"
#include "appearance/Opzioni.h"
#include "platform/Impostazioni.h"
#include "service/ArchivioServizio.h"
#include "startup/Modulo1.h"
#include "service/ServerHttp.h"

namespace vel {

class ServizioInSottofondo::Filo : public QThread {
public:
    explicit Filo(ConfigurazioneServizio c) : m_configurazione(std::move(c)) {}

    // Blocks until the service listens or has failed; empty when it listens.
    QString esito() { return m_esito.get_future().get(); }
    QString url() const { return m_url; }

protected:
    // Archive, service and server live on this function's stack, so they are destroyed in this
    // thread when exec returns after ferma's quit.
    void run() override
    {
        try {
            ArchivioInLettura archivio;
            archivio.apri(m_configurazione.archivio, m_configurazione.chiave);
            ServizioRicerca servizio(archivio, m_configurazione.credenziali);
            ServerHttp server(servizio, m_configurazione.limiti);
            QString errore;
            if (!server.ascolta(m_configurazione.indirizzo, m_configurazione.porta, &errore)) {
                m_esito.set_value(QStringLiteral("Non posso ascoltare su %1:%2: %3")
                                      .arg(m_configurazione.indirizzo)
                                      .arg(m_configurazione.porta)
                                      .arg(errore));
                return;
            }
            // Set before the promise is fulfilled, so the thread waiting in esito reads a complete
            // url once get returns.
            m_url = server.url();
            m_esito.set_value(QString());
            // Runs until quit is called from ferma; the server answers only through this loop.
            exec();
        } catch (const DbError &e) {
            m_esito.set_value(QStringLiteral("Non posso aprire l'archivio: ") + e.descrizione());
        }
    }

private:
    ConfigurazioneServizio m_configurazione;
    std::promise<QString> m_esito;
    QString m_url;
};

ServizioInSottofondo::ServizioInSottofondo() = default;

ServizioInSottofondo::~ServizioInSottofondo() { ferma(); }

bool ServizioInSottofondo::avvia(const ConfigurazioneServizio &configurazione, QString *errore)
{
    // The old thread is stopped first, so its server has let go of its port before the new one
    // tries to listen on it.
    ferma();
    auto filo = std::make_unique<Filo>(configurazione);
    filo->start();
    const QString esito = filo->esito();
    if (!esito.isEmpty()) {
        // run has already returned on this path; waiting lets the thread finish before the
        // unique_ptr destroys it, since a QThread destroyed while still running ends the program.
        filo->wait();
        if (errore)
            *errore = esito;
        return false;
    }
    // Kept only on success, so after a failure attivo is false and indirizzo is empty.
    m_filo = std::move(filo);
    return true;
}

void ServizioInSottofondo::ferma()
{
    if (!m_filo)
        return;
    // quit makes the exec in run return; wait then blocks until the server and archive have been
    // torn down.
    m_filo->quit();
    m_filo->wait();
    m_filo.reset();
}

bool ServizioInSottofondo::attivo() const { return m_filo && m_filo->isRunning(); }

QString ServizioInSottofondo::indirizzo() const
{
    return attivo() ? m_filo->url() : QString();
}

ServizioInSottofondo &ServizioDelProgramma()
{
    // Hooked to aboutToQuit only once, on the first call made while an application object exists;
    // until then only the static destructor stops the thread.
    static ServizioInSottofondo servizio;
    static bool agganciato = false;
    if (!agganciato && QCoreApplication::instance()) {
        agganciato = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { servizio.ferma(); });
    }
    return servizio;
}

} // namespace vel

// ---- the program's service as the options say -----------------------------------------------

namespace vel {


// Why the program's service did not start the last time it was asked to (empty: it started, or
// was not asked): the options show it, also when the start at opening failed with no one to tell.
static QString &ultimoErrore()
{
    static QString errore;
    return errore;
}

QString ApplicaServizioDiRicerca()
{
    const ImpostazioniServizio i = LeggiImpostazioniServizio();
    ServizioInSottofondo &servizio = ServizioDelProgramma();
    // Cleared on every call, so a failure from an earlier attempt is not shown after a stop or a
    // good start.
    ultimoErrore().clear();
    // A disabled setting or a closed archive is not a failure: the service is stopped and the
    // result is empty.
    if (!i.attivo || !dbArchivio().aperto()) {
        servizio.ferma();
        return QString();
    }
    ConfigurazioneServizio c;
    c.archivio = dbArchivio().percorso();
    c.chiave = impostazioni::passwordArchivio();
    c.porta = i.porta;
    c.credenziali = Credenziali{i.utente, i.password};
    QString errore;
    if (!servizio.avvia(c, &errore))
        ultimoErrore() = errore;
    return ultimoErrore();
}

static QString salvaEApplica(const ImpostazioniServizio &nuove)
{
    const ImpostazioniServizio prima = LeggiImpostazioniServizio();
    SalvaImpostazioniServizio(nuove);
    // Restarts only when something changed: same settings with the service already running as they
    // ask leave it alone, which also keeps the HamQTH sessions of the running ServizioRicerca.
    if (nuove == prima && ServizioDelProgramma().attivo() == nuove.attivo)
        return QString();
    return ApplicaServizioDiRicerca();
}

static QString stato()
{
    const QString indirizzo = ServizioDelProgramma().indirizzo();
    if (indirizzo.isEmpty())
        return ultimoErrore().isEmpty() ? QStringLiteral("Spento.") : QStringLiteral("Spento: ") + ultimoErrore();
    return QStringLiteral("Attivo su %1\nHamQTH (fldigi): %1xml.php").arg(indirizzo);
}

void registraServizioNelleOpzioni()
{
    registraAzioniServizio(AzioniServizio{salvaEApplica, stato});
}

} // namespace vel
