#pragma once
// Texts of the about window.
#include <QDate>
#include <QString>

namespace vel {

// "Versione 1.0.0": major, minor and revision of the build.
QString VersioneInformazioni();
// "Archivio Aggiornato al : GEN - 2004" for an update in January 2004; empty without a date.
QString RigaAggiornamento(const QDate &dataAggiornamento);

// The design texts.
QString TestoArchivioProvvisorio();   // "ARCHIVIO PROVVISORIO"
QString TestoAvviso();                // the privacy notice, in capitals
QString TestoSocieta();               // the maker line
QString TestoDescrizione();           // what the program is

} // namespace vel
