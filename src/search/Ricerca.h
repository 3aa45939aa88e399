#pragma once
// Search of the callbook: the eleven field searches and twelve category lists of the main
// window, the lists offered by the question dialog, and the advanced search on up to seven
// fields. Each search becomes a query with its bound values (never a value spliced into the
// SQL text) and a description; the windows and velmorin-tool open it the same way.
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "archive/QueryParametrica.h"

namespace vel {

class Database;
class Recordset;
class Statement;

// A recordset as a value matrix indexed [column][row] from 0.
using Matrice = QVector<QVector<QVariant>>;

// The twelve columns of the callbook, in the order every search selects them.
inline const QString QueryBaseCallbook = QStringLiteral(
    "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, "
    "VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, "
    "VELMORIN.EMAIL From VELMORIN");

inline const QString NonInArchivio = QStringLiteral("non in archivio!");

// ---- search by field (CercaPer 0 ... 10) ---------------------------------------------------

struct RigaCampo {
    QString titolo;       // caption of the question dialog
    QString primaRiga;    // first line of the prompt
    QString esempio;      // example line of the prompt
    int maxChar = 0;      // maximum length of the answer
    QString queryLista;   // rows offered through the dialog's check box (empty: no list)
    QString colonna;      // the column compared
    QString etichetta;    // start of the description ("Cognome = ")
    // The list reads the whole callbook: it is built when the user first asks for it (the
    // dialog's check box), not before the dialog shows.
    bool listaAlBisogno = false;

    // The prompt: first line, carriage return, example line.
    QString messaggio() const { return primaRiga + QLatin1Char('\r') + esempio; }
};

// The eleven field rows, by CercaPer index.
const QVector<RigaCampo> &RigheCampi();
// The field row comparing that column (case ignored), or -1.
int IndiceCampo(const QString &colonna);

// ---- category lists (CercaPer 12 ... 23) ---------------------------------------------------

struct RigaCategoria {
    QString etichetta;    // the description
    QString condizione;   // appended to the base query (Jet dialect, no values of a user)
};

inline constexpr int PrimaCategoria = 12;
inline constexpr int UltimaCategoria = 23;
// The twelve category rows; CercaPer index i is element i - PrimaCategoria.
const QVector<RigaCategoria> &RigheCategorie();

// ---- building a search ---------------------------------------------------------------------

struct Ricerca {
    QueryParametrica query;   // the base query and its condition
    QString descrizione;      // "Cognome = ROSSI", "CAP = nulla", "OM deceduti", ...
};

// The condition and description of a selection. A category gives its condition (condizione not
// empty); otherwise the column is compared with the answer as typed: LIKE when it holds "*",
// "is null" when there is no answer (nullopt or ""), "=" otherwise.
Ricerca CostruisciSelezione(const QString &condizione, const QString &colonna, const QString &etichetta,
                            const std::optional<QString> &risposta);
// Field row 0 ... 10 with the answer as typed.
Ricerca RicercaPerCampo(int indice, const QString &risposta);
// Category row 12 ... 23.
Ricerca RicercaPerCategoria(int indice);

// ---- lists of the question dialog ----------------------------------------------------------

// Every row of the recordset, from the first, as a matrix [column][row].
Matrice RecordsetInMatrice(Recordset &rs);
// The rows of a list query as a matrix; nullopt when the query gives no row (no list then).
// A pick list's statement as the engine runs it (ordered by its whole grouping, see
// OrdinePerTuttoIlRaggruppamento).
QString SqlLista(const QString &queryLista);
std::optional<Matrice> MatriceLista(Database &db, const QString &queryLista);
// Whether a list query gives any row, without building the list (its first row only).
bool ListaHaRighe(Database &db, const QString &queryLista);

// ---- advanced search -----------------------------------------------------------------------

struct RigaAvanzata {
    QString campo;        // the label caption and the column compared
    int maxChar = 0;
};
inline constexpr int RigheRicercaAvanzata = 7;
const std::array<RigaAvanzata, RigheRicercaAvanzata> &RigheAvanzate();
// The row of the advanced search for that field (case ignored), or -1.
int IndiceAvanzato(const QString &campo);

struct CriterioAvanzato {
    QString testo;                                 // as typed; "" skips the row
    QString connettore = QStringLiteral("AND");    // "AND" or "OR"; ignored for the first condition
};

// The conditions joined left to right by the connectors, every text compared with LIKE.
// nullopt when every text is empty.
std::optional<Ricerca> RicercaAvanzata(const std::array<CriterioAvanzato, RigheRicercaAvanzata> &criteri);

// ---- running a search ----------------------------------------------------------------------

struct EsitoSelezione {
    std::shared_ptr<Recordset> rs;   // open, on its first row
    int conteggio = 0;
};

// Opens the query on the archive and counts its rows.
EsitoSelezione ApriSelezione(Database &db, const QueryParametrica &query);
// The rows of the query in one forward pass, without a recordset (for a reader that only
// prints them): `riga` gets the statement standing on each row. Returns how many rows there were.
int ScorriSelezione(Database &db, const QueryParametrica &query, const std::function<void(const Statement &)> &riga);
// The query ordered by a column of the callbook (the final ";" or blank dropped).
QueryParametrica ConOrdine(const QueryParametrica &query, const QString &colonna);
// The not-found message: the description, a carriage return, "non in archivio!".
QString MessaggioNonInArchivio(const QString &descrizione);

} // namespace vel
