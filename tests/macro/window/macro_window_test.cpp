// The button-function window on small test skins, on Qt's offscreen platform: each mode's OK and
// cancel, the edits' ranges, the macro manager's entries, messages, import and export.
#include "macro/window/macro_window.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <cstring>
#include <functional>

#include "device/language_text.h"
#include "macro/macro_files.h"
#include "macro/window/event_list_view.h"
#include "platform/sim_pump.h"
#include "skin/qt/center_edit.h"
#include "tests/macro/window/test_skins.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/qt_application.h"

namespace macro {
namespace {

namespace names = skin_names::macro;
namespace popup = skin_names::popup;

// A zeroed record with just the kind and action bytes set, the starting record for the modes that
// build their own block.
FunctionRecord ButtonRecord(std::uint8_t kind, std::uint8_t action) {
  FunctionRecord r = ZeroRecord();
  r.block.kind = kind;
  r.block.action = action;
  return r;
}

// Starts from the default macro record and sets the name and the words from word 0 on, with the
// event count equal to the word count cast to a byte.
FunctionRecord MacroNamed(std::u16string_view name, std::vector<std::uint16_t> words) {
  FunctionRecord r = DefaultMacroRecord();
  r.SetName(name);
  for (std::size_t i = 0; i < words.size(); ++i) r.block.SetWord(i, words[i]);
  r.block.eventCount = std::uint8_t(words.size());
  return r;
}

// Compares whole records byte for byte, so every field, name and block included, must match.
bool SameBytes(const FunctionRecord& a, const FunctionRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each test gets a fresh temporary data folder with the small test skins, and one window bound to
// a recording main window, which logs message boxes into port.calls, and to a simulated pump.
class MacroWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("macro_window_test");
  }
  void SetUp() override {
    dir.UseAsRoots();
    test::WriteButtonFunctionSkins(dir / "skins");
    window.SetSkinFolder(dir / "skins");
  }
  // A test that stops on a failed assertion may leave the window shown; cancelling and finishing
  // it here ends that run before the fixture is destroyed.
  void TearDown() override {
    if (window.isVisible()) {
      window.reject();
      window.Finish();
    }
  }

  // Writes the given entries as the library file the window loads; the count is narrowed to 16
  // bits and the entries fill the image's records from index 0.
  void WriteLibrary(const std::vector<FunctionRecord>& entries) {
    MacroLibraryImage image = EmptyLibraryImage();
    image.SetCount(std::uint16_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) image.records[i] = entries[i];
    auto bytes = SerializeLibrary(image);
    TempDir::Write(MacroLibrary::FilePath(), std::string(bytes.begin(), bytes.end()));
  }
  // Open returns false when the mode has nothing to show; only a shown window is made active, and
  // the wait for activation gives up after 1000 ms without failing the test.
  bool Open(ButtonFunctionMode mode, const std::string& file, FunctionRecord& record,
            std::uint8_t* smartKey = nullptr) {
    bool shown = window.Open(file, mode, record, smartKey);
    if (shown) {
      QApplication::setActiveWindow(&window);
      (void)QTest::qWaitForWindowActive(&window, 1000);
    }
    return shown;
  }
  // A press and release in the middle of a skin control, as the mouse would make them.
  static void Click(skin::TSkin* skin, std::string_view name) {
    ASSERT_NE(skin, nullptr);
    skin::TSkinButton* b = skin->FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    skin::Point c = b->main.rect.Centre();
    skin->MousePass(c.x, c.y, true, true);
    skin->MousePass(c.x, c.y, false, true);
    skin->MousePass(-100, -100, false, true);
  }
  // Selects all first so the typed text replaces the edit's content, and the keys go through the
  // edit as real typing would.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The Qt key stays 0 and the key travels only as the native scan code, evdev plus 8 as XKB
  // numbers keys; the millisecond timestamp is what the recorder turns into delays, as a press at
  // 1000 and a release at 1120 become a 120 ms row.
  void Key(int evdev, QEvent::Type type, quint64 time) {
    QKeyEvent event(type, 0, Qt::NoModifier, quint32(evdev + 8), 0, 0);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
  }
  // Clicks the skin's OK and returns Finish's result: kWindowOk, or kWindowCancel when the window
  // refuses the input.
  int Ok() {
    Click(window.MainSkin(), popup::kOk);
    return window.Finish();
  }
  int Cancel() {
    Click(window.MainSkin(), popup::kCancel);
    return window.Finish();
  }

