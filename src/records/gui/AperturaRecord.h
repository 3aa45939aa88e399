#pragma once
// The records' windows as the openers of the other subsystems' windows.
#include "startup/gui/Apertura.h"

namespace vel::gui {

// The table as the program starts: grids, detail windows and printing of this floor.
AperturaFinestre aperturaPredefinita();

} // namespace vel::gui
