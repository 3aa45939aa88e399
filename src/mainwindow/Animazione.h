#pragma once
// Arithmetic of the main window's title animation and logo slide (all in twips).

namespace vel {

// Next number of title characters shown: ((posizione + 1) mod lunghezza) + 1.
// From 0 a title of 20 characters shows 2, 4, ... 20, 2, ...; one of 21 shows 2, 4, ... 20,
// then 1, 3, ... 21, then 2. An empty title stays empty (0).
int ProssimaPosizioneTitolo(int posizione, int lunghezza);

// Span of the logo slide: main window height - 2 x logo height - status bar height - 200.
int CampoLogo(int altezzaFinestra, int altezzaLogo, int altezzaBarraStato);

// New top of the logo: (top + 10) mod campo, the remainder with the sign of the dividend (a
// negative span acts as its absolute value). A span of zero (a window just too low for the
// logo) parks the logo at the top instead of dividing by zero.
int ProssimoTopLogo(int top, int campo);

// Top of the parked logo when the movement stops: whole part of (inner height - logo) / 3.
int TopLogoFermo(int altezzaInterna, int altezzaLogo);

} // namespace vel
