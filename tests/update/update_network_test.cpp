// The online update over a real socket: Qt Network's transfers against the emulated HTTP/1.1
// server on 127.0.0.1, with its faults as the network shows them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>

#include "device/firmware/firmware_updater.h"
#include "platform/http/qt_http_client.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "sim/update_server/demo_site.h"
#include "sim/update_server/update_server.h"
#include "sim/update_server/update_signing.h"
#include "tests/support/process_maps.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_ca.h"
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
    settings.publicKey = update::ParsePublicKey(sim::PublicKeyHex(sim::EmulatedServerSeed()));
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
  // Notes, installer and two firmware files, the last three with their manifests; the folder
  // "Beta" is no file.
  EXPECT_EQ(engine->ListedFiles().size(), 7u);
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
  EXPECT_TRUE(std::filesystem::exists(dir / "chosen" / (installer + ".sig")));
}

// A redirect to another origin is refused before the other server is asked anything: neither
// the folder page nor a file may come from a host the setting does not name.
TEST_F(UpdateNetworkTest, ARedirectToAnotherOriginFailsAndTheOtherServerGetsNoRequest) {
  UpdateSite otherSite;
  sim::FillDemoSite(otherSite, installer);
  sim::UpdateServer other(otherSite);
  ASSERT_TRUE(other.Start());
  site.SetOtherOrigin("http://" + other.HostName());
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  site.SetFault(installer, SiteFault::RedirectToOtherOrigin);
  window.calls.clear();
  engine->DownloadProcedure(dir / "chosen", true);
  EXPECT_EQ(LastCaption(), "Data download failed!");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "chosen"));
  site.ClearFaults();
  site.SetFault("", SiteFault::RedirectToOtherOrigin);
  EXPECT_FALSE(Check());
  EXPECT_EQ(otherSite.AllRequests(), 0);
}

// HTTPS: the server's certificate must lead to a CA the client trusts: the system's, or the one
// the "UpdateCaFile" setting names. A certificate from an unknown CA fails before any request.
TEST_F(UpdateNetworkTest, HttpsTrustsTheConfiguredCaAndRefusesAnUnknownOne) {
  TestCa ca(dir / "ca");
  TestCa stranger(dir / "stranger");
  ASSERT_TRUE(ca.Made() && stranger.Made());
  UpdateSite tlsSite;
  sim::FillDemoSite(tlsSite, installer);
  sim::UpdateServer tls(tlsSite);
  ASSERT_TRUE(tls.StartTls(ca.CertificateFile(), ca.KeyFile()));
  ASSERT_EQ(tls.Setting(), "https://" + tls.HostName());

  const struct {
    const char* what;
    std::string caFile;
    bool trusted;
  } cases[] = {
      {"no extra CA", "", false},
      {"another CA", stranger.CaFile(), false},
      {"the server's CA", ca.CaFile(), true},
  };
  for (const auto& c : cases) {
    platform::QtHttpClient client;
    if (!c.caFile.empty()) {
      ASSERT_TRUE(client.AddCaFile(c.caFile)) << c.what;
    }
    update::UpdateSettings settings = engine->Settings();
    settings.server = tls.Setting();
    update::OnlineUpdate https(pump, client, window, updater,
                               [] { return std::vector<device::TClassDevice*>{}; }, settings);
    const int before = tlsSite.AllRequests();
    ASSERT_TRUE(https.CheckForUpdates()) << c.what;
    pump.WaitFor([&] { return !https.ListingBusy() && !https.NotesBusy(); }, 20000);
    EXPECT_EQ(!https.Failed(), c.trusted) << c.what << ": " << https.LastError();
    if (!c.trusted) {
      EXPECT_EQ(tlsSite.AllRequests(), before) << c.what;
      continue;
    }
    EXPECT_EQ(https.ExpectedAddress(""), tls.Setting() + UpdateSite::kFolder);
    EXPECT_EQ(https.NewestInstaller(), installer);
    // A file over the same connection kind, checked against its manifest.
    https.SetInstallerUnticked(false);
    window.calls.clear();
    https.DownloadProcedure(dir / "tls", true);
    EXPECT_EQ(LastCaption(), "Data download is complete.") << https.LastError();
    EXPECT_EQ(TempDir::Read(dir / "tls" / installer), sim::EmulatedInstallerScript());
  }
}

// Sizes are compared with the file's: the client asks for the body without content encoding.
TEST_F(UpdateNetworkTest, RequestsAskForTheBodyWithoutContentEncoding) {
  ASSERT_TRUE(Check());
  EXPECT_EQ(site.LastHeader("accept-encoding"), "identity");
}

// Whether Qt's TLS stack (its backend plugins, which bring libssl) is loaded in this process.
bool TlsStackLoaded() { return MappedHere("/plugins/tls/"); }

// A program that never checks for updates does without the TLS stack: making the client and its
// transfers loads none of it, starting a transfer does. In a process of its own, since the other
// tests here load it.
// What LoadsTheTlsStackOnlyWhenATransferStarts checks, as an exit code: 0 when the stack came
// only with the started transfer.
[[noreturn]] void ExitWithTlsStackMoments() {
  int argc = 1;
  char name[] = "update_network_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const bool before = TlsStackLoaded();
  platform::QtHttpClient client;
  std::unique_ptr<platform::HttpTransfer> transfer = client.NewTransfer();
  const bool made = TlsStackLoaded();
  transfer->Start("https://127.0.0.1:1/listing", {});
  const bool started = TlsStackLoaded();
  std::_Exit((before ? 1 : 0) | (made ? 2 : 0) | (started ? 0 : 4));
}

TEST(QtHttpClientTest, LoadsTheTlsStackOnlyWhenATransferStarts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithTlsStackMoments(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
