// The main window on its skin, driven by clicks as a user drives it: the function-page bar in its
// three layouts, the device menu, the automatic update hint, busy mode, profile import and export,
// and the menus' measurements.
#include "tests/ui/main/main_window_fixture.h"

#include <QImage>
#include <QLabel>

#include "skin/qt/window_moved_event.h"
#include "ui/main/tray_icon.h"
#include "ui/main/update_button.h"

#include "ui/main/skin_menu.h"

namespace ui::test {
namespace {

namespace ms = skin_names::main;

// Remembers what the update window was asked to do.
class RecordingUpdateWindow : public UpdateWindowPort {
 public:
  // Counts of OpenAutomatically and OpenByHand calls, so a test can tell an opening by the hint
  // from one started by a click on the update control.
  int automatic = 0;
  int byHand = 0;
  // Returned by UpdateOffered; a test sets it before Start so that the window treats the update
  // tool as offered.
  bool offered = false;
  bool UpdateOffered() const override { return offered; }
  void OpenAutomatically() override { ++automatic; }
  void OpenByHand() override { ++byHand; }
};

// Records each message box as its title and message joined by "|", ignoring the third string, and
// answers every call with the current value of answer.
class RecordingMessageBox : public MessageBoxPort {
 public:
  // Under reply 1 the reset test sees the reset carried out; reply 2 leaves the device untouched.
  int answer = 1;
  std::vector<std::u16string> shown;
  int Run(const std::u16string& title, const std::u16string& message,
          const std::u16string&) override {
    shown.push_back(title + u"|" + message);
    return answer;
  }
};

using MainWindowTest = MainWindowFixture;

// With three pages and a macro group the bar shifts by one position: positions 1 to 3 carry pages
// 0 to 2, so page p's tab is kPage.Name(p + 2), and the first profile management control is the
// one shown.
TEST_F(MainWindowTest, ThreePagesWithAMacroGroupUseTabsOneToThree) {
  AddDevice(127);
  configure = [](PagedDevice& d, int) {
    d.ownPages = 3;
    d.macroGroup = 1;
  };
  Start();
  const FunctionBar& bar = window.Bar();
  // Positions 0 and 4 carry no page and stay hidden; the tab at position 1 shows page 0.
  for (int position : {0, 4}) {
    EXPECT_EQ(bar.PageAt(position), -1);
    ASSERT_TRUE(Button(ms::kPage.Name(position + 1)));
    EXPECT_FALSE(Button(ms::kPage.Name(position + 1))->visible);
  }
  // Tab captions come from the first column of FunctionPages' table, 300 + page, through the
  // language lookup; page 2 reads T302.
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(bar.PageAt(page + 1), page);
    EXPECT_EQ(bar.TabOfPage(page), ms::kPage.Name(page + 2));
    skin::TSkinButton* tab = Button(bar.TabOfPage(page));
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->visible);
    EXPECT_EQ(tab->caption, u"T" + utf16::FromUtf8(std::to_string(300 + page)));
  }
  // A page beyond ownPages has no tab, and TabOfPage reports that as an empty name.
  EXPECT_EQ(bar.TabOfPage(3), "");
  EXPECT_TRUE(Button(ms::kMacroGroup.Name(1))->visible);
  // macroGroup 1 checks the second group button, because the button names count from 1.
  EXPECT_TRUE(Button(ms::kMacroGroup.Name(2))->checked);
  EXPECT_TRUE(Button(ms::kProfileManagement)->visible);
  EXPECT_FALSE(Button(ms::kProfileManagement1)->visible);

  // The tab at position 1 shows page 0.
  Device(0).pagesShown.clear();
  // Name(3) shows page 1 and Name(2) shows page 0, and BeforePageChange records each request in
  // that order.
  Click(ms::kPage.Name(3));
  Click(ms::kPage.Name(2));
  EXPECT_EQ(Device(0).pagesShown, (std::vector<int>{1, 0}));
  EXPECT_TRUE(Button(ms::kPage.Name(2))->checked);
  // The page caption uses the table's second column, 310 + page, so page 0 reads T310.
  EXPECT_EQ(Button(ms::kPageCaption)->caption, u"T310");

  // The third group button passes index 2 to SelectMacroGroup.
  Click(ms::kMacroGroup.Name(3));
  EXPECT_EQ(Device(0).macroGroups, std::vector<int>{2});
}

