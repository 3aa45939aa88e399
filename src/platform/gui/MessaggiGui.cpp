/*
 * Installs a handler that turns each Messaggio into a modal QMessageBox owned by the active
 * window. The icon follows icona, and the Italian-labelled buttons follow pulsanti. Each button is
 * tied to the answer code that the handler returns.
 */
#include "platform/gui/MessaggiGui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Messaggi.h"

namespace vel::gui {

namespace {
int mostra(const Messaggio &m)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m.titolo);
    // Carriage returns become newlines, so text that uses \r still breaks lines in the box.
    box.setText(QString(m.testo).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (m.icona) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }
    struct Tasto {
        const char *testo;
        int risposta;
        QMessageBox::ButtonRole ruolo;
    };
    // The buttons in display order. The first becomes the default, and for the three layouts
    // ending in Annulla the last is also the escape button.
    std::vector<Tasto> tasti;
    switch (m.pulsanti) {
    case vbOKCancel: tasti = {{"OK", vbOK, QMessageBox::AcceptRole}, {"Annulla", vbCancel, QMessageBox::RejectRole}}; break;
    case vbAbortRetryIgnore:
        tasti = {{"Interrompi", vbAbort, QMessageBox::RejectRole}, {"Riprova", vbRetry, QMessageBox::AcceptRole},
                 {"Ignora", vbIgnore, QMessageBox::ActionRole}};
        break;
    case vbYesNoCancel:
        tasti = {{"Sì", vbYes, QMessageBox::YesRole}, {"No", vbNo, QMessageBox::NoRole},
                 {"Annulla", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNo: tasti = {{"Sì", vbYes, QMessageBox::YesRole}, {"No", vbNo, QMessageBox::NoRole}}; break;
    case vbRetryCancel:
        tasti = {{"Riprova", vbRetry, QMessageBox::AcceptRole}, {"Annulla", vbCancel, QMessageBox::RejectRole}};
        break;
    // Any other value of pulsanti gets a single OK button.
    default: tasti = {{"OK", vbOK, QMessageBox::AcceptRole}};
    }
    std::vector<std::pair<QAbstractButton *, int>> mappa;
    for (const auto &t : tasti)
        mappa.emplace_back(box.addButton(QString::fromUtf8(t.testo), t.ruolo), t.risposta);
    // addButton with a text creates a QPushButton, so this cast holds. mappa is never empty,
    // because every case adds at least one button.
    box.setDefaultButton(static_cast<QPushButton *>(mappa.front().first));
    if (m.pulsanti == vbOKCancel || m.pulsanti == vbYesNoCancel || m.pulsanti == vbRetryCancel)
        box.setEscapeButton(mappa.back().first);
    box.exec();
    // The answer is found by matching the clicked button. If nothing matches, the box was closed
    // some other way.
    for (const auto &[b, r] : mappa)
        if (box.clickedButton() == b)
            return r;
    // closed from the title bar: the cancel answer when there is one
    return (m.pulsanti == vbOKCancel || m.pulsanti == vbYesNoCancel || m.pulsanti == vbRetryCancel) ? vbCancel
                                                                                                    : mappa.front().second;
}
} // namespace

void installaMessaggiGui() { impostaGestoreMessaggi(mostra); }

} // namespace vel::gui
