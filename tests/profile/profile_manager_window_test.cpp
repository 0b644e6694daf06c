// The profile manager on the shipped skin, offscreen, driven by synthetic keys and clicks.
#include "profile/profile_manager_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/utf16.h"
#include "device/language_text.h"
#include "platform/qt_pump.h"
#include "profile/open_profile_manager.h"
#include "profile/session_notice.h"
#include "skin/control_names.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/temp_dir.h"
#include "ui/language/language_table.h"
#include "tests/support/qt_application.h"

namespace profile {
namespace {

namespace pm = skin_names::profile_manager;
namespace popup = skin_names::popup;

// The shipped skin set, generated into the build tree.
std::filesystem::path ShippedSkins() {
  // With ZENTAK_BIN_DIR unset, the path becomes the relative "skins", which is looked up from the
  // working directory.
  const char* bin = std::getenv("ZENTAK_BIN_DIR");
  return std::filesystem::path(bin ? bin : "") / "skins";
}

// A skin with every control the window looks up, the alternative close elements included, on
// plain pictures.
void WriteTestSkin(const std::filesystem::path& folder) {
  using skin::test::Bmp24;
  using skin::test::Solid;
  // The Normal, Over and Down pictures differ only in colour, so a control's state shows only as a
  // colour change.
  TempDir::Write(folder / "pm_normal.bmp", Bmp24(Solid(600, 400, skin::Rgb(0x12, 0x14, 0x19))));
  TempDir::Write(folder / "pm_over.bmp", Bmp24(Solid(600, 400, skin::Rgb(0x2E, 0x33, 0x3D))));
  TempDir::Write(folder / "pm_down.bmp", Bmp24(Solid(600, 400, skin::Rgb(0xE0, 0x24, 0x2F))));
  // Entries 15 to 20 are the alternative OK and close names, placed as 8-by-8 controls in a row
  // along the bottom.
  std::string ini =
      "[SCREEN]\nNormal=pm_normal.bmp\nOver=pm_over.bmp\nDown=pm_down.bmp\n[BUTTONPOS]\n"
      "1=Caption Title, 16,8,568,28\n2=Caption Profile List, 16,44,220,20\n"
      "3=Caption Profile Item, 260,44,320,20\n4=Caption Profile Name, 260,70,320,20\n"
      "5=Caption Hint Profile Name, 260,94,320,20\n6=Profile name, 260,118,320,24\n"
      "7=Caption Profile Path, 260,150,320,20\n8=Gaming path to executeable, 260,174,250,24\n"
      "9=browser1, 516,174,64,24\n10=Import, 260,210,96,28\n11=Export, 364,210,96,28\n"
      "12=Profile Apply, 468,210,112,28\n13=BUTTON_OK, 364,356,104,28\n"
      "14=BUTTON_CANCEL, 476,356,104,28\n15=OK, 16,380,8,8\n16=Ok, 28,380,8,8\n"
      "17=Cancel, 40,380,8,8\n18=Cancle, 52,380,8,8\n19=Exit, 64,380,8,8\n"
      "20=BUTTON_EXIT, 76,380,8,8\n";
  // Each of the five profiles gets a row control rN named ProfileN and a label lN named ProfileN_1
  // on the same line, with the label at x 16 and the row at x 100.
  for (int n = 1; n <= 5; ++n) {
    // Rows step down 32 pixels from y 70: n 1 gives 70 and n 5 gives 70 + 32 * 4 = 198, so with a
    // height of 28 the last row ends at 226.
    const int y = 70 + 32 * (n - 1);
    ini += "r" + std::to_string(n) + "=Profile" + std::to_string(n) + ", 100," + std::to_string(y) +
           ",136,28\n";
    ini += "l" + std::to_string(n) + "=Profile" + std::to_string(n) + "_1, 16," +
           std::to_string(y) + ",80,28\n";
  }
  // Written under the profile-manager file name from skin_names, so a window loading this folder
  // finds this layout.
  TempDir::Write(folder / pm::kFile, ini);
}

// Host that records each call the window makes and keeps a device record those calls change, so
// tests can check both the calls and what the window shows afterwards.
class RecordingHost : public ProfileManagerHost {
 public:
  // Whatever is applied becomes the device record, so a later DeviceRecord call returns the last
  // applied state.
  void ApplyProfileRecord(const ProfileManagerRecord& record) override {
    applied.push_back(record);
    device = record;
  }
  // Changes only the device record; the Apply/Import test expects the window to show the imported
  // name afterwards and to apply a record carrying the imported path.
  void ImportProfile(int index) override {
    imports.push_back(index);
    device.SetName(index, u"Imported");
    device.SetPath(index, u"/imported/game");
  }
  void ExportProfile(int index) override { exports.push_back(index); }
  ProfileManagerRecord DeviceRecord() override { return device; }
  // Logs each call as "on" or "off", with " remember" appended when remember is set, so a whole
  // sequence can be compared as strings.
  void SetWatcherActive(bool active, bool remember) override {
    watcher.push_back(std::string(active ? "on" : "off") + (remember ? " remember" : ""));
  }

