// The look-up service from the command line: other radio programs (fldigi, loggers, scripts) ask
// the callbook for a callsign over HTTP, in the HamQTH XML form, as a web page or as JSON, until
// the service is stopped (Ctrl+C, SIGTERM). Also the call file of WSJT-X and JTDX.
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "archive/Database.h"
#include "platform/FileUscita.h"
#include "platform/Impostazioni.h"
#include "service/ArchivioServizio.h"
#include "service/AttivazioneSocket.h"
#include "service/Call3.h"
#include "appearance/ImpostazioniServizio.h"
#include "service/ServerHttp.h"
#include "service/ServizioRicerca.h"
#include "tool/Comandi.h"

namespace vel::tool {
namespace {

// The address and port options only matter when no socket comes from the service manager.
const char *const UsoServizio = "servizio ARCHIVIO [--porta N] [--indirizzo IP]";
const char *const UsoCall3 = "esporta-call3 ARCHIVIO OUT";

int usoServizio(Contesto &ctx, const QString &motivo = QString()) { return Uso(ctx, UsoServizio, motivo); }

// SIGINT and SIGTERM end the event loop through a pipe: a signal handler may only write().
int g_tuboSegnali[2] = {-1, -1};

// The byte's value is never read. Because the pipe is non-blocking, a full pipe makes write fail
// instead of blocking the handler, and the result is ignored.
void suSegnale(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_tuboSegnali[1], &c, 1);
}

bool preparaSegnali()
{
    // O_NONBLOCK lets the drain loop stop on an empty pipe instead of waiting. O_CLOEXEC keeps
    // both ends out of programs started by exec.
    if (::pipe2(g_tuboSegnali, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction sa {};
    sa.sa_handler = suSegnale;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    // a client that goes away while it is answered must not end the service
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

int servizio(Contesto &ctx)
{
    const QStringList &a = ctx.argomenti;
    if (a.isEmpty())
        return usoServizio(ctx);
    // Without --indirizzo the service is bound to loopback only; "localhost" is mapped to the same
    // address.
    QString indirizzo = QStringLiteral("127.0.0.1");
    quint16 porta = PortaServizioPredefinita;
    bool indirizzoDato = false, portaData = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString &opzione = a.at(i);
        if (opzione == QLatin1String("--porta") && i + 1 < a.size()) {
            bool ok = false;
            const int n = a.at(++i).toInt(&ok);
            // 0 is accepted and asks for a free port; 65536 or text is refused.
            if (!ok || n < 0 || n > 65535)
                return usoServizio(ctx, QStringLiteral("Porta non valida (1-65535, 0 una porta libera): ") + a.at(i));
            porta = static_cast<quint16>(n);
            portaData = true;
        } else if (opzione == QLatin1String("--indirizzo") && i + 1 < a.size()) {
            indirizzo = a.at(++i) == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : a.at(i);
            indirizzoDato = true;
        } else {
            return usoServizio(ctx, QStringLiteral("Argomento inatteso: ") + opzione);
        }
    }
    const QString archivio = a.at(0);
    // The archive must already exist as a regular file; nothing is created here.
    if (!QFileInfo(archivio).isFile()) {
        ctx.err << "L'archivio " << archivio << " non esiste." << Qt::endl;
        return 1;
    }
    QString errore;
    // A descriptor of 0 or more means the service manager handed over a socket; otherwise the
    // server binds on its own. A non-empty errore is a failure regardless of the value returned.
    const int attivato = SocketAttivato(&errore);
    if (!errore.isEmpty()) {
        ctx.err << errore << Qt::endl;
        return 1;
    }
    // The pipe and handlers are ready before the archive is opened and before listening, so an
    // early Ctrl+C already ends the loop.
    if (!preparaSegnali()) {
        ctx.err << "Non posso preparare la gestione dei segnali." << Qt::endl;
        return 1;
    }
    ArchivioInLettura fonte;
    try {
        // Opened read-only with the archive password from the settings; an engine error prints its
        // code and description and ends with status 1.
        fonte.apri(archivio, impostazioni::passwordArchivio());
    } catch (const DbError &e) {
        ctx.err << "Errore: " << e.codice() << ' ' << e.descrizione() << Qt::endl;
        return 1;
    }
    const ImpostazioniServizio impostazioni = LeggiImpostazioniServizio();
    ServizioRicerca servizio(fonte, Credenziali{impostazioni.utente, impostazioni.password});
    ServerHttp server(servizio);
    // A received socket wins over the options, which only trigger a notice.
    if (attivato >= 0) {
        if (indirizzoDato || portaData)
            ctx.err << "Socket ricevuto dal gestore dei servizi: --porta e --indirizzo non contano." << Qt::endl;
        if (!server.adotta(attivato, &errore)) {
            ctx.err << "Non posso usare il socket ricevuto: " << errore << Qt::endl;
            return 1;
        }
    } else if (!server.ascolta(indirizzo, porta, &errore)) {
        ctx.err << "Non posso ascoltare su " << indirizzo << ':' << porta << ": " << errore << Qt::endl;
        return 1;
    }
    // Any bind that is not loopback-only gets the exposure warning, including an adopted socket.
    if (!server.soloQuestaMacchina())
        ctx.err << "Attenzione: il servizio ascolta su " << server.indirizzo()
                << ", non solo su questa macchina: nomi, indirizzi e telefoni del callbook diventano visibili "
                   "a chiunque raggiunga questa rete."
                << Qt::endl;
    const QString url = server.url();
    // The example paths are appended directly to url.
    ctx.out << "Servizio di ricerca attivo su " << url << (attivato >= 0 ? " (socket ricevuto dal gestore dei servizi)" : "")
            << Qt::endl
            << "  HamQTH (fldigi): " << url << "xml.php" << Qt::endl
            << "  pagina:          " << url << "NOMINATIVO" << Qt::endl
            << "  JSON:            " << url << "api/NOMINATIVO" << Qt::endl
            << "Archivio " << archivio << " in sola lettura; Ctrl+C per fermare." << Qt::endl;
    // Flushed so a script reading stdout sees the address before exec blocks.
    ctx.out.flush();

    QSocketNotifier segnali(g_tuboSegnali[0], QSocketNotifier::Read);
    // All pending bytes are drained, since two quick Ctrl+C make two bytes, and then the loop is
    // told to quit.
    QObject::connect(&segnali, &QSocketNotifier::activated, [] {
        char c[16];
        while (::read(g_tuboSegnali[0], c, sizeof c) > 0) {
        }
        QCoreApplication::quit();
    });
    // Requests are served inside this loop until a signal arrives; the count printed afterwards
    // covers the whole run.
    QCoreApplication::exec();
    ctx.out << "Servizio fermato: " << server.richiesteServite() << " richieste servite." << Qt::endl;
    return 0;
}

int esportaCall3(Contesto &ctx)
{
    if (ctx.argomenti.size() != 2)
        return Uso(ctx, UsoCall3);
    const QString archivio = ctx.argomenti.at(0);
    const QString uscita = ctx.argomenti.at(1);
    // A refused output path is printed without the usage line and ends with status 1.
    if (const QString motivo = ControllaUscita(uscita, {archivio}); !motivo.isEmpty()) {
        ctx.err << motivo << Qt::endl;
        return 1;
    }
    return ConArchivio(ctx, archivio, [&](Database &db) {
        EsitoCall3 esito;
        QString errore;
        // esito is filled by the export; its two counts are printed only on success.
        if (!EsportaCall3(db, uscita, esito, &errore)) {
            ctx.err << "Non posso scrivere " << uscita << ": " << errore << Qt::endl;
            return 1;
        }
        ctx.out << "Nominativi scritti: " << esito.scritte << Qt::endl;
        ctx.out << "Senza locator valido: " << esito.senzaLocator << Qt::endl;
        return 0;
    });
}

// Neither command is marked as graphical, so both run under a plain QCoreApplication.
const RegistraComando registraServizio("servizio", UsoServizio, servizio);
const RegistraComando registraCall3("esporta-call3", UsoCall3, esportaCall3);

} // namespace
} // namespace vel::tool
