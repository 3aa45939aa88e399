#pragma once
// The single way every part of the program shows a message box.
// The windows install a handler that shows a real QMessageBox; tests install one that
// records the message and answers it; without a handler the message goes to stderr.
#include <QString>
#include <functional>

namespace vel {

// Button sets, icons and answers keep the classic message-box numbers so that a
// style is "buttons | icon", exactly as the callers think of them.
using Pulsanti = int;
inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
                     vbRetryCancel = 5;
using Icona = int;
inline constexpr int NessunaIcona = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
using Risposta = int;
inline constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

struct Messaggio {
    QString testo;
    QString titolo;
    int pulsanti = vbOKOnly;  // one of Pulsanti
    int icona = NessunaIcona; // one of Icona
};

using GestoreMessaggi = std::function<int(const Messaggio &)>;

// stile = pulsanti | icona. An empty title means the program's default title.
int MsgBox(const QString &testo, int stile = vbOKOnly, const QString &titolo = QString());

// Installs the handler; returns the previous one (may be empty).
GestoreMessaggi impostaGestoreMessaggi(GestoreMessaggi gestore);

// Title used when a caller passes none (the application title once known).
void impostaTitoloPredefinito(const QString &titolo);
QString titoloPredefinito();

// The answer a message gets when nobody can answer (first button).
int rispostaPredefinita(int pulsanti);

} // namespace vel