  ProfileManagerRecord device{};
  std::vector<ProfileManagerRecord> applied;
  std::vector<int> imports, exports;
  std::vector<std::string> watcher;
};

class ProfileManagerWindowTest : public ::testing::Test {
 protected:
  // One application serves the whole suite, and widgets need it before any window is built.
  static void SetUpTestSuite() {
    test_support::EnsureApplication("profile_manager_tests");
  }
  ProfileManagerWindowTest() {
    // Three indices answer with button texts and every other index with an empty string; the label
    // captions such as PROFILE4 are expected to be built from the "PROFILE" text.
    device::SetLanguageLookup([](int index) -> std::u16string {
      switch (index) {
        case 80: return u"OK";
        case 82: return u"CANCEL";
        case 86: return u"PROFILE";
        default: return u"";
      }
    });
    // Stores the names Profile 1 to Profile 5 in slots 0 to 4, while the paths stay empty, which
    // the restore test relies on.
    for (int i = 0; i < 5; ++i) record.SetName(i, u"Profile " + utf16::FromUtf8(std::to_string(i + 1)));
    // Slot 1 is selected, so the window opens on "Profile 2" and the row Profile2 is the checked
    // one.
    record.selected = 1;
  }
  // Clears the lookup so the table set here does not carry over into tests that run later.
  ~ProfileManagerWindowTest() override { device::SetLanguageLookup({}); }

  // Runs the window; `steps` runs once it is shown and must end it.
  int Run(std::function<void()> steps) {
    // A zero-delay timer fires only once window.Run has entered its loop, so the steps see the
    // shown window; because the window is the timer's context, the functor is dropped if the
    // window is destroyed.
    QTimer::singleShot(0, &window, [&, steps] {
      // Activating the window lets it receive the synthetic keys and take focus.
      window.activateWindow();
      QApplication::setActiveWindow(&window);
      steps();
      // Closing with 99 keeps Run from waiting forever and makes any expected kOk or kCancel check
      // fail.
      if (window.isVisible()) window.done(99);  // a test that forgot to close fails below
    });
    // Run blocks until the window closes and returns its result; on OK the edits land in record,
    // which the tests read afterwards, while cancel leaves record as it was.
    return window.Run(skinFolder, record, {}, host);
  }

