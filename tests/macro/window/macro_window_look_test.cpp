// Pictures of the button-function window in each mode, for a person to look at: the macro
// manager with a recorded macro, then the other five modes. They are drawn on the shipped skin
// set when the build has it, else on the test skins, and written to test-output/macro_window/.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QWindow>
#include <cstdlib>

#include "macro/macro_files.h"
#include "macro/window/event_list_view.h"
#include "macro/window/macro_window.h"
#include "platform/sim_pump.h"
#include "tests/macro/window/test_skins.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/qt_application.h"

namespace macro {
namespace {

namespace names = skin_names::macro;

// Draws the window into PNG files rather than checking behaviour: each fixture builds one window
// on a temporary data folder, and the test opens it in one mode after another, closing it between
// modes.
class MacroWindowLook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("macro_window_look");
  }
  // Prefers the skin set next to the built program, found through the ZENTAK_BIN_DIR environment
  // variable; when that variable is unset or its folder has no manager skin, the test skins are
  // written into the temporary folder and used instead, so the pictures can be drawn either way.
  void SetUp() override {
    dir.UseAsRoots();
    std::filesystem::path shipped;
    if (const char* bin = std::getenv("ZENTAK_BIN_DIR"))
      shipped = std::filesystem::path(bin) / "skins";
    if (std::filesystem::exists(shipped / names::kManagerFile)) {
      window.SetSkinFolder(shipped);
    } else {
      test::WriteButtonFunctionSkins(dir / "skins");
      window.SetSkinFolder(dir / "skins");
    }
    output = std::filesystem::path(ZENTAK_TEST_OUTPUT_DIR) / "macro_window";
    std::filesystem::create_directories(output);
  }
  // Grabs the window as it is drawn at this moment and saves it under the output folder; a null
  // picture or one 50 pixels wide or less fails the test, and the save must succeed so the file is
  // there to look at.
  void Shoot(const std::string& file) {
    QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 50);
    ASSERT_TRUE(picture.save(QString::fromStdString((output / file).string())));
  }
  // Sends a key as the platform would: the Qt key is left 0 and only the native scan code carries
  // the key, the evdev code plus 8 as XKB numbers keys, while the timestamp gives the recorder the
  // time of the event.
  void Key(int evdev, QEvent::Type type, quint64 time) {
    QKeyEvent event(type, 0, Qt::NoModifier, quint32(evdev + 8), 0, 0);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
  }
  // Ends the current run with cancel and finishes it, so the same window is free for the next
  // Open.
  void Close() {
    window.reject();
    window.Finish();
  }

  TempDir dir;
  RecordingMainWindow port;
  platform::SimPump pump;
  MacroWindow window{port, &pump};
  std::filesystem::path output;
};

// Starts from the default macro record, then sets the name and the words in order from word 0,
// with the event count equal to the number of words, so an empty list gives a macro with no
// events.
FunctionRecord Macro(std::u16string_view name, std::vector<std::uint16_t> words) {
  FunctionRecord r = DefaultMacroRecord();
  r.SetName(name);
  for (std::size_t i = 0; i < words.size(); ++i) r.block.SetWord(i, words[i]);
  r.block.eventCount = std::uint8_t(words.size());
  return r;
}

