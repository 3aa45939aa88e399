/*
 * Reads and writes the service settings through a settings object opened for each call. Reading
 * checks the values and falls back to defaults for any that are missing.
 */
#include "appearance/ImpostazioniServizio.h"

#include "platform/Impostazioni.h"

namespace vel {

ImpostazioniServizio LeggiImpostazioniServizio()
{
    const auto s = impostazioni::apri();
    ImpostazioniServizio i;
    i.attivo = s->value(QStringLiteral("Servizio/Attivo"), false).toBool();
    bool ok = false;
    const int porta = s->value(QStringLiteral("Servizio/Porta"), PortaServizioPredefinita).toInt(&ok);
    // A port that is not a number, or is outside 1..65535 (such as 0 or 70000), falls back to
    // 8073.
    i.porta = ok && porta >= 1 && porta <= 65535 ? static_cast<quint16>(porta) : PortaServizioPredefinita;
    i.utente = s->value(QStringLiteral("Servizio/Utente")).toString();
    i.password = s->value(QStringLiteral("Servizio/Password")).toString();
    return i;
}

void SalvaImpostazioniServizio(const ImpostazioniServizio &i)
{
    const auto s = impostazioni::apri();
    s->setValue(QStringLiteral("Servizio/Attivo"), i.attivo);
    s->setValue(QStringLiteral("Servizio/Porta"), static_cast<int>(i.porta));
    s->setValue(QStringLiteral("Servizio/Utente"), i.utente);
    s->setValue(QStringLiteral("Servizio/Password"), i.password);
    // Flushes the four keys to the store at once, instead of when the settings object is
    // destroyed.
    s->sync();
}

} // namespace vel
