/*
 * Catches any engine error or standard exception that escapes an event handler in notify and shows
 * it as a critical message box, so the event loop keeps running.
 */
#include "platform/gui/Applicazione.h"

#include <exception>

#include "platform/Messaggi.h"
#include "platform/Errore.h"

namespace vel::gui {

Applicazione::Applicazione(int &argc, char **argv) : QApplication(argc, argv) {}

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    // This flag is shared by every call. It is true while an error box is open, so an error raised
    // inside that box's own event loop is logged instead of opening a second box.
    static bool segnalando = false;
    auto segnala = [](const QString &testo) {
        if (segnalando) {
            // an error while the previous one is on screen (a repaint, say) is only logged
            qWarning("%s", qPrintable(testo));
            return;
        }
        segnalando = true;
        MsgBox(testo, vbCritical);
        segnalando = false;
    };
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const ErroreMotore &e) {
        segnala(QStringLiteral("Errore: %1 %2").arg(e.codice()).arg(e.descrizione()));
    } catch (const std::exception &e) {
        segnala(QStringLiteral("Errore: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // After an error, the event is reported as not handled.
    return false;
}

} // namespace vel::gui
