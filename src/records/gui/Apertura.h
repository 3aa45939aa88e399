#pragma once
// How the searches open the windows of their results, and how a grid prints. Each entry starts
// at its real function; tests replace entries to watch what a search opens.
#include <QString>
#include <functional>
#include <memory>

#include "archive/QueryParametrica.h"
#include "records/SorgenteDati.h"

namespace vel::gui {

struct AperturaFinestre {
    // A new results grid over the query, with a filter and an order of its own; caption
    // " Griglia di selezione per " + descrizione.
    std::function<void(const QueryParametrica &query, const QString &descrizione)> ApriGriglia;
    // A new detail window bound to the data control (it shares the set's position), with the
    // caption and activity ("Visualizza", "Inserisci", "Aggiorna", "Elimina").
    std::function<void(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, const QString &attivita)>
        ApriDettaglio;
    // Prints (destinazione 1) or previews (0) the rows of a window's data control.
    std::function<void(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, int destinazione)>
        StampaReport;
};

// The table in use.
AperturaFinestre &aperturaFinestre();
// The table as the program starts.
AperturaFinestre aperturaPredefinita();

} // namespace vel::gui
