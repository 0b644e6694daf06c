// End to end with the emulated mouse: a macro recorded in the manager opened from the button
// page's menu, assigned to button 5 and applied, lands in the mouse's button memory and in the
// library file.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "device/button_function_choice.h"
#include "device/mouse/button_catalogue.h"
#include "macro/macro_files.h"
#include "macro/window/macro_window.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"
#include "tests/macro/window/test_skins.h"
#include "tests/support/qt_application.h"

namespace {

namespace names = skin_names::macro;
namespace popup = skin_names::popup;

// Puts the button-function window on top of the emulated-mouse fixture: the constructor writes the
// test skins into the fixture's temporary folder, and the window shares the fixture's main window
// and pump so it can run modally inside a device call.
class MacroWindowMouseTest : public mouse_test::VykMouseTest {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("macro_window_mouse_test");
  }
  MacroWindowMouseTest() {
    macro::test::WriteButtonFunctionSkins(temp / "skins");
    macroWindow.SetSkinFolder(temp / "skins");
  }
  // Presses and releases at the control's centre, then moves far outside the skin so the pointer
  // has left before the next click.
  static void Click(skin::TSkin* skin, std::string_view name) {
    skin::Point c = skin->FindButton(name)->main.rect.Centre();
    skin->MousePass(c.x, c.y, true, true);
    skin->MousePass(c.x, c.y, false, true);
    skin->MousePass(-100, -100, false, true);
  }
  void Key(int evdev, QEvent::Type type, quint64 time) {
    QKeyEvent event(type, 0, Qt::NoModifier, quint32(evdev + 8), 0, 0);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(macroWindow.windowHandle(), &event);
  }

  macro::MacroWindow macroWindow{window, &pump};
};

TEST_F(MacroWindowMouseTest, RecordedMacroOnButton5ReachesTheMouseAndTheLibrary) {
  Attach();
  constexpr int kButton = 4;  // the fifth button
  // The user works in the window while it runs modally (in the program's pump).
  pump.Post([&] {
    QApplication::setActiveWindow(&macroWindow);
    macroWindow.NameEdit()->setText("Burst");
    Click(macroWindow.MainSkin(), names::kNew);
    Click(macroWindow.MainSkin(), names::kStartRecord);
    Key(KEY_A, QEvent::KeyPress, 5000);
    Key(KEY_A, QEvent::KeyRelease, 5040);
    Key(KEY_B, QEvent::KeyPress, 5100);
    Key(KEY_B, QEvent::KeyRelease, 5130);
    Click(macroWindow.MainSkin(), names::kStartRecord);
    Click(macroWindow.MainSkin(), popup::kOk);
  });
  // ChooseButtonFunction opens the window and runs it; the steps posted above run inside that run,
  // so they name the macro, create it, record A and B and confirm with OK before the call returns.
  ASSERT_TRUE(device::ChooseButtonFunction(*device, "MacroManagement", kButton,
                                           mouse::CatalogueBlock("MacroManagement"), macroWindow));
  const macro::FunctionRecord& assigned = device->Profiles().Current().Button(kButton);
  EXPECT_EQ(assigned.Name(), u"Burst");
  const std::uint8_t expectedBlock[16] = {0x08, 0x07, 0x01, 0x07, 0x04, 0x00, 0x28, 0xC0,
                                          0x04, 0x40, 0x3C, 0xC0, 0x05, 0x00, 0x1E, 0xC0};
  EXPECT_EQ(std::memcmp(&assigned.block, expectedBlock, sizeof expectedBlock), 0);
  EXPECT_EQ(assigned.block.Word(6), 0x4005);

  device->CommitProfile(false);  // "Apply"
  std::vector<std::uint8_t> memory = MouseButtons();
  // Each button's memory starts at (button % 8) × 512 bytes, plus 254 for buttons 8 and up; for
  // button index 4 that is 2048, where the 254-byte block must match the profile's.
  std::size_t at = std::size_t(kButton % 8) * 512 + (kButton < 8 ? 0 : 254);
  EXPECT_EQ(std::memcmp(memory.data() + at, &assigned.block, 254), 0);

  // A fresh library loaded from disk must hold the new macro alone, identical in every byte to the
  // record on the button.
  macro::MacroLibrary library;
  library.Load(false);
  ASSERT_EQ(library.Count(), 1);
  EXPECT_EQ(std::memcmp(&library.Entry(0), &assigned, sizeof assigned), 0);
}

}  // namespace
