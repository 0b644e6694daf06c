/*
 * Tests device::ChooseButtonFunction, which puts a menu item's function block into one of a
 * device's button records. Depending on the item, it either copies the block straight into the
 * record or opens a button-function window with a mode and skin chosen by that item. A four-button
 * device supplies the records and an optional smart-key delay byte. A recording window captures
 * each Run call, then renames the record and overwrites the delay, so the tests can see what was
 * stored afterwards. The fixture gives button 1 a name, a modifier and a block, so a whole-record
 * hand-over can be told apart from a block-only one.
 */
#include "device/button_function_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/echo_device.h"
#include "tests/support/recording_main_window.h"

namespace {

using macro::ButtonFunctionMode;
using macro::FunctionBlock;
using macro::FunctionRecord;

// A device with four buttons and, optionally, a smart-key delay.
class ButtonDevice : public testing_support::EchoClassDevice {
 public:
  using EchoClassDevice::EchoClassDevice;
  // Indices 0 to 3 map onto these records. ButtonRecord returns nullptr outside that range, which
  // is how the tests reach the no-such-button cases (7 and -1).
  std::array<FunctionRecord, 4> buttons{};
  // The delay starts at 20 so the window's 99 can be told apart from it. SmartKeyDelayRecord
  // exposes it only while hasDelay is true.
  std::uint8_t delay = 20;
  bool hasDelay = true;
  FunctionRecord* ButtonRecord(int index) override {
    return index >= 0 && index < 4 ? &buttons[std::size_t(index)] : nullptr;
  }
  std::uint8_t* SmartKeyDelayRecord(int) override { return hasDelay ? &delay : nullptr; }
};

// Records what it was opened with, and answers with a prepared result after editing the record.
class RecordingButtonWindow : public macro::ButtonFunctionWindow {
 public:
  // One captured call. The record is copied before Run edits it, so it shows what
  // ChooseButtonFunction passed in. delay is empty when no delay pointer was given.
  struct Run {
    std::string skin;
    ButtonFunctionMode mode;
    FunctionRecord record;  // as it came in
    std::optional<std::uint8_t> delay;
  };
  std::vector<Run> runs;
  // Every Run returns this value. Tests switch it to kWindowCancel to check that nothing gets
  // stored.
  int answer = macro::kWindowOk;
  std::u16string newName = u"edited";
  std::uint8_t newDelay = 99;

  int Run(const std::string& skin, ButtonFunctionMode mode, FunctionRecord& record,
          std::uint8_t* delay) override {
    // Captured before the edits below, so the snapshot holds the incoming record and delay.
    runs.push_back({skin, mode, record, delay ? std::optional(*delay) : std::nullopt});
    // These edits make a stored result visible: after an OK run, the button is named "edited" and
    // the delay reads 99.
    record.SetName(newName);
    if (delay) *delay = newDelay;
    return answer;
  }
  std::u16string Describe(ButtonFunctionMode, const FunctionRecord&) override { return {}; }
};

// Sets kind and action and a repeat count of 1. Every other field stays zero from the
// value-initialisation.
FunctionBlock Block(std::uint8_t kind, std::uint8_t action) {
  FunctionBlock block{};
  block.kind = kind;
  block.action = action;
  block.repeatCount = 1;
  return block;
}

class ChooseButtonFunctionTest : public ::testing::Test {
 protected:
  // Every button starts as ZeroRecord. Button 1 then gets a name, a modifier flag and a block, so
  // a test can tell which parts a choice keeps.
  ChooseButtonFunctionTest() {
    for (auto& b : device.buttons) b = macro::ZeroRecord();
    // Button 1 holds a named key combination with a modifier flag.
    FunctionRecord& hotkey = device.buttons[1];
    hotkey.SetName(u"copy");
    hotkey.modifiers[0] = 1;
    hotkey.block = Block(3, 19);
    hotkey.block.eventCount = 4;
  }
  bool Choose(const std::string& item, int button, const FunctionBlock& block) {
    return device::ChooseButtonFunction(device, item, button, block, window);
  }