// Four pages plus the synchronisation page fill all five positions from 0. With macroGroup left at
// -1, the group buttons stay hidden and the second profile select control replaces the first.
TEST_F(MainWindowTest, FourPagesAndSynchronisationFillTheFivePageBar) {
  AddDevice(127);
  configure = [](PagedDevice& d, int) {
    d.ownPages = 4;
    d.joinsSync = true;
  };
  Start();
  // The bar starts at position 0 (no tab is left out) and the fifth tab is the
  // synchronisation page's.
  for (int position = 0; position < 5; ++position) {
    EXPECT_EQ(window.Bar().PageAt(position), position);
    EXPECT_TRUE(Button(ms::kPage.Name(position + 1))->visible);
  }
  // Lookup entry 233 is mapped to SYNCHRONIZE in the fixture, so this caption marks the
  // synchronisation tab.
  EXPECT_EQ(Button(ms::kPage.Name(5))->caption, u"SYNCHRONIZE");
  EXPECT_TRUE(Button(ms::kProfileSelect1)->visible);
  EXPECT_FALSE(Button(ms::kProfileSelect)->visible);
  EXPECT_FALSE(Button(ms::kMacroGroup.Name(1))->visible);

  Click(ms::kPage.Name(5));
  EXPECT_EQ(Button(ms::kPageCaption)->caption, u"SYNCHRONIZE");
}

// The bar is laid out again for each device it shows. Device 0 has two pages plus synchronisation,
// and device 1 has five pages of its own with no synchronisation.
TEST_F(MainWindowTest, TabsFollowTheLayoutOfEachDeviceTheyShow) {
  // One device without a group and two pages; the next with five of its own.
  AddDevice(127);
  AddDevice(128);
  configure = [](PagedDevice& d, int i) {
    d.ownPages = i == 0 ? 2 : 5;
    d.joinsSync = i == 0;
  };
  Start();
  const FunctionBar& bar = window.Bar();
  EXPECT_TRUE(Button(bar.TabOfPage(2))->visible);
  // With two own pages, the synchronisation tab takes page index 2, and index 3 has no tab.
  EXPECT_EQ(Button(bar.TabOfPage(2))->caption, u"SYNCHRONIZE");
  EXPECT_EQ(bar.TabOfPage(3), "");
  EXPECT_TRUE(Button(ms::kProfileManagement1)->visible);

  Click(ms::kNextDevicePage);
  EXPECT_EQ(manager.CurrentDeviceIndex(), 1);
  for (int page = 0; page < 5; ++page) {
    ASSERT_NE(bar.TabOfPage(page), "");
    EXPECT_TRUE(Button(bar.TabOfPage(page))->visible);
  }
  // The device caption comes from displayText through the lookup, so 128 reads T128.
  EXPECT_EQ(Button(ms::kDeviceCaption)->caption, u"T128");
}

// Only devices that are present are listed. Device 129 waits for hardware and is missing from the
// menu, and the device whose display name is empty is listed as "Device...2".
TEST_F(MainWindowTest, DeviceMenuListsPresentDevicesAndNamesTheUnnamed) {
  AddDevice(127);
  AddDevice(900);  // its display name is empty
  AddDevice(129, false);
  Start();
  // Choosing the second action selects device index 1, which the test checks on
  // CurrentDeviceIndex.
  chooseFromMenu = [](QMenu* menu) { return menu->actions().at(1); };
  Click(ms::kDeviceSelectPopup);
  ASSERT_EQ(shownMenus.size(), 1u);
  EXPECT_EQ(shownMenus[0], window.DeviceMenu());
  EXPECT_EQ(Captions(window.DeviceMenu()), (std::vector<std::string>{"T127", "Device...2"}));
  EXPECT_EQ(manager.CurrentDeviceIndex(), 1);
  // The menu opens below the control, one pixel in.
  const skin::TSkinButton* b = Button(ms::kDeviceSelectPopup);
  // The anchor is skinRect when the control fits its caption, otherwise its main rect; the menu's
  // point is its left edge plus one on its bottom, mapped to global coordinates.
  const skin::Rect r = b->fitToCaption ? b->skinRect : b->main.rect;
  EXPECT_EQ(menuAt, window.Image1()->mapToGlobal(QPoint(r.left + 1, r.bottom)));
}

