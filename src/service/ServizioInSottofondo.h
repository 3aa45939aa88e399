#pragma once
// The look-up service inside the running program: its own thread, its own read-only connection
// to the archive, so that look-ups never wait for the windows and the windows never wait for them.
#include <QString>
#include <memory>

#include "service/ServerHttp.h"
#include "service/ServizioRicerca.h"

namespace vel {

struct ConfigurazioneServizio {
    QString archivio;
    QString chiave;
    QString indirizzo = QStringLiteral("127.0.0.1");   // an IP address
    quint16 porta = 0;
    Credenziali credenziali;
    LimitiServer limiti;
};

class ServizioInSottofondo {
public:
    ServizioInSottofondo();
    ~ServizioInSottofondo();
    ServizioInSottofondo(const ServizioInSottofondo &) = delete;
    ServizioInSottofondo &operator=(const ServizioInSottofondo &) = delete;

    // Stops a service already running, then serves with this configuration; returns once the
    // service listens or has failed (false with the reason: archive, port in use...).
    bool avvia(const ConfigurazioneServizio &configurazione, QString *errore = nullptr);
    void ferma();
    bool attivo() const;
    // "http://127.0.0.1:8073/" while running, empty otherwise.
    QString indirizzo() const;

private:
    class Filo;
    std::unique_ptr<Filo> m_filo;
};

// The program's one service; it stops by itself when the application quits.
ServizioInSottofondo &ServizioDelProgramma();

// Starts, restarts or stops the program's service as the settings now say, on the open archive.
// Empty when it went as asked; otherwise why the service could not start (it is off).
QString ApplicaServizioDiRicerca();
// Lets the options dialog store, apply and show the service's settings through this service.
void registraServizioNelleOpzioni();

} // namespace vel