  skin::SkinView* View() { return window.findChild<skin::SkinView*>(); }
  QPoint Centre(const std::string& control) {
    // Takes the integer midpoint of the control's skin rectangle; FindButton must find the
    // control, because its result is dereferenced at once.
    const skin::Rect r = window.Skin()->FindButton(control)->skinRect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(const std::string& control, Qt::MouseButton button = Qt::LeftButton) {
    // Moving first lets the view see the pointer over the control before the press, as a real
    // click would.
    QTest::mouseMove(View(), Centre(control));
    QTest::mouseClick(View(), button, {}, Centre(control));
  }
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Selecting all makes the typed text replace the current contents instead of adding to them;
    // no Return is sent, so the text is not yet committed.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  std::filesystem::path skinFolder = ShippedSkins();
  // Declared before window, which is built with it, so the pump exists for the window's whole
  // life.
  platform::QtPump pump;
  ProfileManagerWindow window{nullptr, pump};
  RecordingHost host;
  // Zero-initialised here; the constructor then fills in the names and the selection.
  ProfileManagerRecord record{};
};

TEST_F(ProfileManagerWindowTest, ShowsTheSelectedProfileAndRowsAndRestsTheWatcher) {
  std::u16string nameShown, rowCaption, labelCaption;
  bool nameFocused = false, selectedAll = false, rowChecked = false, otherChecked = true;
  // Every reading is taken inside the steps, because the skin and its controls exist only while
  // Run is active.
  const int result = Run([&] {
    nameShown = window.NameEdit()->text().toStdU16String();
    nameFocused = window.NameEdit()->hasFocus();
    // True only if the whole name is selected, ready to be typed over.
    selectedAll = window.NameEdit()->selectedText() == window.NameEdit()->text();
    rowCaption = window.Skin()->FindButton("Profile4")->caption;
    // Label captions are expected to join the looked-up "PROFILE" text and the row number without
    // a space, unlike row captions, which show the profile names.
    labelCaption = window.Skin()->FindButton("Profile4_1")->caption;
    rowChecked = window.Skin()->IsChecked("Profile2");
    otherChecked = window.Skin()->IsChecked("Profile1");
    Click(popup::kCancel);
  });
  EXPECT_EQ(result, ProfileManagerWindow::kCancel);
  EXPECT_EQ(nameShown, u"Profile 2");
  EXPECT_TRUE(nameFocused);
  EXPECT_TRUE(selectedAll);
  EXPECT_EQ(rowCaption, u"Profile 4");
  EXPECT_EQ(labelCaption, u"PROFILE4");
  EXPECT_TRUE(rowChecked);
  EXPECT_FALSE(otherChecked);
  // The watcher is switched off while the window is open and back on when it closes, both times
  // without remember.
  EXPECT_EQ(host.watcher, (std::vector<std::string>{"off", "on"}));
  EXPECT_FALSE(window.Skin());  // the skin lives only while the window runs
}

TEST_F(ProfileManagerWindowTest, ANameStopsAtTwentyCharactersAndKeepsItsZero) {
  const int result = Run([&] {
    // Only the first 20 letters, up to T, are expected to be kept.
    Type(window.NameEdit(), "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 typed
    QTest::keyClick(window.NameEdit(), Qt::Key_Return);
    Click(popup::kOk);
  });
  ASSERT_EQ(result, ProfileManagerWindow::kOk);
  EXPECT_EQ(record.Name(1), u"ABCDEFGHIJKLMNOPQRST");
  // The stored name uses two bytes per character with the low byte first, so the twentieth
  // character T starts at byte (20 - 1) * 2 = 38, and bytes 40 and 41 hold the terminating zero.
  EXPECT_EQ(record.names[1][38], 'T');
  EXPECT_EQ(record.names[1][40], 0);
  EXPECT_EQ(record.names[1][41], 0);
}

TEST_F(ProfileManagerWindowTest, ClickingAnotherRowStoresTheTypedNameForThePreviousProfileFirst) {
  std::u16string nameAfter, previousRow;
  int selectedAfter = -1;
  const int result = Run([&] {
    Type(window.NameEdit(), "Raid night");  // no Enter
    // Switching rows is expected to commit the pending text to the previous profile before
    // Profile4 is loaded.
    Click("Profile4");
    selectedAfter = window.State().Selected();
    nameAfter = window.NameEdit()->text().toStdU16String();
    previousRow = window.Skin()->FindButton("Profile2")->caption;
    Click(popup::kOk);
  });
  ASSERT_EQ(result, ProfileManagerWindow::kOk);
  EXPECT_EQ(record.Name(1), u"Raid night");
  EXPECT_EQ(previousRow, u"Raid night");
  // Row Profile4 is slot 3, because row names count from 1 and slots count from 0.
  EXPECT_EQ(selectedAfter, 3);
  EXPECT_EQ(nameAfter, u"Profile 4");
  EXPECT_EQ(record.Selected(), 3);
}

TEST_F(ProfileManagerWindowTest, EscAndARightClickTakeBackWhatTheEditsHold) {
  const int result = Run([&] {
    Type(window.NameEdit(), "Typo");
    QTest::keyClick(window.NameEdit(), Qt::Key_Escape);  // restores, does not close
    Type(window.PathEdit(), "/tmp/wrong");
    // A right click is expected to restore the path edit to the stored path, which is empty for
    // slot 1.
    Click("Caption Profile List", Qt::RightButton);
    Click(popup::kOk);
  });
  ASSERT_EQ(result, ProfileManagerWindow::kOk);
  EXPECT_EQ(record.Name(1), u"Profile 2");
  EXPECT_EQ(record.Path(1), u"");
}

TEST_F(ProfileManagerWindowTest, AnEnteredProgramIsStoredAndShownAsItsCanonicalPath) {
  TempDir games;
  TempDir::Write(games / "real" / "game.exe", "MZ");
  // The link points at the folder, so the entered path differs from the canonical one only through
  // the link.
  std::filesystem::create_directory_symlink(games / "real", games / "link");
  QString shown;
  const int result = Run([&] {
    Type(window.PathEdit(), QString::fromStdString((games / "link" / "game.exe").string()));
    // Return commits the path, and the edit is expected to show the resolved canonical form before
    // OK is pressed.
    QTest::keyClick(window.PathEdit(), Qt::Key_Return);
    shown = window.PathEdit()->text();
    Click(popup::kOk);
  });
  ASSERT_EQ(result, ProfileManagerWindow::kOk);
  // canonical also resolves any link inside the temporary folder's own path, so the expected text
  // matches what the window resolves.
  const std::string canonical = std::filesystem::canonical(games / "real" / "game.exe").string();
  EXPECT_EQ(record.Path(1), utf16::FromUtf8(canonical));
  EXPECT_EQ(shown.toStdString(), canonical);
}

TEST_F(ProfileManagerWindowTest, ApplyThenCancelKeepsWhatWasAppliedAndImportShowsTheNewProfile) {
  std::u16string nameAfterImport;
  const int result = Run([&] {
    Type(window.NameEdit(), "Applied");
    QTest::keyClick(window.NameEdit(), Qt::Key_Return);
    Click(pm::kProfileApply);
    // The second name is committed with Return but never applied, so it must not reach the host's
    // applied records.
    Type(window.NameEdit(), "Not applied");
    QTest::keyClick(window.NameEdit(), Qt::Key_Return);
    Click(pm::kExport);
    // Export only logs the slot, while import changes the host's device record, which the window
    // then shows and applies.
    Click(pm::kImport);
    nameAfterImport = window.NameEdit()->text().toStdU16String();
    Click(popup::kCancel);
  });
  EXPECT_EQ(result, ProfileManagerWindow::kCancel);
  ASSERT_EQ(host.applied.size(), 2u);  // "Profile Apply", then the import's
  EXPECT_EQ(host.applied[0].Name(1), u"Applied");
  EXPECT_EQ(host.exports, (std::vector<int>{1}));
  EXPECT_EQ(host.imports, (std::vector<int>{1}));
  EXPECT_EQ(nameAfterImport, u"Imported");
  EXPECT_EQ(host.applied[1].Path(1), u"/imported/game");
  EXPECT_EQ(record.Name(1), u"Profile 2");  // cancel leaves the caller's record alone
}

TEST_F(ProfileManagerWindowTest, EveryOkAndCancelElementClosesTheWindow) {
  TempDir skins;
  WriteTestSkin(skins.path());
  // Every Run below loads this folder instead of the shipped skins.
  skinFolder = skins.path();
  struct Case {
    const char* control;
    int result;
  } cases[] = {{"BUTTON_OK", 1}, {"OK", 1},     {"Ok", 1},   {"BUTTON_CANCEL", 2},
               {"Cancel", 2},    {"Cancle", 2}, {"Exit", 2}, {"BUTTON_EXIT", 2}};
  // The same window runs once per case, and the control name is streamed on failure to tell the
  // cases apart.
  for (const Case& c : cases)
    EXPECT_EQ(Run([&] { window.Skin()->FireClick(c.control); }), c.result) << c.control;
}

TEST_F(ProfileManagerWindowTest, WithoutItsSkinTheWindowAnswersCancelAndShowsNothing) {
  TempDir empty;
  bool shown = false;
  // Queued before Run; if Run returns without showing the window, the timer fires only in the
  // processEvents below, while the window is still hidden.
  QTimer::singleShot(0, &window, [&] { shown = window.isVisible(); });
  EXPECT_EQ(window.Run(empty.path(), record, {}, host), ProfileManagerWindow::kCancel);
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  // Without a skin the watcher is never touched, not even switched off and back on.
  EXPECT_TRUE(host.watcher.empty());
}

TEST_F(ProfileManagerWindowTest, AWaylandSessionIsToldThatOnlyXWaylandProgramsSwitch) {
  // Set before Run so the window sees a Wayland session when it opens; it is unset again before
  // the second Run.
  setenv("XDG_SESSION_TYPE", "wayland", 1);
  bool visible = false;
  QString text;
  Run([&] {
    auto* notice = window.findChild<QLabel*>("sessionNotice");
    visible = notice && notice->isVisible();
    if (notice) text = notice->text();
    // A picture is saved only when the screenshot folder is set, so normal runs are unaffected.
    if (const char* shots = std::getenv("ZENTAK_SCREENSHOT_DIR"))
      window.grab().save(QString::fromStdString(
          (std::filesystem::path(shots) / "profile-manager-wayland.png").string()));
    Click(popup::kCancel);
  });
  unsetenv("XDG_SESSION_TYPE");
  EXPECT_TRUE(visible);
  EXPECT_TRUE(text.contains("XWayland")) << text.toStdString();
  // The second Run on the same window, with the variable gone, must hide the notice; findChild is
  // dereferenced without a check because the first Run showed the label exists.
  Run([&] {
    visible = window.findChild<QLabel*>("sessionNotice")->isVisible();
    Click(popup::kCancel);
  });
  EXPECT_FALSE(visible);
}

TEST(ProgramFiles, TheDialogListsFoldersExecutablesAndWindowsPrograms) {
  TempDir temp;
  TempDir::Write(temp / "tool", "#!/bin/sh\n");
  // owner_all gives the script the owner's execute bit, while readme.txt keeps its default
  // permissions and has no program extension.
  std::filesystem::permissions(temp / "tool", std::filesystem::perms::owner_all);
  TempDir::Write(temp / "Game.EXE", "MZ");
  TempDir::Write(temp / "readme.txt", "");
  // A folder is accepted, so folders stay listed in the dialog.
  EXPECT_TRUE(IsProgramFile(QFileInfo(QString::fromStdString(temp.path().string()))));
  EXPECT_TRUE(IsProgramFile(QFileInfo(QString::fromStdString((temp / "tool").string()))));
  // The upper-case .EXE is accepted even though the file has no execute bit.
  EXPECT_TRUE(IsProgramFile(QFileInfo(QString::fromStdString((temp / "Game.EXE").string()))));
  EXPECT_FALSE(IsProgramFile(QFileInfo(QString::fromStdString((temp / "readme.txt").string()))));
}

}  // namespace
}  // namespace profile

namespace profile {
namespace {

TEST(WaylandSwitchingNotice, SpeaksTheLanguageOfTheCurrentTable) {
  struct Case {
    std::u16string table;
    std::u16string start;
  } cases[] = {{u"德文", u"Unter Wayland"}, {u"法文", u"Sous Wayland"},
               {u"日文", u"Wayland では"},   {u"英文", u"On Wayland"},
               {u"", u"On Wayland"}};
  for (const Case& c : cases) {
    // Index 0 answers with the table's name and every other index with an empty string, so the
    // notice can take its language only from that name.
    device::SetLanguageLookup([&](int index) { return index == 0 ? c.table : u""; });
    // rfind from position 0 can match only at the start, so it returns 0 exactly when the notice
    // begins with the expected words.
    EXPECT_EQ(WaylandSwitchingNotice().rfind(c.start, 0), 0u) << utf16::ToUtf8(c.table);
  }
  // Reset after the loop, so the lookup no longer holds the lambda that refers to the loop's case.
  device::SetLanguageLookup({});
}

}  // namespace
}  // namespace profile

namespace profile {
namespace {

// File dialogs that do nothing, so Import and Export never open a blocking dialog.
class NoDialogs : public ProfileFileDialogs {
 public:
  void ImportProfileDialog(int) override {}
  void ExportProfileDialog(int) override {}
};

// The main window's "Profile Management" on the mouse's own profiles.
class OpenProfileManagerTest : public mouse_test::VykMouseTest {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("profile_manager_tests");
  }
  // The steps run from the program's pump, which the window waits in while it is open.
  int Open(std::function<void(ProfileManagerWindow&)> steps) {
    // Posted before OpenProfileManager starts, so the steps run once the window is open; the
    // window is activated first so keys reach its edits.
    pump.Post([&, steps] {
      pmWindow.activateWindow();
      QApplication::setActiveWindow(&pmWindow);
      steps(pmWindow);
      // Closing with 99 stops a step list that forgot to close from hanging the test, and it fails
      // the result check.
      if (pmWindow.isVisible()) pmWindow.done(99);
    });
    return OpenProfileManager(pmWindow, ShippedSkins(), *device, window, dialogs, {});
  }
  // Unlike Type above, Enter ends with Return, so the text is committed at once.
  static void Enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  NoDialogs dialogs;
  ProfileManagerWindow pmWindow{nullptr, pump};
};

TEST_F(OpenProfileManagerTest, ApplyThenCancelKeepsTheAppliedNamesAndOkBindsTheChosenProfile) {
  Attach();
  EXPECT_EQ(Open([](ProfileManagerWindow& w) {
              Enter(w.NameEdit(), "Applied");
              w.Skin()->FireClick(pm::kProfileApply);
              Enter(w.NameEdit(), "Dropped");
              w.Skin()->FireClick(popup::kCancel);
            }),
            ProfileManagerWindow::kCancel);
  // Apply pushed the first name to the device, so cancel keeps it, and the second name, never
  // applied, is dropped.
  EXPECT_EQ(device->Profiles().Profile(0).Name(), u"Applied");

  EXPECT_EQ(Open([](ProfileManagerWindow& w) {
              // Row Profile3 selects slot 2, which OK then makes the device's current profile.
              w.Skin()->FireClick("Profile3");
              Enter(w.PathEdit(), "/opt/games/raid");
              w.Skin()->FireClick(popup::kOk);
            }),
            ProfileManagerWindow::kOk);
  EXPECT_EQ(device->currentProfile, 2);
  EXPECT_EQ(device->Profiles().Profile(2).BoundProgram(), u"/opt/games/raid");
  // Once bound, the program path matches profile 2, which is the value returned.
  EXPECT_EQ(device->ProfileMatchesApplication(2, u"/opt/games/raid"), 2);
}

}  // namespace
}  // namespace profile

namespace profile {
namespace {

// Every caption of the window fits its text area in the languages with the longest texts; with
// ZENTAK_SCREENSHOT_DIR set, the window is saved there as a picture per language.
TEST_F(ProfileManagerWindowTest, CaptionsFitInEveryLanguageOnTheShippedSkin) {
  const char* shots = std::getenv("ZENTAK_SCREENSHOT_DIR");
  // The five languages are loaded and checked one after another on the same window.
  for (const std::string code : {"en", "de", "fr", "ja", "zh-CN"}) {
    std::vector<std::string> problems;
    // The table is read from the lang folder beside the skins folder and named after the language
    // code.
    const auto table = language::LoadTableFile(
        ShippedSkins().parent_path() / "lang" / (code + ".json"), language::BuiltinEnglish(),
        problems);
    ASSERT_TRUE(table) << code;
    // The lookup checks the index against the table's size and returns an empty string outside it.
    device::SetLanguageLookup([&](int i) {
      return i >= 0 && i < int(table->size()) ? (*table)[std::size_t(i)] : std::u16string();
    });
    // A long program path is stored, so its display is included in the fit check.
    record.SetPath(1, u"/home/player/Games/raid/bin/raid.x86_64");
    Run([&] {
      // The skin marks each caption it had to cut or end in "...".
      for (const auto& b : window.Skin()->Buttons())
        EXPECT_FALSE(b->visible && b->captionCut) << code << ": " << b->name;
      if (shots)
        window.grab().save(QString::fromStdString(
            (std::filesystem::path(shots) / ("profile-manager-" + code + ".png")).string()));
      window.Skin()->FireClick(popup::kCancel);
    });
  }
}

}  // namespace
}  // namespace profile