// The chooser returns nullptr, so the menu closes with no choice. adjustSize lays out the items
// before their geometry is measured.
TEST_F(MainWindowTest, SkinnedMenuItemsAreNineteenHighAndAsWideAsTheControl) {
  AddDevice(127);
  Start();
  QMenu* measured = nullptr;
  chooseFromMenu = [&](QMenu* menu) -> QAction* {
    measured = menu;
    return nullptr;
  };
  Click(ms::kProfileSelect);
  ASSERT_TRUE(measured);
  measured->adjustSize();
  const int controlWidth = Button(ms::kProfileSelect)->main.rect.Width();
  for (QAction* item : measured->actions()) {
    const QRect geometry = measured->actionGeometry(item);
    EXPECT_EQ(geometry.height(), kMenuItemHeight);
    // Each item may be narrower than the control, but only by up to kMenuWidthAllowance.
    EXPECT_GE(geometry.width(), controlWidth - kMenuWidthAllowance);
  }
  EXPECT_FALSE(window.IsSkinMenuOpen());
}

// Profile names go into 42-byte records at index * 42, each holding up to 21 UTF-16 units.
// Choosing the fourth action makes profile 3 current, captions the control with its name and marks
// that item as the menu's default.
TEST_F(MainWindowTest, ProfileMenuNamesTheProfilesAndChoosesOne) {
  AddDevice(127);
  configure = [](PagedDevice& d, int) {
    for (int i = 0; i < 5; ++i) d.SetProfileName(i, u"Game " + utf16::FromUtf8(std::to_string(i + 1)));
  };
  Start();
  EXPECT_EQ(Button(ms::kProfileSelect)->caption, u"Game 1");
  chooseFromMenu = [](QMenu* menu) { return menu->actions().at(3); };
  Click(ms::kProfileSelect);
  EXPECT_EQ(Captions(window.ProfileMenu()),
            (std::vector<std::string>{"Game 1", "Game 2", "Game 3", "Game 4", "Game 5"}));
  EXPECT_EQ(Device(0).currentProfile, 3);
  EXPECT_EQ(Button(ms::kProfileSelect)->caption, u"Game 4");
  EXPECT_EQ(window.ProfileMenu()->defaultAction(), window.ProfileMenu()->actions().at(3));
}

// A found update while the window is hidden asks once to show it through the config action and
// opens nothing. Only once the window is active does the hint open the update window, and it then
// clears itself.
TEST_F(MainWindowTest, FoundUpdateOpensTheUpdateWindowOnceTheWindowIsInFront) {
  AddDevice(127);
  RecordingUpdateWindow update;
  window.SetPopUps({.update = &update});
  Start();
  int showRequests = 0;
  window.SetActions({.config = [&] { ++showRequests; }});
  window.hide();
  // The count becomes the update control's caption.
  window.SetUpdateCount(2);
  EXPECT_EQ(Button(ms::kUpdateTool)->caption, u"2");
  // Hidden: the hint keeps waiting, the show request went out once.
  pump.Sleep(3 * UpdateButton::kHintMs);
  EXPECT_EQ(update.automatic, 0);
  EXPECT_EQ(showRequests, 1);

  window.show();
  QApplication::setActiveWindow(&window);  // as a window manager gives it the focus
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
  // pump.WaitFor runs the event pump for up to 2000 ms, until the update window has been opened
  // automatically.
  ASSERT_TRUE(pump.WaitFor([&] { return update.automatic > 0; }, 2000));
  EXPECT_FALSE(window.AutoUpdateHint());

  // Another find opens nothing by itself.
  window.SetUpdateCount(3);
  pump.Sleep(3 * UpdateButton::kHintMs);
  // With the hint cleared, a new count neither opens the window again nor asks a second time to
  // show it.
  EXPECT_EQ(update.automatic, 1);
  EXPECT_EQ(showRequests, 1);
}

TEST_F(MainWindowTest, UpdateWindowOpenedByHandIsNeverOpenedAutomatically) {
  AddDevice(127);
  RecordingUpdateWindow update;
  update.offered = true;  // "Update Tool" is enabled for it
  window.SetPopUps({.update = &update});
  Start();
  window.SetUpdateCount(0);
  // A count of zero leaves the caption empty.
  EXPECT_EQ(Button(ms::kUpdateTool)->caption, u"");
  Click(ms::kUpdateTool);
  EXPECT_EQ(update.byHand, 1);
  window.SetUpdateCount(1);
  pump.Sleep(3 * UpdateButton::kHintMs);
  EXPECT_EQ(update.automatic, 0);
}

