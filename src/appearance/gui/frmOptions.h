#pragma once
// The options: the three switches kept in Parametri, and the way to the background chooser.
#include <QWidget>
#include <array>

#include "appearance/ImpostazioniServizio.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vel::gui {

class PulsanteFaccia;

class frmOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *genitore = nullptr);
    ~frmOptions() override;
    static frmOptions *istanza();

    void Form_Load();
    void CaricaOpzioni();
    void SalvaOpzione(int indice);
    void chkOptions_Click(int indice);
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();

    std::array<QCheckBox *, 3> chkOptions{};
    PulsanteFaccia *Command1 = nullptr;
    PulsanteFaccia *cmdOK = nullptr;
    PulsanteFaccia *cmdCancel = nullptr;
    PulsanteFaccia *cmdApply = nullptr;
    std::array<bool, 3> ValoriIniziali{};

    // The look-up service for other programs (settings "Servizio/..."), applied with the switches.
    void CaricaServizio();
    void SalvaServizio();
    void MostraServizio(const ImpostazioniServizio &i);
    ImpostazioniServizio ServizioNeiControlli() const;
    QCheckBox *chkServizio = nullptr;
    QSpinBox *spnPorta = nullptr;
    QLineEdit *txtUtente = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *lblServizio = nullptr;
    ImpostazioniServizio ServizioIniziale;
};

// Shows the options (not modal); an open dialog comes to the front.
void MostraOpzioni();

} // namespace vel::gui
