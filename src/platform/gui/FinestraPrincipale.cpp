/*
 * Holds the process-wide main-window pointer and the ending flag behind plain getters and setters,
 * and implements the status panel that reports left clicks with its number.
 */
#include "platform/gui/FinestraPrincipale.h"

#include <QMouseEvent>

namespace vel::gui {
namespace {
// Null until registraPrincipale is called. Every accessor in this file reads this one pointer.
FinestraPrincipale *g_principale = nullptr;
bool g_chiusura = false;
} // namespace

PannelloStato::PannelloStato(int numero, QWidget *genitore)
    : QLabel(genitore), m_numero(numero)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(1);
    setAlignment(Qt::AlignCenter);
    setObjectName(QStringLiteral("Panel%1").arg(numero));
}

void PannelloStato::mousePressEvent(QMouseEvent *e)
{
    // The base handler runs first. Only the left button emits, and it sends the panel's own
    // number.
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit cliccato(m_numero);
}

FinestraPrincipale *principale() { return g_principale; }

void registraPrincipale(FinestraPrincipale *finestra) { g_principale = finestra; }

QWidget *widgetPrincipale() { return g_principale ? g_principale->finestra() : nullptr; }

bool ApplicazioneInChiusura() { return g_chiusura; }

void impostaApplicazioneInChiusura(bool inChiusura) { g_chiusura = inChiusura; }

} // namespace vel::gui
