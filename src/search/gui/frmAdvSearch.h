#pragma once
// The advanced search: up to seven fields, each joined to the conditions above it by AND or
// OR; the result goes where the other searches send theirs.
#include <QWidget>
#include <array>

#include "search/Ricerca.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vel::gui {

// Shows the one advanced-search window (a new one when none is open), not modal.
void MostraRicercaAvanzata();

class frmAdvSearch : public QWidget {
    Q_OBJECT
public:
    explicit frmAdvSearch(QWidget *parent = nullptr);

    // "OK": builds and runs the query and sends the result on.
    void EseguiRicerca();
    // The criteria as the rows show them.
    std::array<CriterioAvanzato, RigheRicercaAvanzata> criteri() const;

    std::array<QLabel *, RigheRicercaAvanzata> lblFields{};
    std::array<QLineEdit *, RigheRicercaAvanzata> txtFields{};
    std::array<QComboBox *, RigheRicercaAvanzata - 1> Combo1{};   // connector of row i + 1
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;

private:
    void unload();
};

} // namespace vel::gui