// Busy mode nests as a depth counter. It disables the skin view and the tray until the depth
// returns to 0, and it never goes below 0.
TEST_F(MainWindowTest, NestedBusyModeRestoresOnlyAfterTheLastExit) {
  AddDevice(127);
  Start();
  // This child is disabled before busy mode and must still be disabled after it, so leaving busy
  // mode puts back each widget's earlier state instead of enabling every widget.
  auto* stayOff = new QWidget(&window);
  stayOff->setEnabled(false);
  window.EnterBusy();
  window.EnterBusy();
  window.LeaveBusy();
  EXPECT_EQ(window.BusyDepth(), 1);
  EXPECT_FALSE(window.Image1()->isEnabled());
  EXPECT_FALSE(window.Tray()->Enabled());
  // A click while busy reaches nothing.
  const int before = int(Device(0).pagesShown.size());
  // The click on page 1's tab must not reach BeforePageChange while the view is disabled.
  Click(window.Bar().TabOfPage(1));
  EXPECT_EQ(int(Device(0).pagesShown.size()), before);

  window.LeaveBusy();
  EXPECT_EQ(window.BusyDepth(), 0);
  EXPECT_TRUE(window.Image1()->isEnabled());
  EXPECT_FALSE(stayOff->isEnabled());
  EXPECT_TRUE(window.Tray()->Enabled());
  window.LeaveBusy();  // one exit too many changes nothing
  EXPECT_EQ(window.BusyDepth(), 0);
}

// Export proposes the profile's name with the device's filter. Import refuses the file the device
// calls its own, because IsForeignFile returns false for it, and transfers nothing.
TEST_F(MainWindowTest, ImportAsksTheOpenDialogsFileWhetherItIsOwn) {
  AddDevice(127);
  Start();
  const std::string exported = (dir / "export.ECHO").string();
  const std::string own = (dir / "data" / "config" / "Default1.ECHO").string();
  Device(0).ownFile = own;
  std::vector<std::string> asked;
  window.SetFileChooser([&](bool save, const std::string&, const std::string& filter,
                            const std::string& proposed) {
    asked.push_back((save ? "save " : "open ") + filter + " " + proposed);
    // The save dialog answers with the export path and the open dialog with the device's own file.
    return save ? exported : own;
  });
  Device(0).SetProfileName(2, u"Shooter");
  EXPECT_TRUE(window.ExportProfileDialog(2));
  // No import entry is recorded here, only the earlier export.
  EXPECT_FALSE(window.ImportProfileDialog(2));
  EXPECT_EQ(Device(0).transfers, std::vector<std::string>{"export " + exported});
  EXPECT_EQ(asked, (std::vector<std::string>{"save Echo Profile|*.ECHO Shooter",
                                             "open Echo Profile|*.ECHO "}));

  // A foreign file is imported and the profile shown again.
  window.SetFileChooser([&](bool, const std::string&, const std::string&, const std::string&) {
    return exported;
  });
  EXPECT_TRUE(window.ImportProfileDialog(2));
  EXPECT_EQ(Device(0).transfers.back(), "import " + exported);
}

// Apply commits each device once. Reset asks through the message box first and resets only under
// reply 1.
TEST_F(MainWindowTest, ApplyCommitsEveryDeviceAndResetAsksFirst) {
  AddDevice(127);
  AddDevice(128);
  RecordingMessageBox box;
  window.SetPopUps({.messageBox = &box});
  Start();
  Click(ms::kApply);
  EXPECT_EQ(Device(0).commits, 1);
  EXPECT_EQ(Device(1).commits, 1);

  box.answer = 2;
  Click(ms::kResetDefault);
  EXPECT_EQ(Device(0).resets, 0);
  box.answer = 1;
  Click(ms::kResetDefault);
  EXPECT_EQ(Device(0).resets, 1);
  ASSERT_EQ(box.shown.size(), 2u);
  // The lookup supplies every string: entry 152 is the title, and 153 and 154 are the two
  // paragraphs of the message.
  EXPECT_EQ(box.shown[0], u"T152|T153\n\nT154");
}

