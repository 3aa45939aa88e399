#pragma once
// The record detail window: one callbook record at a time in twelve boxes bound to a data
// control, navigation, insert, update and delete by activity, and the coordinates, distance and
// bearing of the record's locator from the operator's own, with a compass.
//
// The window shows the current row of its data control and follows the moves and writes of the
// other windows bound to it. What the user types stays in the boxes until it is saved: on a move
// of its own, on a move of another window away from the record shown, on a new record, on
// "&Aggiorna" and on closing. A save that fails keeps the window where it is with the typed data.
// Showing a record never writes it. A window holding a new record keeps it whatever the others
// do. Saving a record that another window saved since this one read it asks before overwriting
// (only the fields typed here are written); a record deleted by another window is told and the
// window closes without its changes.
//
// In creation mode (a callsign missing from the archive) every way out (the buttons, the frame's
// close box, the end of the program) removes a record this window wrote that holds nothing but
// its callsign. "A&nnulla" and the close box leave without data; "&Chiudi" asks for the data.
//
// Openers that wait for the user connect to finished(salvato): it comes once, whatever way the
// window goes (closing, deleting its last record, the main window ending).
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <memory>

#include "records/Dettaglio.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vel {
class Recordset;
class SorgenteDati;
class DbError;
} // namespace vel

namespace vel::gui {

class Bussola;

class frmDettaglio : public QWidget {
    Q_OBJECT
public:
    explicit frmDettaglio(QWidget *parent = nullptr);
    ~frmDettaglio() override;

    // ---- binding ----------------------------------------------------------------------------
    // A dynaset of its own opened from rs: same rows, independent position.
    void ImpostaRecordset(const Recordset &rs);
    // Shares the data control of another window (position and edits).
    void ImpostaSorgente(std::shared_ptr<SorgenteDati> sorgente);
    const std::shared_ptr<SorgenteDati> &sorgente() const { return m_sorgente; }

    // ---- what openers and the buttons call ----------------------------------------------------
    void CreaUtente(bool crea) { m_creaUtente = crea; }
    bool creaUtente() const { return m_creaUtente; }
    void ImpostaAttivita(const QString &attivita);
    QString attivita() const { return m_attivita; }
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdGrid_Click();
    void cmdAnnulla_Click();
    void cmdClose_Click();
    // The closing procedure; false: the window stays open (data to correct).
    bool ChiudiForm();
    bool VerificaDati();
    // Before the program ends: the record typed into the window is written, as on any close
    // (in creation mode only when it holds more than the callsign; a callsign-only record goes).
    // False when the archive refused it (the message was shown): the window keeps the typed
    // data and the program goes on.
    bool lasciaChiudere();
    // Puts the callsign into its box as the user's own entry (it is saved with the record).
    void impostaNominativo(const QString &nominativo);
    // Sets the caption of the window (and of its frame).
    void impostaDidascalia(const QString &testo);
    // Shows the window in the main window's area (a window of its own without one).
    void mostra();

    // ---- navigation bar (Data1) ---------------------------------------------------------------
    enum class Movimento { Primo, Precedente, Successivo, Ultimo };
    // false: the pending changes could not be saved and the window stayed where it was.
    bool muovi(Movimento m);
    QString didascaliaNavigazione() const;
    bool navigazioneDisponibile() const;

    // ---- state -------------------------------------------------------------------------------
    bool modificato() const { return m_modificato; }
    bool nuovoRecord() const { return m_nuovo; }
    // A row was written by this window (inserted or updated).
    bool salvato() const { return m_salvato; }
    // The window was closed through its closing procedure (not merely destroyed).
    bool chiusa() const { return m_chiusuraApprovata; }
    // The callsign of the last row this window wrote, as the archive keeps it.
    QString nominativoSalvato() const { return m_nominativoSalvato; }
    QStringList testi() const;
    int bearingIntero() const { return m_bearingIntero; }

