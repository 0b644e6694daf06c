// Each mode's OK and cancel on the shipped skin set, when the build has one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <cstring>

#include "macro/macro_files.h"
#include "macro/window/macro_window.h"
#include "platform/sim_pump.h"
#include "skin/control_names.h"
#include "skin/qt/center_edit.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/required_part.h"
#include "tests/support/qt_application.h"

namespace macro {
namespace {

namespace names = skin_names::macro;
namespace popup = skin_names::popup;

// Runs the same window against the skin set that ships beside the built program, so the control
// names the window looks up are checked against the real skins.
class MacroWindowOnShippedSkins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("macro_window_shipped");
  }
  // The folder comes from ZENTAK_BIN_DIR; without a manager skin there, SKIP_OR_FAIL_UNDER_CI
  // takes over before the data folder is set up.
  void SetUp() override {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    std::filesystem::path skins = bin ? std::filesystem::path(bin) / "skins" : "";
    if (!std::filesystem::exists(skins / names::kManagerFile))
      SKIP_OR_FAIL_UNDER_CI("no shipped skin set in this build");
    dir.UseAsRoots();
    window.SetSkinFolder(skins);
  }
  // Fails the test instead of crashing when the shipped skin lacks the named control, then presses
  // and releases at its centre and moves the pointer far off.
  static void Click(skin::TSkin* skin, std::string_view name) {
    ASSERT_NE(skin, nullptr);
    skin::TSkinButton* b = skin->FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    skin::Point c = b->main.rect.Centre();
    skin->MousePass(c.x, c.y, true, true);
    skin->MousePass(c.x, c.y, false, true);
    skin->MousePass(-100, -100, false, true);
  }
  // Selecting all first makes the typed text replace what the edit shows.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  TempDir dir;
  RecordingMainWindow port;
  platform::SimPump pump;
  MacroWindow window{port, &pump};
};

// A zeroed record with only the kind and action bytes set, the starting record for every mode but
// the two macro ones.
FunctionRecord Block(std::uint8_t kind, std::uint8_t action) {
  FunctionRecord r = ZeroRecord();
  r.block.kind = kind;
  r.block.action = action;
  return r;
}

// One stored macro is written to the library file so the manager and select modes have an entry
// named Combo to open.
TEST_F(MacroWindowOnShippedSkins, CancelKeepsAndOkStoresInEveryMode) {
  FunctionRecord stored = DefaultMacroRecord();
  stored.SetName(u"Combo");
  stored.block.SetWord(0, 0x0004);
  stored.block.SetWord(1, 0x4004);
  stored.block.eventCount = 2;
  MacroLibraryImage image = EmptyLibraryImage();
  image.SetCount(1);
  image.records[0] = stored;
  auto bytes = SerializeLibrary(image);
  TempDir::Write(MacroLibrary::FilePath(), std::string(bytes.begin(), bytes.end()));

  struct Case {
    ButtonFunctionMode mode;
    const char* file;
    FunctionRecord record;
  } cases[] = {
      {ButtonFunctionMode::kShortcut, names::kShortcutFile, Block(3, 19)},
      {ButtonFunctionMode::kMouseRepeat, names::kFireButtonFile, Block(2, 18)},
      {ButtonFunctionMode::kKeyRepeat, names::kFireClickFile, Block(4, 17)},
      {ButtonFunctionMode::kMacroManager, names::kManagerFile, stored},
      {ButtonFunctionMode::kMacroSelect, names::kSelectFile, stored},
      {ButtonFunctionMode::kSmartKeyDelay, names::kSmartKeyFile, Block(9, 78)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The copy taken before each run is what a cancelled run must leave in the record, compared
    // byte for byte.
    const FunctionRecord before = c.record;
    std::uint8_t smartKey = 40;
    ASSERT_TRUE(window.Open(c.file, c.mode, c.record, &smartKey));
    Click(window.MainSkin(), popup::kCancel);
    EXPECT_EQ(window.Finish(), kWindowCancel);
    EXPECT_EQ(std::memcmp(&c.record, &before, sizeof before), 0);

    ASSERT_TRUE(window.Open(c.file, c.mode, c.record, &smartKey));
    // Each mode then gets one change its page handles: speed 1 is shown as 2 and repeat 300 as
    // 255, and 57 is KEY_SPACE in linux/input-event-codes.h.
    switch (c.mode) {
      case ButtonFunctionMode::kShortcut:
        Click(window.MainSkin(), names::kCtrl);
        break;
      case ButtonFunctionMode::kMouseRepeat:
        Type(window.SpeedEdit(), "1");
        EXPECT_EQ(window.SpeedEdit()->text(), "2");
        Type(window.RepeatEdit(), "300");
        EXPECT_EQ(window.RepeatEdit()->text(), "255");
        break;
      case ButtonFunctionMode::kKeyRepeat:
        window.Editor().KeyboardEvent({57, 0}, 0, {true, true});
        break;
      case ButtonFunctionMode::kMacroSelect:
        Click(window.MainSkin(), names::kRepeatBreak);
        break;
      case ButtonFunctionMode::kSmartKeyDelay:
        Type(window.SmartKeyEdit(), "99");
        break;
      case ButtonFunctionMode::kMacroManager:
        window.Editor().InsertDelay();
        break;
    }
    Click(window.MainSkin(), popup::kOk);
    EXPECT_EQ(window.Finish(), kWindowOk);
    // The results follow from those changes: Ctrl lands in word 0 as 0x0100 with five events,
    // speed 2 becomes the delay word 0xC002, the space capture gives 0x002C, repeat-break sets
    // untilRelease, the smart-key value comes back through the pointer, and the inserted delay
    // adds one event to the two stored.
    switch (c.mode) {
      case ButtonFunctionMode::kShortcut:
        EXPECT_EQ(c.record.block.Word(0), 0x0100);
        EXPECT_EQ(c.record.block.eventCount, 5);
        break;
      case ButtonFunctionMode::kMouseRepeat:
        EXPECT_EQ(c.record.block.Word(1), 0xC002);
        EXPECT_EQ(c.record.block.repeatCount, 255);
        break;
      case ButtonFunctionMode::kKeyRepeat:
        EXPECT_EQ(c.record.block.Word(0), 0x002C);
        break;
      case ButtonFunctionMode::kMacroSelect:
        EXPECT_EQ(c.record.untilRelease, 1);
        EXPECT_EQ(c.record.block.repeatCount, 0);
        break;
      case ButtonFunctionMode::kSmartKeyDelay:
        EXPECT_EQ(smartKey, 99);
        break;
      case ButtonFunctionMode::kMacroManager:
        EXPECT_EQ(c.record.block.eventCount, 3);
        break;
    }
  }
}

}  // namespace
}  // namespace macro
