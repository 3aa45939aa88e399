#pragma once
// The child windows of an MDI area: where a window opens, the icons of the minimized ones and the
// arrangements of the "Finestra" menu.
//
// A child window stays wholly inside the part of the area that shows on the screen: when it
// opens or grows it is moved there, and shrunk when it is larger. Each minimized window has an
// icon of its own, in rows from the bottom left corner. Windows of a fixed shape (a fixed size,
// a square clock, a calendar) keep their size when the windows are arranged.
#include <QRect>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace vel::gui {

// Marks a window (the child window or what it shows) as one whose shape must not change.
void ImpostaFormaFissa(QWidget *finestra);
// Marked so, or of a fixed size.
bool FormaFissa(const QMdiSubWindow *sotto);

// The part of the area's viewport that shows on the screen, in the viewport's coordinates.
QRect AreaVisibile(const QMdiArea *area);
// The window moved wholly inside the visible area, and shrunk when larger (a fixed shape is
// only moved). Minimized and maximized windows are left as they are.
void PortaNellArea(QMdiSubWindow *sotto);

// Every minimized window at a place of its own, in rows from the bottom left corner, in the
// order they were opened, and (davanti) in front of the other windows. Returns the height the
// rows take.
int DisponiIcone(QMdiArea *area, bool davanti = true);
// Tiles the windows that are not minimized over the area above the icons: one above the other
// (Qt::Vertical, each as wide as the area) or side by side (Qt::Horizontal, each as tall). The
// windows of a fixed shape keep their size, in a band along the bottom (one above the other) or
// the right edge (side by side), the others share the rest.
void AffiancaFinestre(QMdiArea *area, Qt::Orientation verso);

// The windows that are not minimized in cascade from the top left corner of the area above the
// icons, one title bar apart, the last opened on top; each keeps its size (shrunk to stay inside,
// a fixed shape never).
void SovrapponiFinestre(QMdiArea *area);

// Watches the area: a child window that opens or changes size is brought inside the visible
// area, and whenever a window is minimized or restored or the area changes size the icons are
// arranged again: in front of the other windows when one more was minimized, behind a window
// just restored. dopo runs after each of these (the main window sends its background back under
// the child windows there).
void SorvegliaArea(QMdiArea *area, std::function<void()> dopo = {});

} // namespace vel::gui