  TempDir dir;
  RecordingMainWindow port;
  platform::SimPump pump;
  MacroWindow window{port, &pump};
};

// Every mode opens on its own skin with a smart-key value of 40 and an OK caption read from the
// skin; the repeat and smart-key edits are typed into in every mode, and the manager also gets an
// inserted delay before cancel.
TEST_F(MacroWindowTest, CancelLeavesTheButtonRecordUntouchedInEveryMode) {
  WriteLibrary({MacroNamed(u"Combo", {0x0004, 0x4004})});
  struct Case {
    ButtonFunctionMode mode;
    const char* file;
    FunctionRecord record;
  } cases[] = {
      {ButtonFunctionMode::kShortcut, names::kShortcutFile, ButtonRecord(3, 19)},
      {ButtonFunctionMode::kMouseRepeat, names::kFireButtonFile, ButtonRecord(2, 18)},
      {ButtonFunctionMode::kKeyRepeat, names::kFireClickFile, ButtonRecord(4, 17)},
      {ButtonFunctionMode::kMacroManager, names::kManagerFile,
       MacroNamed(u"Combo", {0x0004, 0x4004})},
      {ButtonFunctionMode::kMacroSelect, names::kSelectFile,
       MacroNamed(u"Combo", {0x0004, 0x4004})},
      {ButtonFunctionMode::kSmartKeyDelay, names::kSmartKeyFile, ButtonRecord(9, 78)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.file);
    FunctionRecord before = c.record;
    std::uint8_t smartKey = 40;
    ASSERT_TRUE(Open(c.mode, c.file, c.record, &smartKey));
    EXPECT_EQ(window.MainSkin()->FindButton(popup::kOk)->caption, u"OK");
    // Something edited, then cancelled.
    Type(window.RepeatEdit(), "7");
    Type(window.SmartKeyEdit(), "9");
    if (c.mode == ButtonFunctionMode::kMacroManager) window.Editor().InsertDelay();
    EXPECT_EQ(Cancel(), kWindowCancel);
    EXPECT_TRUE(SameBytes(c.record, before));
    EXPECT_EQ(smartKey, 40);
  }
  // The manager's cancel leaves the library file as it was.
  MacroLibrary reread;
  reread.Load(false);
  EXPECT_EQ(reread.Entry(0).block.eventCount, 2);
}

// Ctrl and Alt are clicked, then F5 is captured in the key edit; OK writes five words, 0x0100 for
// Ctrl at word 0, 0x0400 for Alt at word 2 and 0x003E for F5 at word 4, sets modifier flags 0 and
// 2, and Describe spells the result CTRL+ALT+F5.
TEST_F(MacroWindowTest, ShortcutTakesModifiersAndTheCapturedKey) {
  FunctionRecord record = ButtonRecord(3, 19);
  ASSERT_TRUE(Open(ButtonFunctionMode::kShortcut, names::kShortcutFile, record));
  Click(window.MainSkin(), names::kCtrl);
  Click(window.MainSkin(), names::kAlt);
  window.KeyEdit()->setFocus();
  Key(KEY_F5, QEvent::KeyPress, 10);
  Key(KEY_F5, QEvent::KeyRelease, 20);
  EXPECT_EQ(window.KeyEdit()->text(), "F5");
  EXPECT_EQ(Ok(), kWindowOk);
  EXPECT_EQ(record.block.eventCount, 5);
  const std::uint16_t words[] = {0x0100, 0, 0x0400, 0, 0x003E};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(record.block.Word(i), words[i]) << i;
  EXPECT_EQ(record.block.repeatCount, 0);
  EXPECT_EQ(record.modifiers[0], 1);
  EXPECT_EQ(record.modifiers[2], 1);
  EXPECT_EQ(window.Describe(ButtonFunctionMode::kShortcut, record), u"CTRL+ALT+F5");
}

// The record starts with modifier flag 1 set; choosing None disables and unchecks Shift, and OK
// with no modifier then comes back as cancel while the record keeps its bytes.
TEST_F(MacroWindowTest, ShortcutWithOnlyNoneIsRefused) {
  FunctionRecord record = ButtonRecord(3, 19);
  record.modifiers[1] = 1;
  FunctionRecord before = record;
  ASSERT_TRUE(Open(ButtonFunctionMode::kShortcut, names::kShortcutFile, record));
  Click(window.MainSkin(), names::kNone);
  EXPECT_FALSE(window.MainSkin()->FindButton(names::kShift)->enabled);
  EXPECT_FALSE(window.MainSkin()->IsChecked(names::kShift));
  EXPECT_EQ(Ok(), kWindowCancel);
  EXPECT_TRUE(SameBytes(record, before));
}

TEST_F(MacroWindowTest, RepeatedClickClampsSpeedAndRepeat) {
  FunctionRecord record = ButtonRecord(2, 18);
  ASSERT_TRUE(Open(ButtonFunctionMode::kMouseRepeat, names::kFireButtonFile, record));
  // Each row is typed into an edit already holding the previous row's result: 300 clamps to 255, 1
  // rises to 2, letters leave the 2 in place, repeat takes 0 as it is, and speed ends at 30.
  struct Entry {
    skin::CenterEdit* edit;
    const char* typed;
    const char* shown;
  } entries[] = {
      {window.SpeedEdit(), "300", "255"}, {window.SpeedEdit(), "1", "2"},
      {window.SpeedEdit(), "abc", "2"},   {window.RepeatEdit(), "300", "255"},
      {window.RepeatEdit(), "0", "0"},    {window.SpeedEdit(), "30", "30"},
  };
  for (const Entry& e : entries) {
    Type(e.edit, e.typed);
    EXPECT_EQ(e.edit->text(), e.shown) << e.typed;
  }
  // With speed 30 and repeat 12, choosing mouse button 1 shows Right click; OK writes two words
  // each followed by 0xC01E, whose low byte 0x1E is the speed 30, four events and repeat 12, and
  // keeps kind 2 and action 18.
  Type(window.RepeatEdit(), "12");
  window.ChooseMouseButton(1);
  EXPECT_EQ(window.MainSkin()->FindButton(names::kBtn)->caption, u"Right click");
  EXPECT_EQ(Ok(), kWindowOk);
  const std::uint16_t words[] = {0x2002, 0xC01E, 0x6002, 0xC01E};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(record.block.Word(i), words[i]) << i;
  EXPECT_EQ(record.block.eventCount, 4);
  EXPECT_EQ(record.block.repeatCount, 12);
  EXPECT_EQ(record.block.kind, 2);
  EXPECT_EQ(record.block.action, 18);
  EXPECT_EQ(window.Describe(ButtonFunctionMode::kMouseRepeat, record), u"Right click");
}

// OK without a captured key is refused. With only a space press captured, speed 255 and repeat 3,
// OK writes 0x002C and 0x402C, each followed by 0xC0FF, 0xFF being the speed 255.
TEST_F(MacroWindowTest, RepeatedKeyNeedsACapturedKey) {
  FunctionRecord record = ButtonRecord(4, 17);
  ASSERT_TRUE(Open(ButtonFunctionMode::kKeyRepeat, names::kFireClickFile, record));
  EXPECT_EQ(Ok(), kWindowCancel);

  ASSERT_TRUE(Open(ButtonFunctionMode::kKeyRepeat, names::kFireClickFile, record));
  window.KeyEdit()->setFocus();
  Key(KEY_SPACE, QEvent::KeyPress, 0);
  Type(window.SpeedEdit(), "255");
  Type(window.RepeatEdit(), "3");
  EXPECT_EQ(Ok(), kWindowOk);
  const std::uint16_t words[] = {0x002C, 0xC0FF, 0x402C, 0xC0FF};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(record.block.Word(i), words[i]) << i;
  EXPECT_EQ(record.block.repeatCount, 3);
  // Reopened, the page shows what the record holds.
  ASSERT_TRUE(Open(ButtonFunctionMode::kKeyRepeat, names::kFireClickFile, record));
  EXPECT_EQ(window.SpeedEdit()->text(), "255");
  EXPECT_EQ(window.RepeatEdit()->text(), "3");
  EXPECT_EQ(window.CapturedWord(), 0x002C);
  EXPECT_EQ(Cancel(), kWindowCancel);
}

// The edit starts from the value the pointer gives, 40, and clamps 300 to 255; only OK writes the
// value back through the pointer.
TEST_F(MacroWindowTest, SmartKeyDelayClampsAndReturnsOnOk) {
  FunctionRecord record = ButtonRecord(9, 78);
  std::uint8_t delay = 40;
  ASSERT_TRUE(Open(ButtonFunctionMode::kSmartKeyDelay, names::kSmartKeyFile, record, &delay));
  EXPECT_EQ(window.SmartKeyEdit()->text(), "40");
  EXPECT_EQ(window.MainSkin()->FindButton(names::kSmartKeyString2)->caption, u"(1-255 ms)");
  Type(window.SmartKeyEdit(), "300");
  EXPECT_EQ(window.SmartKeyEdit()->text(), "255");
  EXPECT_EQ(Ok(), kWindowOk);
  EXPECT_EQ(delay, 255);
}

// With no library entries the select mode has nothing to offer: Open returns false and shows
// nothing, and Run likewise ends in cancel.
TEST_F(MacroWindowTest, MacroChoiceFromAnEmptyLibraryShowsNothing) {
  FunctionRecord record = ButtonRecord(8, 55);
  EXPECT_FALSE(Open(ButtonFunctionMode::kMacroSelect, names::kSelectFile, record));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.Run(names::kSelectFile, ButtonFunctionMode::kMacroSelect, record, nullptr),
            kWindowCancel);
}

