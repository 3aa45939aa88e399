#pragma once
// The toolbar images of the main window (drawn with the menu icons in startup/gui/Icone.cpp).
#include <QIcon>
#include <QString>

namespace vel::gui {

// Image of the toolbar button with that key ("New", "Open", ... "Right"); null for others.
QIcon iconaBarra(const QString &chiave);

} // namespace vel::gui
