#pragma once
// Locator and bearing calculator: two stations (Loc1, Loc2), each from a callsign, a locator
// or coordinates, and the distance and bearings between them on a compass.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vel {
class Recordset;
}

namespace vel::gui {

class Bussola;

// Opens the locator and bearing calculator as a child of the main window.
void ApriBearingCalc();

class frmBearingCalc : public QWidget {
    Q_OBJECT
public:
    explicit frmBearingCalc(QWidget *parent = nullptr);

    // Handlers, by row (0 = Loc1, 1 = Loc2).
    void CercaLocator_Click(int riga);
    void Command3_Click(int riga);
    void Command2_Click(int riga);
    void Command1_Click();
    void Option1_Click(int indice);

    void CoordFromCoord(const QString &locator, int riga);
    QString LocatorFromCoord(double latitudine, double longitudineEst) const;
    bool ControllaCoordinate(int riga);
    // Offers a new record for the callsign in the detail window; false when none could be
    // offered. For a row (0, 1) the look-up of that row runs again once the window is finished.
    bool CreaNominativo(const QString &nominativo, int riga = -1);

    int bearingGradi(int indice) const { return BearingGradi.at(indice); }

private:
    void Form_Load();
    void mostraBussola(int gradi);

    std::array<QLineEdit *, 2> txtNominat{};
    std::array<QPushButton *, 2> CercaLocator{};
    std::array<QLineEdit *, 2> txtLocator{};
    std::array<QPushButton *, 2> Command3{};
    std::array<QLineEdit *, 2> LatGr{}, LatPr{}, LatSe{};
    std::array<QComboBox *, 2> LatQuadr{};
    std::array<QLineEdit *, 2> LonGr{}, LonPr{}, LonSe{};
    std::array<QComboBox *, 2> LonQuadr{};
    std::array<QPushButton *, 2> Command2{};
    QPushButton *Command1 = nullptr;
    QLabel *Kilometri = nullptr;
    QLabel *KilometriViaLunga = nullptr;
    QLabel *lblBearingViaLunga = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    Bussola *Bussola1 = nullptr;

    std::array<int, 2> BearingGradi{0, 0};
};

// Offers a new callbook record for the callsign in the record detail window and returns that
// window (alTermine(salvato) runs when it is finished), or null when none could be offered.
QObject *ApriDettaglioInserimento(Recordset &rs, const QString &nominativo, std::function<void(bool)> alTermine = {});

} // namespace vel::gui