// The library file is written before the first Open so the manager finds Reload and Grenade; the
// recorded macro is opened by the name Reload, and the select mode is later opened on Grenade.
TEST_F(MacroWindowLook, EveryMode) {
  MacroLibraryImage image = EmptyLibraryImage();
  image.SetCount(2);
  image.records[0] = Macro(u"Reload", {0x0015, 0xC032, 0x4015});
  image.records[1] = Macro(u"Grenade", {0x0022, 0xC01E, 0x4022});
  auto bytes = SerializeLibrary(image);
  TempDir::Write(MacroLibrary::FilePath(), std::string(bytes.begin(), bytes.end()));

  // The manager with a macro recorded from keys and a mouse click.
  FunctionRecord record = Macro(u"Reload", {});
  ASSERT_TRUE(window.Open(names::kManagerFile, ButtonFunctionMode::kMacroManager, record, nullptr));
  QApplication::setActiveWindow(&window);
  // Recording is started and stopped through the editor's own toggle, and the keys and clicks
  // between carry increasing timestamps so the recorded rows have time between them.
  window.Editor().StartStopFromButton();
  Key(KEY_LEFTSHIFT, QEvent::KeyPress, 1000);
  Key(KEY_R, QEvent::KeyPress, 1080);
  Key(KEY_R, QEvent::KeyRelease, 1150);
  Key(KEY_LEFTSHIFT, QEvent::KeyRelease, 1190);
  window.Editor().MouseEvent(MacroEvent::kLeft, true, 1400, {true, true, false});
  window.Editor().MouseEvent(MacroEvent::kLeft, false, 1460, {true, true, false});
  window.Editor().StartStopFromButton();
  // Ten rows are required before rows 4 and 6 can be selected; Sync then brings the event view up
  // to the list's selection and caret before the picture is taken.
  ASSERT_EQ(window.Editor().List().Count(), 10);
  window.Editor().List().SelectOnly(4);
  window.Editor().List().SetSelected(6, true);
  window.Editor().List().SetCaret(6);
  window.Events()->Sync();
  Shoot("mode3_macro_manager.png");
  // The same recording is shot twice more, once with each insert popup shown, record after and
  // then delay before.
  window.ChooseInsertMode(InsertMode::kRecordAfter);
  Shoot("mode3_insert_record.png");
  window.ChooseInsertMode(InsertMode::kDelayBefore);
  Shoot("mode3_insert_delay.png");
  Close();

  struct Mode {
    ButtonFunctionMode mode;
    const char* skin;
    const char* picture;
    FunctionRecord record;
  } modes[] = {
      {ButtonFunctionMode::kShortcut, names::kShortcutFile, "mode0_shortcut.png", ZeroRecord()},
      {ButtonFunctionMode::kMouseRepeat, names::kFireButtonFile, "mode1_fire_button.png",
       ZeroRecord()},
      {ButtonFunctionMode::kKeyRepeat, names::kFireClickFile, "mode2_fire_click.png", ZeroRecord()},
      {ButtonFunctionMode::kMacroSelect, names::kSelectFile, "mode4_select_macro.png",
       Macro(u"Grenade", {})},
      {ButtonFunctionMode::kSmartKeyDelay, names::kSmartKeyFile, "mode5_smart_key.png",
       ZeroRecord()},
  };
  // A key combination Ctrl+Alt+F5, a right click 30 ms apart five times, the space bar repeated.
  modes[0].record.block.kind = 3;
  // Flags 0 and 2 and word 4 take the same values that the Ctrl+Alt+F5 capture produces in the
  // shortcut test of the window tests.
  modes[0].record.modifiers[0] = modes[0].record.modifiers[2] = 1;
  modes[0].record.block.SetWord(4, 0x003E);
  modes[1].record.block.kind = 2;
  modes[1].record.block.SetWord(0, 0x2002);
  modes[1].record.block.SetWord(1, 0xC01E);
  modes[1].record.block.repeatCount = 5;
  modes[2].record.block.kind = 4;
  modes[2].record.block.SetWord(0, 0x002C);
  modes[2].record.block.SetWord(1, 0xC00A);
  modes[2].record.block.repeatCount = 0;
  // One smart-key value is handed to every mode, and each trace names the picture file so a
  // failing Open points at its mode.
  std::uint8_t smartKey = 120;
  for (Mode& m : modes) {
    SCOPED_TRACE(m.picture);
    ASSERT_TRUE(window.Open(m.skin, m.mode, m.record, &smartKey));
    Shoot(m.picture);
    Close();
  }
}

}  // namespace
}  // namespace macro