// Two entries are offered, and the menu shows A&B as A&&B, since a single & in a Qt action's text
// marks a shortcut letter. Choosing entry 1 and Repeat always copies Combo's name, event count and
// words into the record with untilPress set.
TEST_F(MacroWindowTest, MacroChoiceTakesTheEntryAndItsRepeatMode) {
  WriteLibrary({MacroNamed(u"A&B", {0x0004, 0x4004}), MacroNamed(u"Combo", {0x0005, 0x4005})});
  FunctionRecord record = ButtonRecord(8, 55);
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroSelect, names::kSelectFile, record));
  std::unique_ptr<QMenu> menu(window.BuildLibraryMenu());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "A&&B");
  window.ChooseLibraryEntry(1);
  EXPECT_EQ(window.MainSkin()->FindButton(names::kMacroSelect)->caption, u"Combo");
  Click(window.MainSkin(), names::kRepeatAlways);
  EXPECT_EQ(Ok(), kWindowOk);
  EXPECT_EQ(record.Name(), u"Combo");
  EXPECT_EQ(record.block.kind, 0x88);
  EXPECT_EQ(record.block.eventCount, 2);
  EXPECT_EQ(record.block.Word(0), 0x0005);
  EXPECT_EQ(record.untilPress, 1);
}

// Gone is not in the library, so no entry is selected and the working record is the default macro,
// while the name list still shows the one stored entry.
TEST_F(MacroWindowTest, ManagerForAnUnknownNameStartsWithNoSelection) {
  WriteLibrary({MacroNamed(u"Combo", {0x0004, 0x4004})});
  FunctionRecord record = MacroNamed(u"Gone", {0x0005});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  EXPECT_EQ(window.Library().Selected(), -1);
  EXPECT_TRUE(SameBytes(window.Library().Working(), DefaultMacroRecord()));
  EXPECT_EQ(window.NameList()->count(), 1);
  // Recording needs a selected macro.
  Click(window.MainSkin(), names::kStartRecord);
  EXPECT_TRUE(port.Called("MessageBox  | Before you start recording, please select the macro!"));
  EXPECT_FALSE(window.Editor().Recording());
}

