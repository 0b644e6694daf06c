#pragma once
// The window that edits what a mouse button does, as its callers see it: the button pages open
// it in one of six modes on a working copy of a button record, and ask it for the short text
// that names an assignment on a button. The macro window implements it; until it is there the
// program runs with CancellingButtonFunctionWindow.
#include <cstdint>
#include <string>

#include "macro/function_record.h"

namespace macro {

// The modes, each with its own skin.
enum class ButtonFunctionMode : int {
  kShortcut = 0,       // "skin_shortcut.ini", a key combination
  kMouseRepeat = 1,    // "skin_fire_button.ini", a repeated mouse click
  kKeyRepeat = 2,      // "skin_fire_click.ini", a repeated key
  kMacroManager = 3,   // "skin_macro_manager.ini", the macro library
  kMacroSelect = 4,    // "skin_select_macro.ini", a library macro for the button
  kSmartKeyDelay = 5,  // "skin_vyk_mouse_smartkey_delay.ini", the smart-key delay
};

constexpr int kWindowOk = 1;
constexpr int kWindowCancel = 2;

class ButtonFunctionWindow {
 public:
  virtual ~ButtonFunctionWindow() = default;
  // Runs modally on `record`; `smartKeyDelay` (may be null) is edited in the smart-key mode.
  // kWindowOk when the user confirmed; the record and delay count only then.
  virtual int Run(const std::string& skinFile, ButtonFunctionMode mode, FunctionRecord& record,
                  std::uint8_t* smartKeyDelay) = 0;
  // The short text of an assignment edited in `mode`; empty when the window has none.
  virtual std::u16string Describe(ButtonFunctionMode mode, const FunctionRecord& record) = 0;
};

// Answers cancel and names only macros (by their record name).
class CancellingButtonFunctionWindow : public ButtonFunctionWindow {
 public:
  int Run(const std::string&, ButtonFunctionMode, FunctionRecord&, std::uint8_t*) override {
    return kWindowCancel;
  }
  std::u16string Describe(ButtonFunctionMode mode, const FunctionRecord& record) override {
    const bool macro =
        mode == ButtonFunctionMode::kMacroManager || mode == ButtonFunctionMode::kMacroSelect;
    return macro ? record.Name() : std::u16string();
  }
};

}  // namespace macro