    // ---- controls ----------------------------------------------------------------------------
    std::array<QLineEdit *, NumeroCampiDettaglio> txtFields{};
    std::array<QLabel *, NumeroCampiDettaglio> lblLabels{};
    QLineEdit *txtLatitudine = nullptr;
    QLineEdit *txtLongitudine = nullptr;
    QLineEdit *Text1 = nullptr;   // distance
    QLineEdit *Text2 = nullptr;   // bearing
    Bussola *Bussola1 = nullptr;
    QWidget *Data1 = nullptr;     // navigation bar
    QLabel *lblData1 = nullptr;   // its caption
    QPushButton *cmdPrimo = nullptr, *cmdPrecedente = nullptr, *cmdSuccessivo = nullptr, *cmdUltimo = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdUpdate = nullptr, *cmdDelete = nullptr, *cmdGrid = nullptr,
                *cmdAnnulla = nullptr, *cmdClose = nullptr;

signals:
    // The window went; salvato: it wrote at least one row.
    void finished(bool salvato);

protected:
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void creaControlli();
    void collegaSorgente();
    // The current row of the data control into the boxes (never marks them changed).
    void mostraRecord();
    void svuotaCampi();
    void scriviCampo(int indice, const QString &testo);
    void aggiornaNavigazione();
    void campoModificato(int indice);
    void capModificato();
    void aggiornaCoordinate();
    void seguiSpostamento(QObject *origine);
    void seguiModifica();
    // Writes the pending changes; false (with a message) when they were refused or the user chose
    // not to overwrite another window's save.
    bool salvaModifiche();
    // The record shown went meanwhile: told, the changes dropped, the window closes.
    bool rigaEliminataAltrove();
    // The data control stands on the record shown.
    bool sullaRigaMostrata() const;
    // The record shown is still in the archive.
    bool rigaMostrataEsiste() const;
    // Creation mode: removes the records this window wrote that hold only a callsign; true when
    // one went (the others bound to the set are not told yet).
    bool togliRecordVuoti();
    // Creation mode, leaving without data: nothing typed kept, callsign-only records removed.
    void lasciaSenzaDati();
    void scartaModifiche();
    void mostraErroreSalvataggio(const DbError &e);
    void finisci();
    // The window may go: whoever waits for it is told.
    void approvaChiusura();
    void chiudiFinestra();
    Recordset *rs() const;

    std::shared_ptr<SorgenteDati> m_sorgente;
    std::array<int, NumeroCampiDettaglio> m_colonne{};   // field of the set for each box, -1: none
    std::array<bool, NumeroCampiDettaglio> m_campoCambiato{};
    QString m_attivita;
    bool m_creaUtente = false;
    bool m_nuovo = false;          // the boxes hold a record not yet in the archive
    bool m_modificato = false;     // the user changed the boxes since they were shown or saved
    bool m_mostrando = false;      // the boxes are being filled by the window itself
    QVariant m_chiave;             // bookmark of the row shown (invalid: none)
    std::array<QString, NumeroCampiDettaglio> m_letti{};   // the row shown as it was read
    bool m_inChiusura = false;     // the closing procedure is running
    QVector<QVariant> m_scritte;   // rows this window inserted
    bool m_salvato = false;
    QString m_nominativoSalvato;
    int m_bearingIntero = 0;
    bool m_finito = false;         // finished was sent
    bool m_chiusuraApprovata = false;
};

// Opens a detail window on a data control shared with its opener: caption, activity, shown.
frmDettaglio *ApriDettaglioSu(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia,
                              const QString &attivita);

// The window through which a callsign missing from the archive is entered (operator
// registration, QSO book): creation mode, activity "Inserisci", a new record with the callsign
// in its read-only box, on a set of its own. The caller connects to finished(salvato) and
// reads nominativoSalvato().
frmDettaglio *ApriDettaglioCreazione(const QString &nominativo,
                                     const QString &didascalia = QStringLiteral("Inserimento Utente non in archivio"));

// A new record on a set of its own opened from rs (data-management insertion, the locator
// calculator): caption, activity, a new record, and the callsign when one is given (the cursor
// then goes to COGNOME).
frmDettaglio *ApriDettaglioNuovo(const Recordset &rs, const QString &didascalia, const QString &attivita,
                                 const QString &nominativo = QString());

// The detail windows open now (tests, scripted checks).
QList<frmDettaglio *> finestreDettaglio();

} // namespace vel::gui
