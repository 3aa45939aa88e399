#pragma once
// How a window opens the windows of another subsystem: the searches their results, the locator
// calculator a new record, a grid its printing. The table lives below every subsystem and is
// filled when the program starts (aperturaPredefinita() of the records' windows); tests replace
// entries to watch what a window opens.
#include <QString>
#include <functional>
#include <memory>

#include "archive/QueryParametrica.h"
#include "archive/SorgenteDati.h"

class QObject;

namespace vel {
class Recordset;
}

namespace vel::gui {

struct AperturaFinestre {
    // A new results grid over the query, with a filter and an order of its own; caption
    // " Griglia di selezione per " + descrizione.
    std::function<void(const QueryParametrica &query, const QString &descrizione)> ApriGriglia;
    // A new detail window bound to the data control (it shares the set's position), with the
    // caption and activity ("Visualizza", "Inserisci", "Aggiorna", "Elimina").
    std::function<void(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, const QString &attivita)>
        ApriDettaglio;
    // A detail window on a new record of a set of its own opened from rs, with the callsign when
    // one is given; alTermine(salvato) runs once when the window is finished. Returns the window
    // (null when none opened).
    std::function<QObject *(const Recordset &rs, const QString &didascalia, const QString &attivita,
                            const QString &nominativo, std::function<void(bool salvato)> alTermine)>
        ApriDettaglioNuovo;
    // Prints (destinazione 1) or previews (0) the rows of a window's data control.
    std::function<void(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, int destinazione)>
        StampaReport;
};

// The table in use (empty entries until the program or a test fills it).
AperturaFinestre &aperturaFinestre();

} // namespace vel::gui
