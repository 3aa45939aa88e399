#include "startup/gui/Apertura.h"

namespace vel::gui {

// A function-local static, so one table is built on the first call and shared by every caller.
AperturaFinestre &aperturaFinestre()
{
    static AperturaFinestre tabella;
    return tabella;
}

} // namespace vel::gui