// New takes its name from the edit and selects the new entry 0. While recording, the record button
// reads STOP and OK is disabled. A press at 1000 and a release at 1120 give three rows, the middle
// one 0xC078, 0x78 being the 120 ms between them; OK saves the library and hands the same bytes
// back to the record.
TEST_F(MacroWindowTest, ManagerNewRecordOkSavesTheLibraryAndHandsBackTheMacro) {
  FunctionRecord record = ButtonRecord(8, 54);
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  Type(window.NameEdit(), "Dash");
  Click(window.MainSkin(), names::kNew);
  ASSERT_EQ(window.Library().Selected(), 0);
  EXPECT_EQ(window.Library().Entry(0).Name(), u"Dash");
  Click(window.MainSkin(), names::kStartRecord);
  ASSERT_TRUE(window.Editor().Recording());
  EXPECT_EQ(window.MainSkin()->FindButton(names::kStartRecord)->caption, u"STOP");
  EXPECT_FALSE(window.MainSkin()->FindButton(popup::kOk)->enabled);
  Key(KEY_A, QEvent::KeyPress, 1000);
  Key(KEY_A, QEvent::KeyRelease, 1120);
  Click(window.MainSkin(), names::kStartRecord);
  EXPECT_FALSE(window.Editor().Recording());
  EXPECT_EQ(window.Events()->count(), 3);
  EXPECT_EQ(Ok(), kWindowOk);
  EXPECT_EQ(record.Name(), u"Dash");
  EXPECT_EQ(record.block.eventCount, 3);
  EXPECT_EQ(record.block.Word(1), 0xC078);
  MacroLibrary reread;
  reread.Load(false);
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_TRUE(SameBytes(reread.Entry(0), record));
}

