// The X11 window watcher against a private Xvfb and real X clients started by the test.
#include "platform/window_watch/x11_window_watcher.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <cstring>
#include <vector>

#include "platform/qt_pump.h"
#include "platform/window_watch/process_program.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_window_process.h"
#include "tests/support/required_part.h"

using namespace platform;

namespace {

// One handler call as recorded: the code, the window, and the owner process the watcher names for
// that window during the call; the defaulted == lets whole reports be compared.
struct Report {
  int code;
  WindowId window;
  std::optional<pid_t> owner;
  bool operator==(const Report&) const = default;
};

class X11WindowWatcherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "window_watch_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so it is made once for the suite and reused.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  void SetUp() override {
    // Without Xvfb the test is skipped, or failed under CI; MakeCurrent points the watcher's
    // connection at the private server before Open.
    if (server.Display().empty()) SKIP_OR_FAIL_UNDER_CI("Xvfb did not start");
    server.MakeCurrent();
    watcher = X11WindowWatcher::Open();
    ASSERT_TRUE(watcher);
    // The owner is asked for inside the handler, so each report holds what the watcher knew at
    // that moment.
    watcher->SetHandler([this](int code, WindowId window) {
      reports.push_back({code, window, watcher->OwnerProcess(window)});
    });
  }

  bool WaitReports(std::size_t count) {
    // True once at least count reports have arrived; the Qt pump keeps running events while it
    // waits, for at most 5000 ms.
    return pump.WaitFor([&] { return reports.size() >= count; }, 5000);
  }
  // Lets whatever else the server has to say arrive.
  void Settle() {
    xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
    // A round trip on a connection of its own, followed by a 50 ms pump sleep, gives pending
    // events time to reach the watcher before a test checks that nothing arrived.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    pump.Sleep(50);
  }

  // Plays the window manager: sets the root's _NET_CLIENT_LIST.
  void SetClientList(const std::vector<std::uint32_t>& windows) {
    xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
    const char name[] = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Replace mode makes the list exactly windows; an empty vector clears it, which the watcher
    // reports as the listed windows being destroyed.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32,
                        std::uint32_t(windows.size()), windows.data());
    std::free(atom);
    // A round trip makes sure the property is set on the server before the connection closes and
    // the test goes on.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
  }

  PrivateXServer server;
  QtPump pump;
  std::unique_ptr<X11WindowWatcher> watcher;
  std::vector<Report> reports;
};

TEST_F(X11WindowWatcherTest, MappedTopLevelWindowsAreReportedOnceWithTheirOwner) {
  // Activated before the client starts, so the client's first window is new to the watcher.
  watcher->Activate();
  TestWindowProcess client;
  ASSERT_NE(client.FirstWindow(), 0u);
  ASSERT_TRUE(WaitReports(1));
  const pid_t pid = pid_t(client.Pid());
  EXPECT_EQ(reports[0], (Report{kShellWindowCreated, client.FirstWindow(), pid}));
  // The reported owner leads back to the test window program's own executable.
  EXPECT_EQ(ProgramOfProcess(pid), std::filesystem::canonical(TestWindowProcess::Program()));

  const WindowId second = client.OpenAnother();
  ASSERT_TRUE(WaitReports(2));
  EXPECT_EQ(reports[1], (Report{kShellWindowCreated, second, pid}));

  // A window manager listing the same window does not make it new again.
  SetClientList({client.FirstWindow()});
  Settle();
  // Still two reports: the listed window was already known from its mapping.
  EXPECT_EQ(reports.size(), 2u);

  client.Close();
  // Closing the client destroys both of its windows; each gives one destroyed report.
  ASSERT_TRUE(WaitReports(4));
  EXPECT_EQ(reports[2].code, kShellWindowDestroyed);
  EXPECT_EQ(reports[3].code, kShellWindowDestroyed);
}

