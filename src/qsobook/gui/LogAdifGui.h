#pragma once
// A logger's ADIF log from the services menu: completed from the callbook (file choice, a
// progress bar, a closing summary) and the address or QSL labels of its stations (the labels
// dialog with the log's options).
#include <QString>
#include <functional>

namespace vel::gui {

// The log to read, chosen with the open dialog (tests answer it); empty: cancelled.
inline std::function<QString(const QString &titolo, const QString &filtro)> sceltaLogAdif;

// "Completa log ADIF...": log, where to write it, whether present fields are replaced; then the
// work with a progress bar that can stop it, and the summary.
void CompletaLogAdif();
// "Etichette da log ADIF...": the labels of the stations of a log found in the callbook.
void EtichetteLogAdif();

} // namespace vel::gui
