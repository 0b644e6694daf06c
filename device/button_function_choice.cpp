#include "device/button_function_choice.h"

#include <optional>

#include "device/class_device.h"

namespace device {
namespace {

using macro::ButtonFunctionMode;

struct WindowItem {
  std::string_view item;
  ButtonFunctionMode mode;
  const char* skinFile;
};

constexpr WindowItem kWindowItems[] = {
    {"HotKey", ButtonFunctionMode::kShortcut, "skin_shortcut.ini"},
    {"MouseBtnRepeat", ButtonFunctionMode::kMouseRepeat, "skin_fire_button.ini"},
    {"KeyboardRepeat", ButtonFunctionMode::kKeyRepeat, "skin_fire_click.ini"},
    {"MacroManagement", ButtonFunctionMode::kMacroManager, "skin_macro_manager.ini"},
    {"MacroSelect", ButtonFunctionMode::kMacroSelect, "skin_select_macro.ini"},
    {"SmartKey", ButtonFunctionMode::kSmartKeyDelay, "skin_vyk_mouse_smartkey_delay.ini"},
};

std::optional<WindowItem> WindowItemFor(std::string_view item) {
  for (const WindowItem& w : kWindowItems)
    if (w.item == item) return w;
  return std::nullopt;
}

// The window edits the whole record for key combinations and library macros; the other modes
// start from the button's block alone.
bool KeepsWholeRecord(ButtonFunctionMode mode) {
  return mode == ButtonFunctionMode::kShortcut || mode == ButtonFunctionMode::kMacroManager ||
         mode == ButtonFunctionMode::kMacroSelect;
}

}  // namespace

bool ChooseButtonFunction(TClassDevice& device, std::string_view item, int button,
                          const macro::FunctionBlock& block, macro::ButtonFunctionWindow& window) {
  if (item == "AssignLaunch") return false;
  macro::FunctionRecord* record = device.ButtonRecord(button);
  std::uint8_t* smartKeyDelay = device.SmartKeyDelayRecord(button);

  std::optional<WindowItem> opens = WindowItemFor(item);
  // Without a smart-key delay to edit, the smart key is a plain block like any other item.
  if (opens && opens->mode == ButtonFunctionMode::kSmartKeyDelay && !smartKeyDelay)
    opens.reset();
  if (!opens) {
    if (!record) return false;
    record->block = block;
    return true;
  }

  macro::FunctionRecord working = macro::ZeroRecord();
  if (record) {
    if (KeepsWholeRecord(opens->mode))
      working = *record;
    else
      working.block = record->block;
  }
  // The chosen item decides the kind of function unless the button already does that.
  if (block.action != working.block.action) working.block = block;

  std::optional<std::uint8_t> delay;
  if (opens->mode == ButtonFunctionMode::kSmartKeyDelay) delay = *smartKeyDelay;
  // The result lands in the record the user opened the window for, even if another profile
  // became current during the window's nested loop.
  if (window.Run(opens->skinFile, opens->mode, working, delay ? &*delay : nullptr) !=
      macro::kWindowOk)
    return false;
  if (delay) *smartKeyDelay = *delay;
  if (!record) return false;
  *record = working;
  return true;
}

}  // namespace device