TEST_F(X11WindowWatcherTest, WindowsAWindowManagerListsAreReportedThroughItsClientList) {
  watcher->Activate();
  // With --unmapped the window is never mapped, so only the client list can reveal it.
  TestWindowProcess client(TestWindowProcess::Program(), {"--unmapped"});
  ASSERT_NE(client.FirstWindow(), 0u);
  Settle();
  EXPECT_TRUE(reports.empty());  // never mapped as a child of the root

  SetClientList({client.FirstWindow()});
  ASSERT_TRUE(WaitReports(1));
  EXPECT_EQ(reports[0], (Report{kShellWindowCreated, client.FirstWindow(), pid_t(client.Pid())}));
  // Clearing the list reports the window destroyed, even though its client still runs.
  SetClientList({});
  ASSERT_TRUE(WaitReports(2));
  EXPECT_EQ(reports[1].code, kShellWindowDestroyed);
  EXPECT_EQ(reports[1].window, client.FirstWindow());
}

TEST_F(X11WindowWatcherTest, TheServerNamesLocalOwnersAndWindowsOfOtherMachinesHaveNone) {
  watcher->Activate();
  // No WM_CLIENT_MACHINE and no _NET_WM_PID: only the server's client IDs tell the owner.
  TestWindowProcess bare(TestWindowProcess::Program(), {"--bare"});
  ASSERT_TRUE(WaitReports(1));
  EXPECT_EQ(reports[0], (Report{kShellWindowCreated, bare.FirstWindow(), pid_t(bare.Pid())}));

  TestWindowProcess remote(TestWindowProcess::Program(), {"--machine", "elsewhere.example"});
  ASSERT_TRUE(WaitReports(2));
  // The window names a foreign WM_CLIENT_MACHINE, so no local process is given as its owner.
  EXPECT_EQ(reports[1], (Report{kShellWindowCreated, remote.FirstWindow(), std::nullopt}));
}

TEST_F(X11WindowWatcherTest, WindowsOpenedWhileInactiveAreNeverReported) {
  TestWindowProcess before;
  ASSERT_NE(before.FirstWindow(), 0u);
  watcher->Activate();
  // Deactivated at once, so both the window opened next and the client list that names it fall
  // into the inactive time.
  watcher->Deactivate();
  EXPECT_FALSE(watcher->IsActive());
  const WindowId whileInactive = before.OpenAnother();
  SetClientList({whileInactive});
  Settle();
  watcher->Activate();
  Settle();
  // Reactivating does not report the window opened while inactive, nor the one that already
  // existed before.
  EXPECT_TRUE(reports.empty());

  const WindowId after = before.OpenAnother();
  ASSERT_TRUE(WaitReports(1));
  // Only the window opened after reactivation is reported.
  EXPECT_EQ(reports[0].window, after);
}

TEST_F(X11WindowWatcherTest, AWineLoaderRunsTheWindowsProgramOfItsCommandLine) {
  TempDir temp;
  const std::filesystem::path loader = temp / "wine64-preloader";
  std::filesystem::copy_file(TestWindowProcess::Program(), loader);
  // owner_all makes the copy under the loader's name executable.
  std::filesystem::permissions(loader, std::filesystem::perms::owner_all);
  TempDir::Write(temp / "Games" / "game.exe", "MZ");
  std::string windowsPath = "Z:" + (temp / "Games" / "game.exe").string();
  // Turns the Linux path into Windows form behind Z:, the drive that maps to the root.
  for (char& c : windowsPath)
    if (c == '/') c = '\\';
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // WINEPREFIX names a folder that does not exist, so Z: is read as the root, as in the
  // WindowsPathToLinux case with no links.
  environment.insert("WINEPREFIX", QString::fromStdString((temp / "no-prefix").string()));

  watcher->Activate();
  TestWindowProcess game(loader, {windowsPath}, environment);
  ASSERT_TRUE(WaitReports(1));
  ASSERT_TRUE(reports[0].owner);
  // The owner's program is the Windows game's file, found through the command line, rather than
  // the loader copy that actually runs.
  EXPECT_EQ(ProgramOfProcess(*reports[0].owner),
            std::filesystem::canonical(temp / "Games" / "game.exe"));
}

TEST_F(X11WindowWatcherTest, AnEndedServerStopsTheWatcher) {
  watcher->Activate();
  server.Stop();
  // The wait's result is ignored; the check that follows decides the test.
  pump.WaitFor([&] { return !watcher->IsActive(); }, 5000);
  EXPECT_FALSE(watcher->IsActive());
}

}  // namespace
