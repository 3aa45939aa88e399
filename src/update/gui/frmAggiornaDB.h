#pragma once
// The update window: last update month, the update folders ready on disk, the import with
// its progress and counters, and the list of the imported records.
#include <QElapsedTimer>
#include <QPointer>
#include <QVariantList>
#include <QVector>
#include <QWidget>

#include "update/modAggio.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace vel::gui {

class MultiControl;
class ModelloGrigliaAggiornamento;

// Opens the update window as a child of the main window (top-level without one); a second
// call brings the open window to the front.
void ApriAggiornaDB();

class frmAggiornaDB : public QWidget, public VistaAggiornamento {
    Q_OBJECT
public:
    explicit frmAggiornaDB(QWidget *parent = nullptr);
    ~frmAggiornaDB() override;

    void Form_Load();
    void VerificaAggiornamentiPrecedenti();
    void TrovaFileAggiornamento();
    void AbilitaDisabilita();
    void VisualizzaDati();
    void PreparaGriglia();
    void cmdAggiorna_Click();
    bool importazioneInCorso() const { return m_inCorso; }

    // Controls, by their names.
    QLabel *SSPanData;
    QGroupBox *Frame1;
    MultiControl *MultiC1;
    QPushButton *cmdAggiorna;
    QProgressBar *PB1;
    QLabel *Label8;
    QLabel *lblA, *lblAggiornati;
    QLabel *lblI, *lblInseriti;
    QLabel *lblE, *lblEliminati;
    QCheckBox *chkVisualizza;
    QTableView *MSGr1;

    bool CartellaScelta = false;
    QVariantList ElencoCartelle;

    // VistaAggiornamento: the engine's progress, counters and grid rows.
    void inizioProgresso(int totale) override;
    void progresso(int passo, int totale) override;
    void contatori(int aggiornati, int inseriti, int eliminati) override;
    bool elencaRecord() const override { return m_elenca; }
    // The engine's preparation: the grid cleared, then PreparaGriglia.
    void preparaGriglia() override;
    void aggiungiRiga(const QStringList &celle) override;
    void meseRegistrato() override { VerificaAggiornamentiPrecedenti(); }

protected:
    void resizeEvent(QResizeEvent *e) override;   // Form_Resize
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void MultiC1_SelectionChanged();
    void impostaAltezza(int twips);
    void mostraAvanzamento(bool subito);

    ModelloGrigliaAggiornamento *m_griglia;
    bool m_inCorso = false;
    bool m_elenca = false;
    bool m_utilizzabile = false;   // the selected folder could be counted
    int m_totaleCartella = 0;      // operations of the selected folder
    int m_altezzaTwips = 3000;     // window height asked by VisualizzaDati
    bool m_mostrata = false;
    // Latest progress, shown at most every few milliseconds while the import runs.
    int m_passo = 0, m_totale = 0, m_aggiornati = 0, m_inseriti = 0, m_eliminati = 0;
    QElapsedTimer m_ultimoAggiornamento;
};

} // namespace vel::gui