TEST_F(MacroWindowTest, ManagerShowsAndKeepsTheButtonsRepeatValue) {
  WriteLibrary({MacroNamed(u"Combo", {0x0004, 0x4004})});
  // The second run follows one with another value: the edit's text from that run is no input.
  for (std::uint8_t repeat : {5, 7}) {
    SCOPED_TRACE(repeat);
    FunctionRecord record = MacroNamed(u"Combo", {0x0004, 0x4004});
    // The repeat value and the block's repeat count are both set, and both must survive OK, in the
    // record and in the library file.
    record.repeatValue = repeat;
    record.block.repeatCount = repeat;
    ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
    EXPECT_EQ(window.RepeatEdit()->text(), QString::number(repeat));
    EXPECT_EQ(Ok(), kWindowOk);
    EXPECT_EQ(record.repeatValue, repeat);
    EXPECT_EQ(record.block.repeatCount, repeat);
    MacroLibrary reread;
    reread.Load(false);
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Entry(0).repeatValue, repeat);
    EXPECT_EQ(reread.Entry(0).block.repeatCount, repeat);
  }
}

// One delay is inserted and committed so that the final OK has a change to keep. Esc is then
// pressed in each focusable part, the window itself included, and the run's result must stay at
// its start value, kWindowCancel, with the window still shown.
TEST_F(MacroWindowTest, EscClosesNothingButTheNameEditAndTheDelayEditorUseIt) {
  WriteLibrary({MacroNamed(u"One", {0x0004, 0x4004})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  window.Editor().List().SelectOnly(0);
  window.Editor().List().SetCaret(0);
  window.Editor().InsertDelay();  // a change the user would lose with the window
  window.CommitDelayEditor();
  ASSERT_EQ(window.Events()->count(), 3);
  QWidget* focusable[] = {window.Events(), window.NameList(), window.RepeatEdit(),
                          window.FixedDelayEdit(), &window};
  for (QWidget* w : focusable) {
    SCOPED_TRACE(w->metaObject()->className());
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.result(), kWindowCancel);  // still the run's start value: nothing closed it
  }
  EXPECT_EQ(Ok(), kWindowOk);
  EXPECT_EQ(record.block.eventCount, 3);
}

TEST_F(MacroWindowTest, DelayOnOffSwitchesOnlyTheDelayBit) {
  WriteLibrary({MacroNamed(u"One", {0x0004, 0x4004})});
  FunctionRecord record = MacroNamed(u"One", {});
  record.recordingOptions = 0x07;  // delays on, fixed, record after
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  // The insert popup keeps its own options, so they are set to 0x07 as well before either skin is
  // tried.
  window.Editor().InsertOptions().recordingOptions = 0x07;
  struct Case {
    const char* skin;
    bool insertPopup;
    std::function<skin::TSkin*()> shown;
    std::function<std::uint8_t()> options;
  } cases[] = {
      {"main", false, [&] { return window.MainSkin(); },
       [&] { return window.Library().Working().recordingOptions; }},
      {"insert", true, [&] { return window.InsertSkin(); },
       [&] { return window.Editor().InsertOptions().recordingOptions; }},
  };
  // For each skin, clicking Delay on/off takes 0x07 to 0x06 and back, clearing and setting only
  // bit 0, and the fixed choice survives being switched off and on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    if (c.insertPopup) window.ChooseInsertMode(InsertMode::kRecordAfter);
    skin::TSkin* shown = c.shown();
    ASSERT_EQ(c.options(), 0x07);
    ASSERT_TRUE(shown->IsChecked(names::kDelayOnOff));
    Click(shown, names::kDelayOnOff);  // off
    EXPECT_EQ(c.options(), 0x06);
    EXPECT_TRUE(shown->IsChecked(names::kDelayOff));
    Click(shown, names::kDelayOnOff);  // on again: fixed, as before
    EXPECT_EQ(c.options(), 0x07);
    EXPECT_TRUE(shown->IsChecked(names::kDelayOnFixed));
  }
  // The insert popup opened by the second case is cancelled before OK; the record and the reread
  // library keep 0x07.
  Click(window.InsertSkin(), popup::kCancel);
  EXPECT_EQ(Ok(), kWindowOk);
  EXPECT_EQ(record.recordingOptions, 0x07);
  MacroLibrary reread;
  reread.Load(false);
  EXPECT_EQ(reread.Entry(0).recordingOptions, 0x07);
}

