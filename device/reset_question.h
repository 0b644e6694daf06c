#pragma once
// The question before a reset to factory defaults, asked by the main window's and the button
// page's "RESET DEFAULT".
#include "device/main_window_port.h"

namespace device {

// Shows the message box titled "RESET TO DEFAULT SETTING!" that asks whether to continue and
// warns that every setting is lost; true when the user confirms.
bool ConfirmFactoryReset(MainWindowPort& window);

}  // namespace device
