/*
 * Runs the main window's searches and routes their result. CercaPer turns a row index into a call
 * to Selezione: a field row may bring a pick list, read now or later, and a category row brings a
 * fixed condition. Selezione asks for the value through ChiediInput when NumChar is above zero,
 * then builds the query with CostruisciSelezione. ApriRicerca opens that query into the shared
 * rsSelezione. It then shows a message, a detail window or a grid, depending on how many rows came
 * back.
 */
#include "search/gui/Selezione.h"

#include "archive/Recordset.h"
#include "platform/Messaggi.h"
#include "startup/gui/Apertura.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

void segnalaErrore(const ErroreMotore &e)
{
    MostraAttesa(false);
    MsgBox(QStringLiteral("Errore: %1 %2").arg(e.codice()).arg(e.descrizione()), vbCritical);
}

} // namespace

void CercaPer(int indice)
{
    // Field rows are checked first, by position in RigheCampi; category indexes are only tried
    // when the index falls outside that range.
    if (indice >= 0 && indice < RigheCampi().size()) {
        const RigaCampo &riga = RigheCampi().at(indice);
        std::optional<Matrice> lista;
        std::function<std::optional<Matrice>()> carica;
        if (!riga.queryLista.isEmpty()) {
            MostraAttesa(true);
            try {
                // A list not marked as on demand is read at once; an on-demand list becomes a
                // loader only when ListaHaRighe finds rows, so with no rows the dialog gets
                // neither and shows no check box.
                if (!riga.listaAlBisogno) {
                    lista = MatriceLista(dbArchivio(), riga.queryLista);
                } else if (ListaHaRighe(dbArchivio(), riga.queryLista)) {
                    // read when the user ticks the dialog's box, under its "Caricamento dati" panel
                    carica = [query = riga.queryLista]() -> std::optional<Matrice> {
                        // The loader runs later, inside the dialog, so it reports its own engine
                        // errors and answers nullopt, which makes the dialog drop the check box.
                        try {
                            return MatriceLista(dbArchivio(), query);
                        } catch (const DbError &e) {
                            segnalaErrore(e);
                            return std::nullopt;
                        }
                    };
                }
            } catch (const DbError &e) {
                segnalaErrore(e);
                // segnalaErrore has already hidden the wait indicator, so the question is simply
                // not asked.
                return;
            }
            MostraAttesa(false);
        }
        Selezione(riga.titolo, riga.messaggio(), riga.maxChar, QString(), riga.colonna, riga.etichetta, lista, carica);
    } else if (indice >= PrimaCategoria && indice <= UltimaCategoria) {
        const RigaCategoria &riga = RigheCategorie().at(indice - PrimaCategoria);
        Selezione(QString(), QString(), 0, riga.condizione, QString(), riga.etichetta, std::nullopt);
    }
}

void Selezione(const QString &Testata, const QString &Messaggio, int NumChar, const QString &SQLcond,
               const QString &FieldCond, const QString &Oggetto, const std::optional<Matrice> &MyMatrice,
               const std::function<std::optional<Matrice>()> &CaricaMatrice)
{
    std::optional<QString> risposta;
    // Category searches pass NumChar 0, skip the dialog and reach CostruisciSelezione with no
    // answer.
    if (NumChar > 0) {
        Domanda d;
        d.titolo = Testata;
        d.messaggio = Messaggio;
        d.maxChar = NumChar;
        d.valori = MyMatrice;
        if (!MyMatrice)
            d.caricaValori = CaricaMatrice;
        const QString r = ChiediInput(d);
        // A cancelled question ends the search without touching the archive.
        if (r == AnnullaRichiesta)
            return;
        // An empty answer is passed on as nullopt rather than as an empty string.
        if (!r.isEmpty())
            risposta = r;
    }
    ApriRicerca(CostruisciSelezione(SQLcond, FieldCond, Oggetto, risposta));
}

std::optional<Instradamento> ApriRicerca(const Ricerca &ricerca, const std::function<void()> &trovata)
{
    MostraAttesa(true);
    EsitoSelezione esito;
    try {
        esito = ApriSelezione(dbArchivio(), ricerca.query);
    } catch (const DbError &e) {
        segnalaErrore(e);
        return std::nullopt;
    }
    // The recordset is kept in rsSelezione so the detail window opened below can read from it.
    rsSelezione = esito.rs;
    if (esito.conteggio == 0) {
        MostraAttesa(false);
        MsgBox(MessaggioNonInArchivio(ricerca.descrizione), vbInformation);
        return Instradamento::NonTrovato;
    }
    // Runs only when there are rows and before any window opens; on no rows or an engine error it
    // is never called.
    if (trovata)
        trovata();
    AperturaFinestre &apertura = aperturaFinestre();
    // With exactly one row the detail window reads the recordset already open; with more, it is
    // closed and only the query text goes to the grid.
    if (esito.conteggio == 1) {
        apertura.ApriDettaglio(std::make_shared<SorgenteDati>(rsSelezione), QStringLiteral("Maschera di dettaglio"),
                               AttivitaDettaglio);
        MostraAttesa(false);
        return Instradamento::Dettaglio;
    }
    // The grid opens the query again with its own filter and order.
    rsSelezione->close();
    apertura.ApriGriglia(ricerca.query, ricerca.descrizione);
    MostraAttesa(false);
    return Instradamento::Griglia;
}

} // namespace vel::gui
