#pragma once
// The look-up service's settings in the program's settings store, section "Servizio": whether the
// program serves while it is open, its port, and the user and password of the HamQTH login.
#include <QString>

namespace vel {

inline constexpr quint16 PortaServizioPredefinita = 8073;

struct ImpostazioniServizio {
    bool attivo = false;                        // "Servizio/Attivo": the program serves while open
    quint16 porta = PortaServizioPredefinita;   // "Servizio/Porta"
    QString utente;                             // "Servizio/Utente"
    QString password;                           // "Servizio/Password": empty, any login is accepted
    bool operator==(const ImpostazioniServizio &) const = default;
};

ImpostazioniServizio LeggiImpostazioniServizio();
void SalvaImpostazioniServizio(const ImpostazioniServizio &i);

} // namespace vel
