#pragma once
// The QSO book: the callsigns of the stations worked while the window is open, each stamped with
// the date and time, listed with their callbook data; an entry can be viewed in the detail
// window, deleted, printed, previewed and exported as ADIF. A callsign missing from the callbook
// can be added to it on the spot: the book then waits for its own detail window (its box and
// buttons disabled meanwhile) and records the callsign when that window is finished, however it
// finishes, even when the book was closed meanwhile. Text that is no callsign is told and
// recorded nowhere. Three small boxes after the callsign give the band, the mode and the report
// sent of the QSO; they keep their values from one entry to the next and open with those of the
// book's last entry. Their columns show in the listing only when an entry listed has them.
//
// One instance; opening it again after it was closed starts a new period.
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "qsobook/LibroQSO.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vel {
class ModelloRecordset;
class SorgenteDati;
} // namespace vel

namespace vel::gui {

class frmDettaglio;

class frmOMInQSO : public QWidget {
    Q_OBJECT
public:
    explicit frmOMInQSO(const QDateTime &apertura = AdessoLibro(), QWidget *parent = nullptr);
    ~frmOMInQSO() override;

    // ---- the buttons and events ------------------------------------------------------------
    // 0 "&Aggiungi", 1 "&Elimina", 2 "&Visualizza", 3 "&Stampa", 4 "A&nteprima"
    void cmdCommand_Click(int indice);
    void AggiungiNominativo();
    void EliminaNominativo();
    void VisualizzaDettaglio();
    void StampaReport(int destinazione);
    void EsportaAdif();
    void cmdClose_Click();

    // ---- state ---------------------------------------------------------------------------------
    void AggiornaElenco();
    const LibroQSO &libro() const { return m_libro; }
    const std::shared_ptr<SorgenteDati> &sorgente() const { return m_sorgente; }
    // Row keys of the listed entries, in the listing's order.
    const QVector<qint64> &righe() const { return m_righe; }
    // Waiting for the detail window of a callsign missing from the callbook.
    bool inAttesa() const { return m_inAttesa; }
    frmDettaglio *dettaglioInAttesa() const { return m_dettaglio; }

    // ---- controls ----------------------------------------------------------------------------
    QLabel *lblNominativo = nullptr;
    QLineEdit *Text1 = nullptr;
    QComboBox *cmbBanda = nullptr;
    QComboBox *cmbModo = nullptr;
    QLineEdit *txtRst = nullptr;
    // Band, mode and report as the boxes give them now.
    DatiQSO datiQSO() const;
    void impostaDatiQSO(const DatiQSO &dati);
    QTableView *DBGrid1 = nullptr;
    ModelloRecordset *modello = nullptr;
    QWidget *picButtons = nullptr;
    std::array<QPushButton *, 5> cmdCommand{};
    QPushButton *cmdEsportaAdif = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void creaControlli();
    // Records the callsign (duplicate check, insertion) and shows the listing.
    void registra(const QString &nominativo, const DatiQSO &dati);
    void mostraColonneQSO();
    void impostaAttesa(bool attesa);
    void aggiornaPulsanti();
    void selezionaRigaCorrente();
    void rigaCorrenteCambiata(int riga);
    void selezionaNominativo(const QString &nominativo);

    LibroQSO m_libro;
    std::shared_ptr<SorgenteDati> m_sorgente;
    QVector<qint64> m_righe;
    bool m_inAttesa = false;
    bool m_sincronizzando = false;
    QPointer<frmDettaglio> m_dettaglio;
};

// Shows the book (created the first time, brought to the front afterwards).
frmOMInQSO *ApriOMInQSO();
// The book open now, or null.
frmOMInQSO *finestraOMInQSO();

} // namespace vel::gui