// Answer 2 declines and answer 1 accepts the confirmation the recording main window returns.
// Delete all first keeps both rows, then clears them and the entry's event count; Delete, still
// accepted, removes One and leaves index 0 selected, now Two.
TEST_F(MacroWindowTest, DeleteAndDeleteAllAskFirst) {
  WriteLibrary({MacroNamed(u"One", {0x0004, 0x4004}), MacroNamed(u"Two", {0x0005, 0x4005})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  ASSERT_EQ(window.Library().Selected(), 0);
  port.messageBoxAnswer = 2;
  Click(window.MainSkin(), names::kItemDeleteAll);
  EXPECT_TRUE(port.Called("MessageBox  | DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?"));
  EXPECT_EQ(window.Events()->count(), 2);
  port.messageBoxAnswer = 1;
  Click(window.MainSkin(), names::kItemDeleteAll);
  EXPECT_EQ(window.Events()->count(), 0);
  EXPECT_EQ(window.Library().Entry(0).block.eventCount, 0);

  Click(window.MainSkin(), names::kDelete);
  EXPECT_EQ(window.Library().Count(), 1);
  EXPECT_EQ(window.Library().Selected(), 0);
  EXPECT_EQ(window.NameEdit()->text(), "Two");
  EXPECT_TRUE(port.Called("MessageBox  | DO YOU REALLY WANT TO DELETE THE MACRO?"));
  EXPECT_EQ(Cancel(), kWindowCancel);
}

// A taken name turns the edit's style fuchsia, and Enter on it selects that entry instead of
// renaming the current one; a free name with Enter renames the selected entry, and Esc brings the
// edit back to the current name with the window still shown.
TEST_F(MacroWindowTest, NameEditTurnsFuchsiaOnATakenNameAndEnterSelectsIt) {
  WriteLibrary({MacroNamed(u"One", {0x0004}), MacroNamed(u"Two", {0x0005})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  Type(window.NameEdit(), "Two");
  EXPECT_TRUE(window.NameEdit()->styleSheet().contains("#FF00FF"));
  QTest::keyClick(window.NameEdit(), Qt::Key_Return);
  EXPECT_EQ(window.Library().Selected(), 1);
  EXPECT_EQ(window.Library().Entry(0).Name(), u"One");

  Type(window.NameEdit(), "Three");
  EXPECT_FALSE(window.NameEdit()->styleSheet().contains("#FF00FF"));
  QTest::keyClick(window.NameEdit(), Qt::Key_Return);
  EXPECT_EQ(window.Library().Entry(1).Name(), u"Three");
  Type(window.NameEdit(), "Four");
  QTest::keyClick(window.NameEdit(), Qt::Key_Escape);
  EXPECT_EQ(window.NameEdit()->text(), "Three");
  EXPECT_TRUE(window.isVisible());  // Esc belongs to the edit, not to the window
}

// Row 1 holds 0xC014, shown as 20 ms. The editor opened from the event menu discards 99 on Esc, so
// the word stays. A new delay line opened by InsertDelay takes 20000, which is stored as 0xFFFF,
// the largest 16-bit word, and makes four events.
TEST_F(MacroWindowTest, DelayEditorCommitsOnEnterAndKeepsOnEsc) {
  WriteLibrary({MacroNamed(u"One", {0x0004, 0xC014, 0x4004})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  window.Editor().List().SelectOnly(1);
  window.Editor().List().SetCaret(1);
  std::unique_ptr<QMenu> menu(window.BuildEventMenu());
  QAction* edit = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "Edit Delay") edit = a;
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  ASSERT_TRUE(window.DelayEditor()->isVisible());
  EXPECT_EQ(window.DelayEditor()->text(), "20 ms");
  Type(window.DelayEditor(), "99");
  QTest::keyClick(window.DelayEditor(), Qt::Key_Escape);
  EXPECT_FALSE(window.DelayEditor()->isVisible());
  EXPECT_EQ(window.Library().Entry(0).block.Word(1), 0xC014);

  window.Editor().InsertDelay();  // opens the editor on a new 20 ms line before line 2
  ASSERT_TRUE(window.DelayEditor()->isVisible());
  Type(window.DelayEditor(), "20000");
  QTest::keyClick(window.DelayEditor(), Qt::Key_Return);
  EXPECT_EQ(window.Library().Entry(0).block.Word(1), 0xFFFF);
  EXPECT_EQ(window.Library().Entry(0).block.eventCount, 4);
}

// The insert button opens popup 1, record after, with its OK disabled; recording a B press adds a
// row, and cancelling the popup takes both the view and the library entry back to two events. The
// delay-after popup starts at 20, and 35 is inserted after row 0 as 0xC023, 0x23 being 35.
TEST_F(MacroWindowTest, InsertPopupRecordsAndCancelRestores) {
  WriteLibrary({MacroNamed(u"One", {0x0004, 0x4004})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  window.Editor().List().SelectOnly(0);
  window.Editor().List().SetCaret(0);
  Click(window.MainSkin(), names::kItemInsert);
  ASSERT_EQ(window.InsertPopup(), 1);  // record after, the initial mode
  EXPECT_EQ(window.MainSkin()->FindButton(names::kCaptionInsertOption)->caption, u"INSERT");
  EXPECT_FALSE(window.InsertSkin()->FindButton(popup::kOk)->enabled);
  Click(window.InsertSkin(), names::kStartRecord);
  ASSERT_TRUE(window.Editor().Recording());
  Key(KEY_B, QEvent::KeyPress, 0);
  EXPECT_EQ(window.Events()->count(), 3);
  Click(window.InsertSkin(), popup::kCancel);
  EXPECT_EQ(window.InsertPopup(), 0);
  EXPECT_EQ(window.Events()->count(), 2);
  EXPECT_EQ(window.Library().Entry(0).block.eventCount, 2);

  window.ChooseInsertMode(InsertMode::kDelayAfter);
  ASSERT_EQ(window.InsertPopup(), 2);
  EXPECT_EQ(window.InsertDelayEdit()->text(), "20");
  Type(window.InsertDelayEdit(), "35");
  Click(window.InsertDelaySkin(), popup::kOk);
  EXPECT_EQ(window.InsertPopup(), 0);
  ASSERT_EQ(window.Library().Entry(0).block.eventCount, 3);
  EXPECT_EQ(window.Library().Entry(0).block.Word(1), 0xC023);
}

TEST_F(MacroWindowTest, DamagedImportChangesNothingAndSaysSo) {
  WriteLibrary({MacroNamed(u"One", {0x0004})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  // 302 bytes is the size of an exported macro file, but this all-0x01 content is refused: the
  // library keeps its one entry and exactly one message is shown.
  TempDir::Write(dir / "bad.macro", std::string(302, '\x01'));
  window.SetFileDialogs({nullptr, [&] { return dir / "bad.macro"; }});
  Click(window.MainSkin(), names::kImportMacro);
  EXPECT_EQ(window.Library().Count(), 1);
  ASSERT_EQ(port.calls.size(), 1u);
  EXPECT_NE(port.calls[0].find("Nothing was imported"), std::string::npos);
  // The tables have no entry for it: the message comes in the table's language all the same.
  device::SetLanguageCodeLookup([] { return 6; });  // German
  Click(window.MainSkin(), names::kImportMacro);
  // The lookup is reset right away so that later tests get the default language again.
  device::SetLanguageCodeLookup(nullptr);
  ASSERT_EQ(port.calls.size(), 2u);
  EXPECT_NE(port.calls[1].find("Es wurde nichts importiert."), std::string::npos);
}

TEST_F(MacroWindowTest, FullLibraryRefusesANewEntryWithAMessage) {
  // The names pair letter i % 26 with letter i / 26, so all 100 names differ, from MAa for i = 0
  // to MVd for i = 99.
  std::vector<FunctionRecord> entries;
  for (int i = 0; i < 100; ++i)
    entries.push_back(MacroNamed(u"M" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                     std::u16string(1, char16_t(u'a' + i / 26)),
                                 {0x0004}));
  WriteLibrary(entries);
  FunctionRecord record = ButtonRecord(8, 54);
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  EXPECT_FALSE(window.MainSkin()->FindButton(names::kNew)->enabled);
  // The disabled New is fired directly; the window still refuses it, keeps 100 entries and shows
  // one message naming the limit.
  window.MainSkin()->FireClick(names::kNew);
  EXPECT_EQ(window.Library().Count(), 100);
  ASSERT_EQ(port.calls.size(), 1u);
  EXPECT_NE(port.calls[0].find("100 macros"), std::string::npos);
}

// The export dialog is handed the proposed name Combo.macro and returns a path without the
// extension, yet the file lands as Combo.macro with 302 bytes.
TEST_F(MacroWindowTest, ExportThenImportOnAFreshDataFolderGivesTheSame302Bytes) {
  WriteLibrary({MacroNamed(u"Combo", {0x0004, 0xC014, 0x4004})});
  FunctionRecord record = MacroNamed(u"Combo", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  std::filesystem::path exported = dir / "out" / "Combo";
  std::filesystem::create_directories(exported.parent_path());
  std::u16string proposed;
  window.SetFileDialogs({[&](const std::u16string& name) {
                           proposed = name;
                           return exported;
                         },
                         nullptr});
  Click(window.MainSkin(), names::kExportMacro);
  EXPECT_EQ(proposed, u"Combo.macro");
  std::string first = TempDir::Read(dir / "out" / "Combo.macro");
  ASSERT_EQ(first.size(), 302u);
  EXPECT_EQ(Cancel(), kWindowCancel);

  // A second empty data folder becomes the roots, so the reopened manager starts with an empty
  // library; the import reads the exported file, and a second export to again.macro must give the
  // same bytes.
  TempDir fresh;
  fresh.UseAsRoots();
  window.SetFileDialogs({[&](const std::u16string&) { return fresh / "again.macro"; },
                         [&] { return dir / "out" / "Combo.macro"; }});
  FunctionRecord empty = ButtonRecord(8, 54);
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, empty));
  Click(window.MainSkin(), names::kImportMacro);
  ASSERT_EQ(window.Library().Count(), 1);
  EXPECT_EQ(window.Library().Entry(0).Name(), u"Combo");
  Click(window.MainSkin(), names::kExportMacro);
  EXPECT_EQ(TempDir::Read(fresh / "again.macro"), first);
  EXPECT_EQ(Cancel(), kWindowCancel);
}

// While recording, a macro taken from the device with an empty name is adopted and named [00000].
TEST_F(MacroWindowTest, AMacroAdoptedFromTheMouseShowsInTheOpenManager) {
  WriteLibrary({MacroNamed(u"One", {0x0004, 0x4004})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  window.Editor().StartStopFromButton();
  ASSERT_TRUE(window.Editor().Recording());
  FunctionRecord fromMouse = MacroNamed(u"", {0x0005, 0xC00A, 0x4005});
  window.AdoptDeviceMacro(fromMouse);
  EXPECT_EQ(fromMouse.Name(), u"[00000]");
  // The window followed: recording stopped, the list shows both entries, "One" still selected.
  EXPECT_FALSE(window.Editor().Recording());
  ASSERT_EQ(window.NameList()->count(), 2);
  EXPECT_EQ(window.NameList()->item(1)->text(), "[00000]");
  EXPECT_EQ(window.Library().Selected(), 0);
  EXPECT_EQ(window.Events()->count(), 2);
}

// The expected values treat Tint as a weighted mix, 172/256 of the colour plus 84/256 of the
// selection colour (166, 202, 240), rounded down per channel, so black gives only the selection
// part.
TEST_F(MacroWindowTest, SelectedRowsAreTintedTowardsTheSelectionColour) {
  EXPECT_EQ(EventListView::Tint(qRgb(0, 0, 0)),
            qRgb(84 * 166 / 256, 84 * 202 / 256, 84 * 240 / 256));
  EXPECT_EQ(EventListView::Tint(qRgb(255, 255, 255)),
            qRgb((255 * 172 + 84 * 166) / 256, (255 * 172 + 84 * 202) / 256,
                 (255 * 172 + 84 * 240) / 256));
  WriteLibrary({MacroNamed(u"One", {0x0004, 0x4004})});
  FunctionRecord record = MacroNamed(u"One", {});
  ASSERT_TRUE(Open(ButtonFunctionMode::kMacroManager, names::kManagerFile, record));
  window.Editor().List().SelectOnly(1);
  // Row 1 is selected and row 0 is not, and both rows are drawn 300 pixels wide.
  QImage plain = window.Events()->RenderRow(0, 300);
  QImage selected = window.Events()->RenderRow(1, 300);
  // Far right of the key column: only the skin background, tinted on the selected row.
  QRgb background = plain.pixel(295, 2);
  EXPECT_EQ(background, qRgb(28, 28, 34));
  EXPECT_EQ(selected.pixel(295, 2), EventListView::Tint(background));
}

}  // namespace
}  // namespace macro
