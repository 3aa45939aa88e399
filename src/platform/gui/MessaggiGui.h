#pragma once
namespace vel::gui {
// Routes vel::MsgBox to real message boxes.
void installaMessaggiGui();
} // namespace vel::gui
