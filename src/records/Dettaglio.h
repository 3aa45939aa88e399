#pragma once
// The rules of the record detail window that need no window: its boxes, the postcode look-up,
// coordinates, distance and bearing from the operator's locator, the check of a new operator's
// record, the operator guard of deletions and the messages of a failed save.
#include <QString>
#include <QStringList>
#include <array>

namespace vel {

class Database;
class DbError;

// The twelve bound boxes, by index: field, label, design length, tab order.
struct CampoDettaglio {
    const char *campo;
    const char *etichetta;
    int lunghezza;
    int tab;
};
inline constexpr int NumeroCampiDettaglio = 12;
const std::array<CampoDettaglio, NumeroCampiDettaglio> &CampiDettaglio();
enum IndiceCampo : int {
    CampoCognome = 0, CampoNome = 1, CampoNominativo = 2, CampoIndirizzo = 3, CampoCap = 4, CampoCitta = 5,
    CampoPr = 6, CampoPrecedente = 7, CampoTel = 8, CampoQra = 9, CampoBbs = 10, CampoEmail = 11
};

// The activity words of the window.
inline const QString AttivitaVisualizza = QStringLiteral("Visualizza");
inline const QString AttivitaInserisci = QStringLiteral("Inserisci");
inline const QString AttivitaAggiorna = QStringLiteral("Aggiorna");
inline const QString AttivitaElimina = QStringLiteral("Elimina");

// ---- postcode look-up --------------------------------------------------------------------

// Town, province and locator after a postcode was typed.
struct EsitoCap {
    bool eseguita = false;   // false: the rule did not apply, the boxes stay as they are
    QString citta, pr, qra;
};
// A postcode of exactly 5 characters with at least one of town, province and locator blank:
// the first archive record with that postcode fills the blank ones (a missing value counts as
// empty); no such record empties all three.
EsitoCap CercaCap(Database &db, const QString &cap, const QString &citta, const QString &pr, const QString &qra);

// ---- coordinates -------------------------------------------------------------------------

struct Coordinate {
    QString latitudine, longitudine;   // of the record's locator, empty when it is not valid
    QString distanza, bearing;         // from the operator's locator, empty unless both are valid
    int bearingIntero = 0;             // whole degrees for the compass
    int modo = 1;                      // compass mode: 1 no bearing, 3 bearing
};
// Locators are taken trimmed and upper-cased; each must be a real six-character locator.
Coordinate MostraCoordinate(const QString &locatorOperatore, const QString &locatorRecord);

// ---- the current operator ------------------------------------------------------------------

// Callsign and locator of the operator's own record (rsUtente); empty without one.
QString NominativoOperatore();
QString LocatorOperatore();
// Deleting a record with this callsign is refused: it is the operator's own.
bool OperatoreProtetto(const QString &nominativo);
// "Impossibile ELIMINARE l'utente utilizzatore." + CR + "Prima è necessario modificarlo!"
QString MessaggioEliminaOperatore();

// ---- checks and messages -----------------------------------------------------------------

// A new operator's record holds something besides the callsign (texts by box index).
bool VerificaDati(const QStringList &testi);
// Index of the first box whose trimmed text is empty, -1 when none.
int PrimoCampoVuoto(const QStringList &testi);
// A refused save as the user reads it: "OM già presente in archivio!" for a duplicate callsign,
// a sentence for an empty callsign, otherwise a sentence with the engine's number and text on a
// line of details.
QString MessaggioSalvataggio(const DbError &e);
bool ErroreDuplicato(const DbError &e);

// What a box may hold before the record is written; empty when it is fine, otherwise the
// sentence that tells the user why the record was not saved. `lunghezza`: the field's defined
// size (0: no limit).
QString ControllaCampo(int indice, const QString &testo, int lunghezza);
// A locator the callbook keeps: empty, or a Maidenhead field, square or subsquare (JN, JN61,
// JN61FV), any case.
bool LocatorAccettabile(const QString &locator);
// Another window saved the record since this one read it: the question before overwriting.
QString DomandaSovrascrivi(const QString &nominativo);
// The record of a window with unsaved changes was deleted by another window.
QString MessaggioEliminatoAltrove(const QString &nominativo);

} // namespace vel