  // Declaration order matters: the bus is built on the pump, the environment on bus, pump and main
  // window, and the device on the environment.
  platform::SimPump pump{1000};
  sim::SimHidBus bus{pump};
  RecordingMainWindow mainWindow;
  device::DeviceEnvironment environment{bus, pump, mainWindow};
  ButtonDevice device{environment, 0x1234, 0x5678};
  RecordingButtonWindow window;
};

// A plain item writes only the block into the button, byte for byte equal to the argument. The
// name and modifiers stay, and no window opens. An out-of-range button returns false, and
// AssignLaunch returns false and leaves button 0's action at 0.
TEST_F(ChooseButtonFunctionTest, PlainItemsCopyOnlyTheirBlock) {
  const FunctionBlock left = Block(1, 13);
  EXPECT_TRUE(Choose("MouseBtnLeft", 1, left));
  EXPECT_EQ(0, std::memcmp(&device.buttons[1].block, &left, sizeof left));
  EXPECT_EQ(device.buttons[1].Name(), u"copy");  // the rest of the record stays
  EXPECT_EQ(device.buttons[1].modifiers[0], 1);
  EXPECT_TRUE(window.runs.empty());
  EXPECT_FALSE(Choose("MouseBtnLeft", 7, left));  // no such button
  EXPECT_FALSE(Choose("AssignLaunch", 0, Block(0, 76)));
  EXPECT_EQ(device.buttons[0].block.action, 0);
}

// Each window item opens exactly one Run with its own skin file and mode. Button 0 is still a zero
// record, so only the item decides what opens.
TEST_F(ChooseButtonFunctionTest, WindowItemsOpenTheirModeAndSkin) {
  struct Case {
    const char* item;
    ButtonFunctionMode mode;
    const char* skin;
  };
  const Case cases[] = {
      {"HotKey", ButtonFunctionMode::kShortcut, "skin_shortcut.ini"},
      {"MouseBtnRepeat", ButtonFunctionMode::kMouseRepeat, "skin_fire_button.ini"},
      {"KeyboardRepeat", ButtonFunctionMode::kKeyRepeat, "skin_fire_click.ini"},
      {"MacroManagement", ButtonFunctionMode::kMacroManager, "skin_macro_manager.ini"},
      {"MacroSelect", ButtonFunctionMode::kMacroSelect, "skin_select_macro.ini"},
      {"SmartKey", ButtonFunctionMode::kSmartKeyDelay, "skin_vyk_mouse_smartkey_delay.ini"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the size check counts only this item's run.
    window.runs.clear();
    EXPECT_TRUE(Choose(c.item, 0, Block(9, 78)));
    ASSERT_EQ(window.runs.size(), 1u) << c.item;
    EXPECT_EQ(window.runs[0].skin, c.skin);
    EXPECT_EQ(window.runs[0].mode, c.mode);
    // Only the smart-key mode is handed the delay.
    EXPECT_EQ(window.runs[0].delay.has_value(), c.mode == ButtonFunctionMode::kSmartKeyDelay);
  }
}

// Button 1 already holds the same block as sameKind. The shortcut and both macro items hand the
// whole stored record to the window. The two repeat items hand over a zero record that carries
// only the button's block.
TEST_F(ChooseButtonFunctionTest, WholeRecordForShortcutAndMacroModesBlockOnlyOtherwise) {
  const FunctionBlock sameKind = Block(3, 19);  // the button already holds this action
  for (const char* item : {"HotKey", "MacroManagement", "MacroSelect"}) {
    window.runs.clear();
    // The answer stays kWindowCancel through both loops, so button 1 is never overwritten between
    // items.
    window.answer = macro::kWindowCancel;
    Choose(item, 1, sameKind);
    ASSERT_EQ(window.runs.size(), 1u);
    EXPECT_TRUE(window.runs[0].record == device.buttons[1]) << item;
  }
  for (const char* item : {"MouseBtnRepeat", "KeyboardRepeat"}) {
    window.runs.clear();
    Choose(item, 1, sameKind);
    FunctionRecord expected = macro::ZeroRecord();
    expected.block = device.buttons[1].block;
    EXPECT_TRUE(window.runs[0].record == expected) << item;
  }
}

// A block that differs from the stored one replaces the record's block. The name, modifiers and
// the rest of the record are still passed through.
TEST_F(ChooseButtonFunctionTest, ADifferentActionBringsTheItemsBlock) {
  window.answer = macro::kWindowCancel;
  const FunctionBlock macroBlock = Block(8, 7);
  Choose("MacroSelect", 1, macroBlock);
  FunctionRecord expected = device.buttons[1];  // name and options stay, the block is the item's
  expected.block = macroBlock;
  EXPECT_TRUE(window.runs[0].record == expected);
}

// Cancel returns false and leaves both button 2 and the delay untouched. OK returns true and
// stores the edited working record, whose block comes from the item. The window also writes its 99
// into the device's delay, after seeing the old 20 on the way in.
TEST_F(ChooseButtonFunctionTest, OnlyOkStoresTheWorkingRecordAndTheDelay) {
  const FunctionRecord before = device.buttons[2];
  window.answer = macro::kWindowCancel;
  EXPECT_FALSE(Choose("SmartKey", 2, Block(9, 78)));
  EXPECT_TRUE(device.buttons[2] == before);
  EXPECT_EQ(device.delay, 20);

  window.answer = macro::kWindowOk;
  EXPECT_TRUE(Choose("SmartKey", 2, Block(9, 78)));
  EXPECT_EQ(window.runs.back().delay, std::optional<std::uint8_t>(20));
  EXPECT_EQ(device.buttons[2].Name(), u"edited");
  EXPECT_EQ(device.buttons[2].block.action, 78);
  EXPECT_EQ(device.delay, 99);
}

// With no delay record, the smart-key item opens no window. It only copies the block into button 3
// and returns true.
TEST_F(ChooseButtonFunctionTest, SmartKeyWithoutADelayIsAPlainBlock) {
  device.hasDelay = false;
  EXPECT_TRUE(Choose("SmartKey", 3, Block(9, 78)));
  EXPECT_TRUE(window.runs.empty());
  EXPECT_EQ(device.buttons[3].block.action, 78);
}

// Button -1 has no record, yet the macro-manager window still runs on a zero record carrying the
// item's block. The result is false even though the window answered OK.
TEST_F(ChooseButtonFunctionTest, MacroManagerWithoutAButtonRunsButChangesNothing) {
  EXPECT_FALSE(Choose("MacroManagement", -1, Block(8, 7)));
  ASSERT_EQ(window.runs.size(), 1u);
  FunctionRecord expected = macro::ZeroRecord();
  expected.block = Block(8, 7);
  EXPECT_TRUE(window.runs[0].record == expected);
}

// The cancelling window returns kWindowCancel from Run. Describe yields the record's name for
// macro-select mode and an empty string for shortcut mode.
TEST(CancellingButtonFunctionWindow, CancelsAndNamesOnlyMacros) {
  macro::CancellingButtonFunctionWindow window;
  FunctionRecord record = macro::ZeroRecord();
  record.SetName(u"burst");
  EXPECT_EQ(window.Run("skin_shortcut.ini", ButtonFunctionMode::kShortcut, record, nullptr),
            macro::kWindowCancel);
  EXPECT_EQ(window.Describe(ButtonFunctionMode::kMacroSelect, record), u"burst");
  EXPECT_EQ(window.Describe(ButtonFunctionMode::kShortcut, record), u"");
}

}  // namespace
