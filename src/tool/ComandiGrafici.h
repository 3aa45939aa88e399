#pragma once
// The commands that draw (fonts, PDF pages) live in a program of their own,
// velmorin-tool-grafica, beside velmorin-tool: the graphical libraries they need (Qt GUI and some
// thirty libraries under it) would otherwise be loaded and linked at every start of
// velmorin-tool, which then costs more than a search by callsign itself. velmorin-tool hands
// these commands to that program, with the same arguments, before it starts anything of its own.
namespace vel::tool {

struct ComandoGrafico {
    const char *nome;
    const char *uso;
};

inline constexpr const char *UsoEtichette =
    "etichette ARCHIVIO OUT.pdf [--foglio 3x8|2x7] [--prima N] (--cerca CAMPO VALORE | --categoria N)";

inline constexpr const char *UsoEtichetteLog =
    "etichette-adif ARCHIVIO IN.adi OUT.pdf [--foglio 3x8|2x7] [--prima N] [--dal gg/mm/aaaa] [--al gg/mm/aaaa] [--qsl]";

inline constexpr ComandoGrafico ComandiGrafici[] = {
    {"etichette", UsoEtichette},
    {"etichette-adif", UsoEtichetteLog},
};

inline constexpr const char *ProgrammaGrafico = "velmorin-tool-grafica";

} // namespace vel::tool
