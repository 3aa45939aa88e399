#pragma once
// Callsigns as operators write them: the home callsign with an optional prefix or suffix
// ("IK3HQD/P", "9A/IK3HQD", "II0ABC/MM"), and the DXCC entity of the callbook's stations.
#include <QString>

namespace vel {

// Longest callsign accepted anywhere a station is named (portable and special forms included).
constexpr int LunghezzaMassimaNominativo = 13;

// The callsign in capitals without surrounding blanks: "ik3hqd/p " -> "IK3HQD/P".
QString NormalizzaNominativo(const QString &testo);

// True for a callsign as written on the air: letters A-Z, digits and '/', at most 13
// characters, no empty part between the slashes, and one part (the home callsign) holding both
// a letter and a digit. Takes the normalized form (see NormalizzaNominativo).
bool NominativoValido(const QString &nominativo);

// The home callsign inside a portable or special form: the longest part holding a letter and a
// digit ("IK3HQD/P" -> "IK3HQD", "9A/IK3HQD" -> "IK3HQD", "I/DL1ABC" -> "DL1ABC"); the text
// itself when it has no '/'; empty when no part qualifies. Takes the normalized form.
QString NominativoBase(const QString &nominativo);

// The DXCC entity of a callsign of the callbook's area (Italy, Sardinia, San Marino), read from
// its prefix. dxcc 0 (everything else empty) for any other callsign.
struct EntitaDxcc {
    int dxcc = 0;         // 248 Italy, 225 Sardinia, 278 San Marino
    QString nome;         // ADIF entity name: "ITALY", "SARDINIA", "SAN MARINO"
    QString paese;        // country of the postal address: "Italy" or "San Marino"
    QString continente;   // "EU"
    int zonaCq = 0;
    int zonaItu = 0;
};
EntitaDxcc EntitaDelNominativo(const QString &nominativo);

} // namespace vel
