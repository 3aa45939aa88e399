#include "mainwindow/Animazione.h"

namespace vel {

int ProssimaPosizioneTitolo(int posizione, int lunghezza)
{
    if (lunghezza <= 0)
        return 0;
    return ((posizione + 1) % lunghezza) + 1;
}

int CampoLogo(int altezzaFinestra, int altezzaLogo, int altezzaBarraStato)
{
    return altezzaFinestra - 2 * altezzaLogo - altezzaBarraStato - 200;
}

int ProssimoTopLogo(int top, int campo)
{
    if (campo == 0)
        return 0;
    return (top + 10) % campo;   // C++ keeps the sign of the dividend, as the slide wants
}

int TopLogoFermo(int altezzaInterna, int altezzaLogo)
{
    return (altezzaInterna - altezzaLogo) / 3;   // truncation toward zero = whole part
}

} // namespace vel
