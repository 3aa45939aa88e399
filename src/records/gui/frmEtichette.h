#pragma once
// Address labels of a window's rows (a results grid, the QSO book): the sheet and the first
// label's position chosen in a small dialog, then a preview, the printer or a PDF file. Every
// row prints, however many; the records without an address are skipped and counted.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "records/Etichette.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace vel {
class SorgenteDati;
}

namespace vel::gui {

struct SceltaEtichette {
    const FoglioEtichette *foglio = nullptr;
    int prima = 1;             // position of the first label on the first sheet, from 1
    int destinazione = 0;      // DestinazioneStampa (StampaReport.h)
    // labels from a log (aggiungiOpzioniLog)
    bool qsl = false;          // one label per QSO with the contact data
    QDate dal{}, al{};         // period of the QSOs (UTC); invalid: open
};

// The dialog: sheet, first position, destination.
class frmEtichette : public QDialog {
    Q_OBJECT
public:
    // numero: labels to print; saltati: records without an address.
    frmEtichette(int numero, int saltati, QWidget *parent = nullptr);
    SceltaEtichette scelta() const;

    QComboBox *cboFoglio = nullptr;
    QSpinBox *spnPrima = nullptr;
    QLabel *lblPosizione = nullptr;
    QLabel *lblFogli = nullptr;
    QRadioButton *optAnteprima = nullptr, *optStampante = nullptr, *optPdf = nullptr;
    QLabel *lblConteggio = nullptr;

    // Labels from a log: the choice of QSL labels (one per QSO) and of a period of the QSOs.
    // conteggio gives the labels and the records skipped for the options chosen, and the
    // counts shown follow it.
    void aggiungiOpzioniLog(std::function<std::pair<int, int>(bool qsl, const QDate &dal, const QDate &al)> conteggio);
    QCheckBox *chkQsl = nullptr, *chkDal = nullptr, *chkAl = nullptr;
    QDateEdit *dtDal = nullptr, *dtAl = nullptr;

private:
    void aggiorna();
    int m_numero;
};

// The question asked before printing (tests answer it); nullopt: cancelled.
inline std::function<std::optional<SceltaEtichette>(int numero, int saltati)> chiediEtichette;

// Labels of the rows of the data control; descrizione names the list (the window's caption).
void StampaEtichette(std::shared_ptr<SorgenteDati> sorgente, const QString &descrizione);

// The labels on the sheet and to the destination chosen; false when cancelled or failed (the
// user was told).
bool StampaEtichetteScelte(const QVector<Etichetta> &etichette, const SceltaEtichette &scelta, const QString &descrizione);

} // namespace vel::gui
