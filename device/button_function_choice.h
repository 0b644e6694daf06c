#pragma once
// What choosing an item of the button-assignment menu does to a device's button: most items put
// their function block into the button record at once; the items that need more than a block
// open the button-function window on a working copy, which is kept only when the user confirms.
#include <string_view>

#include "macro/button_function_window.h"
#include "macro/function_record.h"

namespace device {

class TClassDevice;

// `item` is the menu item's name ("HotKey", "MacroSelect", "MouseBtnLeft", ...), `block` the
// function block it carries, `button` the device's button index (-1: none, as for the macro
// manager opened without a button). True when the button record changed.
bool ChooseButtonFunction(TClassDevice& device, std::string_view item, int button,
                          const macro::FunctionBlock& block, macro::ButtonFunctionWindow& window);

}  // namespace device