TEST_F(MainWindowTest, ClosingHidesOrMinimisesAndMovingTellsEveryDevice) {
  AddDevice(127);
  AddDevice(128);
  Start();
  int closes = 0;
  window.SetActions({.close = [&] { ++closes; }});
  // The Exit click, the Cancel click and the close request each call the close action once, which
  // gives three calls.
  Click(ms::kExit);
  Click(ms::kCancel);
  window.close();
  EXPECT_EQ(closes, 3);
  EXPECT_TRUE(window.isVisible());  // the application decides; nothing closed by itself

  // A window move reaches every device as one OnWindowCommand call.
  skin::WindowMovedEvent moved;
  QCoreApplication::sendEvent(&window, &moved);
  EXPECT_EQ(Device(0).windowCommands, 1);
  EXPECT_EQ(Device(1).windowCommands, 1);

  // Hiding to the tray: without a tray the window only minimises, so it stays reachable.
  window.HideToTray();
  // The expected result depends on whether the platform offers a system tray.
  if (window.Tray()->Available())
    EXPECT_FALSE(window.isVisible());
  else
    EXPECT_TRUE(window.isMinimized());
}

// The device picture over "Device Image" is decoded while the window is on the screen only: a
// hidden program holds none, and it comes back as it was.
TEST_F(MainWindowTest, TheDevicePictureIsHeldOnlyWhileTheWindowShows) {
  // The picture is read from image/echo_image.jpg in the skin folder, so the test builds its own
  // skin folder with one.
  WriteSmallSkin(dir / "own_skin");
  std::filesystem::create_directories(dir / "own_skin" / "image");
  QImage jpeg(64, 32, QImage::Format_RGB32);
  jpeg.fill(QColor(200, 100, 50));
  ASSERT_TRUE(jpeg.save(QString::fromStdString((dir / "own_skin" / "image" / "echo_image.jpg").string()), "JPG"));
  window.SetSkinFolder(dir / "own_skin");
  AddDevice(127);
  Start();
  const skin::Rect area = Button(ms::kDeviceImage)->skinRect;
  QLabel* picture = nullptr;
  // The picture label is the child whose geometry equals the Device Image rectangle; if several
  // match, the last one wins.
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->geometry() == QRect(area.left, area.top, area.Width(), area.Height())) picture = label;
  ASSERT_TRUE(picture);
  ASSERT_FALSE(picture->pixmap().isNull());
  const QImage shown = picture->pixmap().toImage();

  window.hide();
  EXPECT_TRUE(picture->pixmap().isNull()) << "let go when hidden";
  // Refreshing the headers while the window is hidden must not decode the picture again.
  manager.RefreshHeaderCaptions();
  EXPECT_TRUE(picture->pixmap().isNull()) << "not decoded for a header refreshed while hidden";
  window.show();
  ASSERT_FALSE(picture->pixmap().isNull());
  // When the window shows again, the picture is decoded again and must match the first image pixel
  // for pixel.
  EXPECT_EQ(picture->pixmap().toImage(), shown);
}

// For the echo device the four device-dependent items and AssignLaunch are hidden, while the mouse
// button items remain. The first popup passes a null callback and has no chooser, so nothing is
// chosen.
TEST_F(MainWindowTest, ButtonMenuShowsTheDeviceDependentItemsOfTheDevice) {
  AddDevice(127);
  Start();
  // The echo device has none of the four items.
  window.PopupButtonAssignmentMenu(*window.MainSkin(), ms::kOk, nullptr);
  QMenu* menu = window.ButtonMenu();
  ASSERT_FALSE(shownMenus.empty());
  EXPECT_EQ(shownMenus.back(), menu);
  for (const char* name : {"SmartKey", "LightEffect", "MacroGroupSwitch", "DpiShift"}) {
    QAction* item = menu->findChild<QAction*>(name);
    ASSERT_TRUE(item) << name;
    EXPECT_FALSE(item->isVisible()) << name;
  }
  EXPECT_FALSE(menu->findChild<QAction*>("AssignLaunch")->isVisible());
  EXPECT_TRUE(menu->findChild<QAction*>("MouseBtnLeft")->isVisible());
  // Item captions come from the lookup; MouseBtnLeft uses entry 13.
  EXPECT_EQ(menu->findChild<QAction*>("MouseBtnLeft")->text(), "T13");

  std::string chosen;
  chooseFromMenu = [](QMenu* m) { return m->findChild<QAction*>("MouseBtnRight"); };
  // The callback receives the object name of the chosen action.
  window.PopupButtonAssignmentMenu(*window.MainSkin(), ms::kOk,
                                   [&](std::string_view item) { chosen = item; });
  EXPECT_EQ(chosen, "MouseBtnRight");
}

}  // namespace
}  // namespace ui::test
