// The tray icon as a StatusNotifierItem panel sees it: a watcher and host on a private session
// bus (tests/support/status_notifier_host.h), the real main window and its tray icon on a
// private X server, a device object attached to the emulated mouse on the emulated bus.
#include <gtest/gtest.h>

#include <QSystemTrayIcon>

#include "tests/support/required_part.h"
#include "tests/support/status_notifier_host.h"
#include "tests/ui/main/tray_window_fixture.h"

namespace {

namespace mt = language_entry;

// The desktop with the tray's watcher and host on its session bus.
class TrayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!desktop.StartServers()) return;
    desktop.StartApplication();
    host = std::make_unique<tray_test::StatusNotifierHost>(desktop.bus.Address());
    if (!host->Running()) desktop.problem = "the tray watcher could not register";
  }
  void TearDown() override {
    host.reset();
    desktop.app.reset();
  }
  tray_test::TrayDesktop desktop;
  std::unique_ptr<tray_test::StatusNotifierHost> host;
};

TrayEnvironment* const environment =
    static_cast<TrayEnvironment*>(::testing::AddGlobalTestEnvironment(new TrayEnvironment));

class TraySniTest : public tray_test::TrayWindowTest {
 protected:
  void SetUp() override {
    if (const std::string& problem = environment->desktop.problem; !problem.empty())
      SKIP_OR_FAIL_UNDER_CI(problem);
    itemsBefore = int(environment->host->Items().size());
    BuildWindow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return !Item().isEmpty(); })) << "the item never registered";
  }

  // The item this test's window registered: the latest one (Qt registers by its unique bus
  // name, a new one for each window here).
  QString Item() {
    const QStringList items = environment->host->Items();
    return items.size() > itemsBefore ? items.back() : QString();
  }
  // The menu entries that are not separators, in order.
  std::vector<tray_test::StatusNotifierHost::MenuEntry> Entries() {
    std::vector<tray_test::StatusNotifierHost::MenuEntry> out;
    for (const auto& e : environment->host->Menu(Item()))
      if (!e.separator && e.visible) out.push_back(e);
    return out;
  }
  // The icon as the panel draws it, against the picture the program chose, at the panel's size.
  bool PanelShows(const QIcon& icon) {
    const QImage shown = environment->host->Icon(Item());
    if (shown.isNull()) return false;
    const QImage expected =
        icon.pixmap(shown.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    return shown == expected;
  }

  int itemsBefore = 0;
};

TEST_F(TraySniTest, TheItemRegistersActiveAndShowsPluggedAndUnpluggedPictures) {
  EXPECT_EQ(environment->host->Property(Item(), "Status").toString(), "Active");
  EXPECT_TRUE(WaitFor([&] { return PanelShows(window->Tray()->PluggedIcon()); }));
  mouse.Unplug();
  EXPECT_TRUE(WaitFor([&] { return PanelShows(window->Tray()->UnpluggedIcon()); }));
  EXPECT_FALSE(PanelShows(window->Tray()->PluggedIcon()));
  mouse.Plug();
  EXPECT_TRUE(WaitFor([&] { return PanelShows(window->Tray()->PluggedIcon()); }));
}

TEST_F(TraySniTest, TheMenuOffersItsThreeItemsInTheCurrentLanguageAndEachWorks) {
  auto entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, Q(english[mt::kConfig]));
  EXPECT_EQ(entries[1].label, Q(english[mt::kCheckUpdates]));
  EXPECT_EQ(entries[2].label, Q(english[mt::kExit]));
  for (const auto& e : entries) EXPECT_TRUE(e.enabled) << e.label.toStdString();

  ASSERT_TRUE(environment->host->ClickMenuEntry(Item(), entries[0].id));
  EXPECT_TRUE(WaitFor([&] { return configs == 1; }));
  ASSERT_TRUE(environment->host->ClickMenuEntry(Item(), entries[1].id));
  EXPECT_TRUE(WaitFor([&] { return update.checks == 1; }));
  ASSERT_TRUE(environment->host->ClickMenuEntry(Item(), entries[2].id));
  EXPECT_TRUE(WaitFor([&] { return exits == 1; }));

  // Another language: the panel reads the new texts.
  UseTable(&german);
  window->RefreshTexts();
  EXPECT_TRUE(WaitFor([&] {
    entries = Entries();
    return entries.size() == 3 && entries[0].label == Q(german[mt::kConfig]);
  }));
  EXPECT_EQ(entries[1].label, Q(german[mt::kCheckUpdates]));
  EXPECT_EQ(entries[2].label, Q(german[mt::kExit]));

  // Unplugged, there is nothing to configure.
  mouse.Unplug();
  EXPECT_TRUE(WaitFor([&] { return !Entries().at(0).enabled; }));
}

TEST_F(TraySniTest, ActivationShowsTheWindow) {
  ASSERT_TRUE(environment->host->Activate(Item()));
  EXPECT_TRUE(WaitFor([&] { return configs == 1; }));
}

TEST_F(TraySniTest, BusyModeDisablesTheMenuAndTheActivation) {
  window->EnterBusy();
  EXPECT_TRUE(WaitFor([&] {
    const auto entries = Entries();
    return entries.size() == 3 && !entries[0].enabled && !entries[1].enabled && !entries[2].enabled;
  }));
  // A panel that still sends the clicks reaches nothing. The menu read afterwards is answered
  // after the clicks were handled.
  for (const auto& e : Entries()) environment->host->ClickMenuEntry(Item(), e.id);
  environment->host->Activate(Item());
  ASSERT_EQ(Entries().size(), 3u);
  EXPECT_EQ(configs, 0);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(update.checks, 0);

  window->LeaveBusy();
  EXPECT_TRUE(WaitFor([&] {
    const auto entries = Entries();
    return entries.size() == 3 && entries[0].enabled && entries[1].enabled && entries[2].enabled;
  }));
}

}  // namespace
