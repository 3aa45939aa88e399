/*
 * Routes every message box through one process-wide handler kept in a function-local static, with
 * the default title kept the same way. MsgBox splits the style into buttons and icon and returns
 * the handler's answer. When no handler is set, it writes the message to stderr and returns the
 * answer of the first button.
 */
#include "platform/Messaggi.h"

#include <QTextStream>
#include <cstdio>

namespace vel {
namespace {
GestoreMessaggi &gestore()
{
    static GestoreMessaggi g;
    return g;
}
QString &titolo()
{
    static QString t = QStringLiteral("VELMORIN");
    return t;
}
} // namespace

int rispostaPredefinita(int pulsanti)
{
    switch (pulsanti) {
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}

int MsgBox(const QString &testo, int stile, const QString &titoloMsg)
{
    Messaggio m;
    m.testo = testo;
    m.titolo = titoloMsg.isEmpty() ? titolo() : titoloMsg;
    // The low four bits are the buttons and the bits 0x70 are the icon, so 4 | 32 gives buttons 4
    // (vbYesNo) and icon 32.
    m.pulsanti = stile & 0x0F;
    m.icona = stile & 0x70;
    if (gestore())
        return gestore()(m);
    QTextStream err(stderr);
    // Carriage returns in the text become blanks on stderr; line feeds are left as they are.
    err << m.titolo << ": " << QString(m.testo).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
    return rispostaPredefinita(m.pulsanti);
}

GestoreMessaggi impostaGestoreMessaggi(GestoreMessaggi g)
{
    // The old handler is moved out before the new one goes in, so a caller can put it back later.
    GestoreMessaggi vecchio = std::move(gestore());
    gestore() = std::move(g);
    return vecchio;
}

void impostaTitoloPredefinito(const QString &t) { titolo() = t; }
QString titoloPredefinito() { return titolo(); }

} // namespace vel
