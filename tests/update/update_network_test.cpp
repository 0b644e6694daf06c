// The online update over a real socket: Qt Network's transfers against the emulated HTTP/1.1
// server on 127.0.0.1, with its faults as the network shows them.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "device/firmware/firmware_updater.h"
#include "platform/http/qt_http_client.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "sim/update_server/demo_site.h"
#include "sim/update_server/update_server.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "update/online_update.h"

namespace {

using sim::SiteFault;
using sim::UpdateSite;

class UpdateNetworkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "update_network_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  TempDir dir;
  platform::QtPump pump;
  platform::QtHttpClient http;
  UpdateSite site;
  sim::UpdateServer server{site};
  sim::SimHidBus bus{pump};
  RecordingMainWindow window;
  device::firmware::FirmwareUpdater updater{bus, pump, window};
  std::unique_ptr<update::OnlineUpdate> engine;
  const std::string installer = update::InstallerName(false, {1, 0, 1, 0});

  void SetUp() override {
    ASSERT_TRUE(server.Start());
    sim::FillDemoSite(site, installer);
    update::UpdateSettings settings;
    settings.server = server.HostName();
    settings.ownVersion = {1, 0, 0, 0};
    engine = std::make_unique<update::OnlineUpdate>(
        pump, http, window, updater, [] { return std::vector<device::TClassDevice*>{}; },
        settings);
  }

  bool Check() {
    if (!engine->CheckForUpdates()) return false;
    pump.WaitFor([this] { return !engine->ListingBusy() && !engine->NotesBusy(); }, 20000);
    return !engine->Failed();
  }
  std::string LastCaption() const {
    for (auto it = window.calls.rbegin(); it != window.calls.rend(); ++it)
      if (it->starts_with("SetFirmwareCaption ")) return it->substr(19);
    return {};
  }
};

TEST_F(UpdateNetworkTest, TheFolderPageAndTheNotesArriveOverHttp) {
  ASSERT_TRUE(Check()) << engine->LastError();
  EXPECT_EQ(engine->NewestInstaller(), installer);
  EXPECT_EQ(engine->InstallerNote(),
            u"A new version of the program.\n\nThis is the emulated update server: the "
            u"installer installs nothing.");
  EXPECT_EQ(engine->ListedFiles().size(), 5u);  // the folder "Beta" is no file
}

TEST_F(UpdateNetworkTest, AServerOnItsOwnPortIsNamedByItsHostAlone) {
  ASSERT_NE(server.Port(), 80);
  // The folder page names the server as a web server's directory page does: no port.
  const std::string page = site.FolderPage(UpdateSite::kFolder, server.HostName());
  ASSERT_NE(page.find("<title>127.0.0.1 - /download1707/Olvane99999/7in1/</title>"),
            std::string::npos)
      << page;
  ASSERT_TRUE(Check()) << engine->LastError();
  EXPECT_EQ(engine->NewestInstaller(), installer);
  EXPECT_EQ(site.Requests("/download1707/Olvane99999/7in1/"), 1);
}

TEST_F(UpdateNetworkTest, AListingThatDoesNotNameTheServerOrComesFromElsewhereFails) {
  for (SiteFault fault : {SiteFault::NoHostInListing, SiteFault::RedirectElsewhere,
                          SiteFault::DropConnection, SiteFault::NotFound}) {
    site.SetFault("", fault);
    EXPECT_FALSE(Check()) << int(fault);
    EXPECT_FALSE(engine->NewerInstallerAvailable()) << int(fault);
    site.ClearFaults();
  }
}

TEST_F(UpdateNetworkTest, DownloadsThatGoWrongOnTheWireLeaveNoFile) {
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  for (SiteFault fault : {SiteFault::HugeSize, SiteFault::WrongSize, SiteFault::DropConnection,
                          SiteFault::RedirectElsewhere}) {
    site.SetFault(installer, fault);
    window.calls.clear();
    engine->DownloadProcedure(dir / "chosen", true);
    EXPECT_EQ(LastCaption(), "Data download failed!") << int(fault) << engine->LastError();
    EXPECT_TRUE(std::filesystem::is_empty(dir / "chosen")) << int(fault);
    site.ClearFaults();
  }
  site.SetFault(installer, SiteFault::SlowBody);
  window.calls.clear();
  engine->DownloadProcedure(dir / "chosen", true);
  EXPECT_EQ(LastCaption(), "Data download is complete.") << engine->LastError();
  EXPECT_EQ(TempDir::Read(dir / "chosen" / installer), sim::EmulatedInstallerScript());
}

}  // namespace
