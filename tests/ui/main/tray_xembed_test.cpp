// The tray icon as an XEmbed tray sees it: a tray manager owning _NET_SYSTEM_TRAY_S0 on a
// private X server (tests/support/xembed_tray.h) docks the real main window's tray icon, and the
// test looks at the docked window's pixels and clicks it as a user's mouse does. The session bus
// has no StatusNotifierWatcher, so Qt falls back to XEmbed as it does on such desktops.
#include <QApplication>
#include <QMenu>
#include <QPainter>

#include "tests/support/required_part.h"
#include "tests/support/x_session.h"
#include "tests/support/xembed_tray.h"
#include "tests/ui/main/tray_window_fixture.h"

namespace {

namespace mt = language_entry;
using tray_test::XEmbedTray;

// The desktop with the tray on its X server, there before the application starts.
class TrayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!desktop.StartServers()) return;
    tray = std::make_unique<XEmbedTray>(desktop.x.Display());
    session = std::make_unique<XSession>(desktop.x.Display());
    if (!tray->Running() || !session->Ok()) {
      desktop.problem = "the tray could not own _NET_SYSTEM_TRAY_S0";
      return;
    }
    desktop.StartApplication();
  }
  void TearDown() override {
    desktop.app.reset();
    session.reset();
    tray.reset();
  }
  tray_test::TrayDesktop desktop;
  std::unique_ptr<XEmbedTray> tray;
  std::unique_ptr<XSession> session;
};

TrayEnvironment* const environment =
    static_cast<TrayEnvironment*>(::testing::AddGlobalTestEnvironment(new TrayEnvironment));

class TrayXEmbedTest : public tray_test::TrayWindowTest {
 protected:
  void SetUp() override {
    if (const std::string& problem = environment->desktop.problem; !problem.empty())
      SKIP_OR_FAIL_UNDER_CI(problem);
    const int dockedBefore = environment->tray->DockCount();
    BuildWindow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] {
      if (environment->tray->DockCount() == dockedBefore) return false;
      icon = environment->tray->LatestIcon();
      return icon.has_value();
    })) << "the icon never docked";
  }

  XSession& Screen() { return *environment->session; }

  // The icon as the tray shows it matches the picture drawn over the panel's colour.
  bool TrayShows(const QIcon& picture) {
    const QImage shown = Screen().Grab(*icon);
    if (shown.isNull()) return false;
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(QColor::fromRgb(XEmbedTray::kPanelColour));
    QPainter painter(&expected);
    picture.paint(&painter, expected.rect());
    painter.end();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
        // Edges may be smoothed a little differently; the two pictures differ by far more.
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                std::abs(a.blue() - b.blue()) > 24)
          return false;
      }
    return true;
  }

  void ClickIcon(std::uint8_t button) {
    Screen().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, button);
  }
  // Opens the icon's menu with a right click and waits until it shows; null when it did not.
  QMenu* OpenMenu() {
    ClickIcon(XSession::kSecondary);
    QMenu* menu = nullptr;
    WaitFor([&] {
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return menu && menu->isVisible();
    });
    return menu;
  }
  void CloseMenu() {
    Screen().Key(XSession::kEscape);
    EXPECT_TRUE(WaitFor([] { return !QApplication::activePopupWidget(); }));
  }
  // The menu's items that are not separators, in order.
  static std::vector<QAction*> Entries(QMenu* menu) {
    std::vector<QAction*> out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible()) out.push_back(a);
    return out;
  }
  static QString Label(QAction* action) { return QString(action->text()).remove('&'); }
  void ClickEntry(QMenu* menu, QAction* entry) {
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(entry).center());
    Screen().Click(at.x(), at.y());
  }
  // The labels a user reads in the menu and whether each can be clicked.
  void ExpectMenu(QMenu* menu, const std::vector<std::u16string>& texts, bool enabled) {
    const auto entries = Entries(menu);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Label(entries[0]), Q(texts[mt::kConfig]));
    EXPECT_EQ(Label(entries[1]), Q(texts[mt::kCheckUpdates]));
    EXPECT_EQ(Label(entries[2]), Q(texts[mt::kExit]));
    for (QAction* e : entries) EXPECT_EQ(e->isEnabled(), enabled) << Label(e).toStdString();
  }

  std::optional<XSession::Window> icon;
};

TEST_F(TrayXEmbedTest, TheIconDocksAndShowsPluggedAndUnpluggedPictures) {
  EXPECT_TRUE(WaitFor([&] { return TrayShows(window->Tray()->PluggedIcon()); }));
  mouse.Unplug();
  EXPECT_TRUE(WaitFor([&] { return TrayShows(window->Tray()->UnpluggedIcon()); }));
  EXPECT_FALSE(TrayShows(window->Tray()->PluggedIcon()));
  mouse.Plug();
  EXPECT_TRUE(WaitFor([&] { return TrayShows(window->Tray()->PluggedIcon()); }));
}

TEST_F(TrayXEmbedTest, TheRightClickMenuOffersItsThreeItemsInTheCurrentLanguageAndEachWorks) {
  // Each item of the English menu, then of the German one, does its job.
  struct Case {
    std::vector<std::u16string>* texts;
    int entry;
    std::function<int()> done;
  };
  const Case cases[] = {
      {&english, 0, [&] { return configs; }},       {&english, 1, [&] { return update.checks; }},
      {&english, 2, [&] { return exits; }},         {&german, 0, [&] { return configs; }},
      {&german, 1, [&] { return update.checks; }}, {&german, 2, [&] { return exits; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Q(c.texts == &english ? u"English" : u"German").toStdString() + " entry " +
                 std::to_string(c.entry));
    UseTable(c.texts);
    window->RefreshTexts();
    QMenu* menu = OpenMenu();
    ASSERT_TRUE(menu) << "no menu on a right click";
    ExpectMenu(menu, *c.texts, true);
    const int before = c.done();
    ClickEntry(menu, Entries(menu)[std::size_t(c.entry)]);
    EXPECT_TRUE(WaitFor([&] { return c.done() == before + 1; }));
    EXPECT_TRUE(WaitFor([] { return !QApplication::activePopupWidget(); }));
  }
}

TEST_F(TrayXEmbedTest, ALeftClickShowsTheWindow) {
  ClickIcon(XSession::kPrimary);
  EXPECT_TRUE(WaitFor([&] { return configs == 1; }));
}

TEST_F(TrayXEmbedTest, BusyModeDisablesTheMenuAndTheClick) {
  window->EnterBusy();
  QMenu* menu = OpenMenu();
  ASSERT_TRUE(menu);
  ExpectMenu(menu, english, false);
  for (QAction* e : Entries(menu)) ClickEntry(menu, e);
  CloseMenu();
  ClickIcon(XSession::kPrimary);
  // The next menu opens after the clicks before it were handled.
  menu = OpenMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(configs, 0);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(update.checks, 0);
  CloseMenu();

  // Afterwards both work again. (The left click also keeps the next right click from counting
  // as the second half of a double click with the one before.)
  window->LeaveBusy();
  ClickIcon(XSession::kPrimary);
  EXPECT_TRUE(WaitFor([&] { return configs == 1; }));
  menu = OpenMenu();
  ASSERT_TRUE(menu);
  ExpectMenu(menu, english, true);
  CloseMenu();
}

}  // namespace
