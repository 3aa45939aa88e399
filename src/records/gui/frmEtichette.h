#pragma once
// Address labels of a window's rows (a results grid, the QSO book): the sheet and the first
// label's position chosen in a small dialog, then a preview, the printer or a PDF file. Every
// row prints, however many; the records without an address are skipped and counted.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "records/Etichette.h"

class QComboBox;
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

private:
    void aggiorna();
    int m_numero;
};

// The question asked before printing (tests answer it); nullopt: cancelled.
inline std::function<std::optional<SceltaEtichette>(int numero, int saltati)> chiediEtichette;

// Labels of the rows of the data control; descrizione names the list (the window's caption).
void StampaEtichette(std::shared_ptr<SorgenteDati> sorgente, const QString &descrizione);

} // namespace vel::gui
