// The tray's one rule for what answers: nothing before start-up has finished or while the
// program is busy; "Config" and the icon's activation only while a device is plugged in.
#include <QAction>
#include <QMenu>

#include "tests/ui/main/main_window_fixture.h"
#include "ui/main/tray.h"

namespace ui::test {
namespace {

using SystemTrayTest = MainWindowFixture;

TEST_F(SystemTrayTest, ItemsAndIconAnswerOnlyOnceStartedAndNotBusy) {
  struct Case {
    const char* what;
    std::vector<std::function<void(SystemTray&)>> steps;
    bool icon, config, checkUpdate, exit;
  };
  const auto started = [](SystemTray& t) { t.SetStarted(true); };
  const auto plugged = [](SystemTray& t) { t.SetPlugged(true); };
  const auto unplugged = [](SystemTray& t) { t.SetPlugged(false); };
  const auto busy = [](SystemTray& t) { t.SetBusy(true); };
  const auto idle = [](SystemTray& t) { t.SetBusy(false); };
  const std::vector<Case> cases = {
      {"new", {}, false, false, false, false},
      {"plugged before start-up", {plugged}, false, false, false, false},
      // Busy mode left during the first device pass: start-up has not enabled the tray yet.
      {"busy and idle again before start-up", {plugged, busy, idle}, false, false, false, false},
      {"started without a device", {started}, true, false, true, true},
      {"started and plugged", {started, plugged}, true, true, true, true},
      {"started, plugged and unplugged", {started, plugged, unplugged}, true, false, true, true},
      {"busy", {started, plugged, busy}, false, false, false, false},
      {"busy and idle again", {started, plugged, busy, idle}, true, true, true, true},
      {"plugged while busy", {started, busy, plugged}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemTray tray(&window, {});
    tray.CreateIcon();
    for (const auto& step : c.steps) step(tray);
    std::vector<QAction*> items;
    for (QAction* a : tray.Menu()->actions())
      if (!a->isSeparator()) items.push_back(a);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(tray.Icon()->Enabled(), c.icon);
    EXPECT_EQ(items[0]->isEnabled(), c.config);
    EXPECT_EQ(items[1]->isEnabled(), c.checkUpdate);
    EXPECT_EQ(items[2]->isEnabled(), c.exit);
  }
}

}  // namespace
}  // namespace ui::test
