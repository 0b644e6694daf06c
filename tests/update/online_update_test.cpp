// The update check and the download procedure against the emulated update site, on the virtual
// clock: installers and their order, firmware offers, notes before the count, retries, downloads
// that stay in their folder, the installer's signature, and flashing an offered firmware.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/update_server/demo_site.h"
#include "sim/update_server/site_http_client.h"
#include "sim/update_server/update_signing.h"
#include "tests/device/firmware/firmware_fixture.h"
#include "tests/support/echo_device.h"
#include "update/installer_launch.h"
#include "update/online_update.h"

namespace {

using sim::SiteFault;
using sim::UpdateSite;
using update::InstallerName;

// Host and port put into the settings of every engine built here; it is also passed to
// site.Respond to fetch a file directly.
constexpr char kServer[] = "files.example:8080";
// The folder page path. Counting requests to it is how the retry tests observe each check.
constexpr char kListingPath[] = "/download1707/Olvane99999/7in1/";

// A second updatable device after the mouse, with the mouse's file pattern, that counts how
// often it is asked about a file name.
class SpyDevice : public testing_support::EchoClassDevice {
 public:
  using EchoClassDevice::EchoClassDevice;
  // Counts the calls of FirmwareFilePattern. Tests expect 0 when the mouse, which comes first in
  // the device list, has already decided every name.
  mutable int patternReads = 0;
  std::string FirmwareFilePattern() const override {
    ++patternReads;
    return "Zentak2in1-GamingMouse-ZT50KQR-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";
  }
};

class OnlineUpdateTest : public FirmwareFixture {
 protected:
  UpdateSite site;
  sim::SiteHttpClient http{pump, site};
  // The emulated HID interface on the bus whose vendor and product ids match the spy's, so the spy
  // finds it when polling.
  testing_support::EchoInterface spyHid{
      bus, "spy", testing_support::VendorIdentity(0x1209, 0x0077, 0x0010)};
  SpyDevice spy{{bus, pump, window}, 0x1209, 0x0077};
  // The engine under test. MakeEngine rebuilds it whenever a test needs other settings or a fresh
  // state.
  std::unique_ptr<update::OnlineUpdate> engine;
  // Every update count the engine reported through its sink, in order. An empty vector means no
  // count was reported at all.
  std::vector<int> counts;
  // The command lines the engine asked the fake launcher to run. No process is started while this
  // launcher is installed.
  std::vector<std::vector<std::string>> launched;
  // What the fake launcher returns. Tests set kFailed to make the start fail.
  int launchResult = update::InstallerLaunch::kEnded;
  // The previous XDG_CACHE_HOME, restored in TearDown. An empty value is restored as unset.
  std::string oldCache;

  // The fixture comes up first, then the interface is plugged. The virtual clock advances 5 ms
  // before the spy polls, so the spy is usable before the engine is made.
  void SetUp() override {
    FirmwareFixture::SetUp();
    spyHid.Plug();
    pump.Advance(5);
    spy.PollInterface();
    ASSERT_TRUE(spy.IsUsable());
    // The installer's private folder goes below the test's folder.
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) oldCache = cache;
    // This must happen before MakeEngine, so the installer's private folder falls below the test
    // folder and can be checked empty afterwards.
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    engine = MakeEngine(Settings());
  }
  void TearDown() override {
    // The engine goes first, while the fixture's pump, window and folders it was built on still
    // exist.
    engine.reset();
    if (oldCache.empty())
      unsetenv("XDG_CACHE_HOME");
    else
      setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    FirmwareFixture::TearDown();
  }

  update::UpdateSettings Settings() {
    update::UpdateSettings settings;
    settings.server = kServer;
    settings.ownVersion = {1, 0, 0, 0};
    // The key is derived from the same seed the Put helpers sign with, so their manifests verify
    // and those made from other seeds do not.
    settings.publicKey = update::ParsePublicKey(sim::PublicKeyHex(sim::EmulatedServerSeed()));
    settings.installPrefix = dir / "prefix";
    settings.downloadFolder = dir / "data" / "download";
    return settings;
  }

  // The device list is a function the engine calls. It returns the fixture's mouse first and the
  // spy second, which is the order the firmware-offer tests depend on.
  std::unique_ptr<update::OnlineUpdate> MakeEngine(update::UpdateSettings settings) {
    auto made = std::make_unique<update::OnlineUpdate>(
        pump, http, window, updater,
        [this] { return std::vector<device::TClassDevice*>{device, &spy}; }, settings);
    made->SetUpdateCountSink([this](int count) { counts.push_back(count); });
    made->SetLauncher([this](const std::vector<std::string>& command) {
      launched.push_back(command);
      return launchResult;
    });
    return made;
  }

  // One check, waited for to its end; true when it succeeded.
  bool Check() {
    // The check that ends a download procedure may still run.
    pump.WaitFor([this] { return !engine->ListingBusy() && !engine->NotesBusy(); }, 60000);
    // A false result means no check started, for example when no server is set, and Check returns
    // without waiting.
    if (!engine->CheckForUpdates()) return false;
    // Both the folder page and the notes must be finished, because the count is reported only
    // after the notes.
    pump.WaitFor([this] { return !engine->ListingBusy() && !engine->NotesBusy(); }, 60000);
    return !engine->Failed();
  }

  static constexpr char kInstallerBody[] = "#!/bin/sh\nexit 0\n";

  // Puts the installer together with its signed manifest beside it. A seed other than the emulated
  // server's gives a manifest that fails against the configured key.
  void PutInstaller(const update::InstallerVersion& version, const sim::SigningSeed& seed) {
    sim::PutSigned(site, UpdateSite::kFolder, InstallerName(false, version), kInstallerBody,
                   update::VersionString(version), "installer", seed);
  }
  // Like PutInstaller with the server key, but with a body chosen by the test, such as a script
  // that records its arguments.
  void PutInstallerBody(const update::InstallerVersion& version, const std::string& body) {
    sim::PutSigned(site, UpdateSite::kFolder, InstallerName(false, version), body,
                   update::VersionString(version), "installer", sim::EmulatedServerSeed());
  }
  void PutMouseFirmware(const sim::FirmwareFile& file, std::uint16_t version) {
    sim::PutSignedFirmware(site, UpdateSite::kFolder, file, version, sim::kMouseFirmwareKind,
                           sim::EmulatedServerSeed());
  }

  // Every file below the test folder, apart from the data the fixture made.
  std::vector<std::string> FilesBelow(const std::filesystem::path& folder) const {
    std::vector<std::string> files;
    // A missing folder yields an empty list, so a folder that a failed download never created
    // counts as empty.
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (!entry.is_directory())
        files.push_back(std::filesystem::relative(entry.path(), folder).string());
    // Sorting makes comparisons independent of directory order. The installer's name sorts before
    // a firmware name because the first place they differ holds a space in one and a digit in the
    // other.
    std::sort(files.begin(), files.end());
    return files;
  }
};

// Each order gets a cleared site and a fresh engine, so the counts and the chosen installer from
// the previous round cannot carry over.
TEST_F(OnlineUpdateTest, NewestInstallerWinsInEitherOrderAndTheOwnVersionIsNotOffered) {
  const update::InstallerVersion newer{1, 2, 0, 0};
  const update::InstallerVersion older{1, 1, 5, 0};
  const std::vector<std::vector<update::InstallerVersion>> orders = {{newer, older},
                                                                     {older, newer}};
  for (const auto& order : orders) {
    site.Clear();
    for (const auto& version : order)
      site.Put(UpdateSite::kFolder, InstallerName(false, version), "x");
    // Backslash names are never taken, even when they match the pattern.
    site.List(UpdateSite::kFolder, "..\\" + InstallerName(false, {9, 0, 0, 0}), 10);
    engine = MakeEngine(Settings());
    counts.clear();
    ASSERT_TRUE(Check());
    EXPECT_TRUE(engine->NewerInstallerAvailable());
    EXPECT_EQ(engine->NewestInstaller(), InstallerName(false, newer));
    // Two newer-looking installers still count as one update, the newest.
    EXPECT_EQ(counts, std::vector<int>{1});
  }

  site.Clear();
  site.Put(UpdateSite::kFolder, InstallerName(false, {1, 0, 0, 0}), "x");
  site.Put(UpdateSite::kFolder, InstallerName(true, {5, 0, 0, 0}), "x");  // the demo form
  engine = MakeEngine(Settings());
  counts.clear();
  ASSERT_TRUE(Check());
  EXPECT_FALSE(engine->NewerInstallerAvailable());
  EXPECT_EQ(counts, std::vector<int>{0});
}

// 0x0100 lies above the range the mouse accepts and kOldVersion is the version it already runs, so
// 0x0099 is the only offer.
TEST_F(OnlineUpdateTest, FirmwareIsOfferedToTheFirstDeviceThatReadsItsName) {
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  site.Put(UpdateSite::kFolder, newer.name, newer.text);
  site.Put(UpdateSite::kFolder, sim::MouseFirmwareFile(0x0100).name, "x");      // above the range
  site.Put(UpdateSite::kFolder, sim::MouseFirmwareFile(kOldVersion).name, "x"); // what it runs
  // A manifest comes with its file: though the mouse's pattern reads a version from its name,
  // it is no offer of its own.
  site.Put(UpdateSite::kFolder, newer.name + ".sig", "x");
  ASSERT_TRUE(Check());
  EXPECT_TRUE(device->firmwareOffered);
  EXPECT_EQ(device->offeredFirmwareFile, newer.name);
  EXPECT_EQ(device->offeredFirmwareVersion, 0x0099);
  EXPECT_FALSE(spy.firmwareOffered);
  // Zero pattern reads show that the engine asked no further device for any name the mouse
  // decided, including those it refused.
  EXPECT_EQ(spy.patternReads, 0);  // the mouse decided every name
  EXPECT_EQ(counts, std::vector<int>{1});
  // The tests clear firmwareOfferSeen to tick the mouse's offer. Before that, the update count is
  // 1 but the ticked count is 0.
  EXPECT_EQ(engine->CountOfTickedUpdates(), 0);  // offers start unticked
  device->firmwareOfferSeen = false;
  EXPECT_EQ(engine->CountOfTickedUpdates(), 1);
}

// The mouse reads the name and refuses the version. That still counts as decided, so the spy is
// never asked and nothing is counted.
TEST_F(OnlineUpdateTest, FirmwareBelowTheLowestVersionIsIgnoredWithoutAskingOtherDevices) {
  site.Put(UpdateSite::kFolder, sim::MouseFirmwareFile(0x0000).name, "x");
  ASSERT_TRUE(Check());
  EXPECT_FALSE(device->firmwareOffered);
  EXPECT_FALSE(spy.firmwareOffered);
  EXPECT_EQ(spy.patternReads, 0);
  EXPECT_EQ(counts, std::vector<int>{0});
}

// SlowBody keeps the notes request running after the folder page has finished. The check has
// already succeeded, yet no count arrives until the notes end.
TEST_F(OnlineUpdateTest, WithReleaseNotesTheCountComesOnlyAfterTheNotes) {
  PutInstaller({1, 2, 0, 0}, sim::EmulatedServerSeed());
  // Notes are keyed by the bracketed installer name, followed by one block per language tag.
  site.Put(UpdateSite::kFolder, "VersionList.txt",
           "[" + InstallerName(false, {1, 2, 0, 0}) +
               "]\r\n<EN>\r\nBetter\r\n\r\n<GERMAN>\r\nBesser\r\n");
  site.SetFault("VersionList.txt", SiteFault::SlowBody);
  ASSERT_TRUE(engine->CheckForUpdates());
  pump.WaitFor([this] { return !engine->ListingBusy(); }, 60000);
  EXPECT_TRUE(engine->Succeeded());
  EXPECT_TRUE(engine->NotesBusy());
  EXPECT_TRUE(counts.empty());
  pump.WaitFor([this] { return !engine->NotesBusy(); }, 60000);
  EXPECT_EQ(counts, std::vector<int>{1});
  EXPECT_EQ(engine->InstallerNote(), u"Better");
  // Index 6 selects the GERMAN block. Index 4 has no block and falls back to the EN text.
  engine->SetLanguageIndex([] { return 6; });
  EXPECT_EQ(engine->InstallerNote(), u"Besser");
  engine->SetLanguageIndex([] { return 4; });  // Korean has no block: English
  EXPECT_EQ(engine->InstallerNote(), u"Better");
}

// Dropping the notes connection does not hold the count back. It is still reported exactly once.
TEST_F(OnlineUpdateTest, NotesThatFailStillReportTheCount) {
  PutInstaller({1, 2, 0, 0}, sim::EmulatedServerSeed());
  site.Put(UpdateSite::kFolder, "VersionList.txt", "[x]\r\n");
  site.SetFault("VersionList.txt", SiteFault::DropConnection);
  ASSERT_TRUE(Check());
  EXPECT_EQ(counts, std::vector<int>{1});
}

// Every request is dropped, so the first check at start-up fails and starts the retry cycle.
TEST_F(OnlineUpdateTest, FailedChecksAfterStartUpAreRetriedThreeTimesTenSecondsApart) {
  site.SetFault("", SiteFault::DropConnection);
  const std::uint64_t start = pump.Elapsed64();
  EXPECT_FALSE(Check());
  EXPECT_EQ(site.Requests(kListingPath), 1);
  // The start time is subtracted so the clock stops 1 ms before 10 s after the first check began,
  // whatever the failing check itself took. The retry is not due by then but is due 100 ms later.
  pump.Advance(10000 - std::uint32_t(pump.Elapsed64() - start) - 1);
  EXPECT_EQ(site.Requests(kListingPath), 1);
  pump.Advance(100);
  EXPECT_EQ(site.Requests(kListingPath), 2);
  pump.Advance(10000);
  EXPECT_EQ(site.Requests(kListingPath), 3);
  pump.Advance(10000);
  // Four requests are the first check plus three retries. A further 60 s brings none, and no count
  // is ever reported.
  EXPECT_EQ(site.Requests(kListingPath), 4);
  pump.Advance(60000);
  EXPECT_EQ(site.Requests(kListingPath), 4);
  EXPECT_TRUE(counts.empty());
}

// A listing without the host line fails the second check and sets LastError. Because a check
// already succeeded, nothing is rescheduled and the request count stays at two.
TEST_F(OnlineUpdateTest, AfterOneSuccessfulCheckAFailureIsNotRetried) {
  ASSERT_TRUE(Check());
  site.SetFault("", SiteFault::NoHostInListing);
  EXPECT_FALSE(Check());
  EXPECT_FALSE(engine->LastError().empty());
  pump.Advance(60000);
  EXPECT_EQ(site.Requests(kListingPath), 2);
}

// A page served from another address counts as a failure and starts the retries. Once the faults
// are cleared, the first retry about 10 s later succeeds.
TEST_F(OnlineUpdateTest, ARetryThatSucceedsEndsTheRetries) {
  site.SetFault("", SiteFault::RedirectElsewhere);  // a page from another address does not count
  EXPECT_FALSE(Check());
  site.ClearFaults();
  pump.Advance(10100);
  EXPECT_EQ(site.Requests(kListingPath), 2);
  EXPECT_TRUE(engine->Succeeded());
  // The success leaves no retries, so the dropped connection set next causes no further request.
  EXPECT_EQ(engine->RetriesLeft(), 0);
  site.SetFault("", SiteFault::DropConnection);
  pump.Advance(60000);
  EXPECT_EQ(site.Requests(kListingPath), 2);
}

// With an empty server, CheckForUpdates refuses to start. No request and no retry follow, even
// after 60 s.
TEST_F(OnlineUpdateTest, NoServerMeansNoCheck) {
  update::UpdateSettings settings = Settings();
  settings.server.clear();
  engine = MakeEngine(settings);
  EXPECT_FALSE(engine->ServerConfigured());
  EXPECT_FALSE(engine->CheckForUpdates());
  pump.Advance(60000);
  EXPECT_EQ(site.Requests(kListingPath), 0);
}

// Beta mode reads the Beta subfolder, and a firmware found only there is still offered.
TEST_F(OnlineUpdateTest, BetaModeReadsTheBetaFolder) {
  update::UpdateSettings settings = Settings();
  settings.beta = true;
  engine = MakeEngine(settings);
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  site.Put(UpdateSite::kBetaFolder, newer.name, newer.text);
  ASSERT_TRUE(Check());
  EXPECT_EQ(site.Requests("/download1707/Olvane99999/7in1/Beta/"), 1);
  EXPECT_TRUE(device->firmwareOffered);
}

// ---- Downloads ----

TEST_F(OnlineUpdateTest, DownloadOnlySavesTheTickedFilesWithTheirManifestsIntoTheFolder) {
  // Both the firmware and the installer are ticked before saving: the offer by clearing
  // firmwareOfferSeen, and the installer by SetInstallerUnticked(false).
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  PutMouseFirmware(newer, 0x0099);
  PutInstaller({1, 2, 0, 0}, sim::EmulatedServerSeed());
  ASSERT_TRUE(Check());
  device->firmwareOfferSeen = false;
  engine->SetInstallerUnticked(false);
  const std::filesystem::path folder = dir / "chosen";
  // With true as the second argument, files are only saved. Nothing is flashed or launched, and
  // the procedure returns false even though the caption reports success.
  EXPECT_FALSE(engine->DownloadProcedure(folder, true));
  const std::string installer = InstallerName(false, {1, 2, 0, 0});
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{installer, installer + ".sig",
                                                          newer.name, newer.name + ".sig"}));
  // The manifest is saved byte for byte as the site serves it.
  EXPECT_EQ(TempDir::Read(folder / (newer.name + ".sig")),
            site.Respond(std::string(kListingPath) + newer.name + ".sig", kServer).body);
  EXPECT_EQ(TempDir::Read(folder / newer.name), newer.text);
  EXPECT_EQ(LastCaption(), "Data download is complete.");
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(device->hidVersion, kOldVersion);  // nothing flashed
  // Without a folder the default download folder is used.
  EXPECT_FALSE(engine->DownloadProcedure({}, true));
  EXPECT_EQ(FilesBelow(dir / "data" / "download").size(), 4u);
}

// Each fault on the firmware file must fail the download and leave the chosen folder empty.
TEST_F(OnlineUpdateTest, FailedDownloadsLeaveNoFileAndNothingOutsideTheFolder) {
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  PutMouseFirmware(newer, 0x0099);
  // These rows exist only in the listing. None of them may create a file anywhere below the test
  // folder.
  for (const char* name : {"../x", "a/b", "C:x", ".."}) site.List(UpdateSite::kFolder, name, 10);
  const SiteFault faults[] = {SiteFault::WrongSize, SiteFault::HugeSize,
                              SiteFault::DropConnection, SiteFault::RedirectElsewhere,
                              SiteFault::NotFound};
  // This snapshot of every file below the test folder, cache included, is compared at the end, so
  // a write outside the chosen folder would show.
  const auto before = FilesBelow(dir.path());
  for (SiteFault fault : faults) {
    // A fresh check each round offers the firmware again after the previous failed procedure.
    ASSERT_TRUE(Check());
    ASSERT_TRUE(device->firmwareOffered);
    device->firmwareOfferSeen = false;
    site.SetFault(newer.name, fault);
    window.calls.clear();
    EXPECT_FALSE(engine->DownloadProcedure(dir / "chosen", true));
    EXPECT_EQ(LastCaption(), "Data download failed!") << int(fault);
    EXPECT_TRUE(FilesBelow(dir / "chosen").empty()) << int(fault);
    site.ClearFaults();
  }
  std::vector<std::string> after = FilesBelow(dir.path());
  EXPECT_EQ(after, before);
}

TEST_F(OnlineUpdateTest, DownloadProgressCountsInTenKilobyteUnits) {
  const std::string big(50 * 1024, 'x');
  site.Put(UpdateSite::kFolder, InstallerName(false, {1, 2, 0, 0}), big);
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  window.calls.clear();
  engine->DownloadProcedure(dir / "chosen", true);
  // 50 KiB is 51200 bytes, which makes 5 units of 10 KiB. After 16384, 32768 and 49152 bytes, the
  // whole units are 1, 3 and 4, giving 20, 60 and 80 percent, and 51200 bytes give 100.
  std::vector<std::string> progress;
  for (const std::string& call : window.calls)
    if (call.starts_with("SetFirmwareProgress ")) progress.push_back(call.substr(20));
  // 16 KiB pieces of 51200 bytes: 1, 3 and 4 units of 5, then all of it.
  EXPECT_EQ(progress, (std::vector<std::string>{"20", "60", "80", "100"}));
}

TEST_F(OnlineUpdateTest, ACancelledDownloadFailsAndLeavesNoFile) {
  const std::string name = InstallerName(false, {1, 2, 0, 0});
  sim::PutSigned(site, UpdateSite::kFolder, name, std::string(64 * 1024, 'x'), "1.2.0.0",
                 "installer", sim::EmulatedServerSeed());
  site.SetFault(name, SiteFault::SlowBody);
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  window.calls.clear();
  // Cancelled while the body trickles in, as the window's "Close" does.
  pump.StartTimer(1000, [this] { engine->CancelTransfer(); }, false);
  EXPECT_FALSE(engine->DownloadProcedure(dir / "chosen", true));
  EXPECT_EQ(LastCaption(), "Data download failed!");
  EXPECT_TRUE(FilesBelow(dir / "chosen").empty());
  // Ending before 60 s of virtual time shows the cancel cut the transfer short instead of waiting
  // for the body.
  EXPECT_LT(pump.Now(), platform::Tick(60000));  // long before the body would have come
}

// A server that trickles its bytes cannot hold a download past its overall deadline (two minutes
// plus 64 KiB/s of the largest firmware), though it never stays silent long enough for the
// inactivity limit.
TEST_F(OnlineUpdateTest, ATricklingServerEndsAtTheOverallDeadline) {
  const std::string name = sim::MouseFirmwareFile(0x0099).name;
  // 512 bytes each 100 ms: 800 KB would take 160 s.
  PutMouseFirmware({name, std::string(800 * 1024, ':')}, 0x0099);
  site.SetFault(name, SiteFault::SlowBody);
  ASSERT_TRUE(Check());
  device->firmwareOfferSeen = false;
  window.calls.clear();
  const platform::Tick start = pump.Now();
  EXPECT_FALSE(engine->DownloadProcedure(dir / "chosen", true));
  EXPECT_EQ(LastCaption(), "Data download failed!");
  // One second of slack above the deadline for the largest firmware. Ending before it shows the
  // download stopped at the deadline rather than waiting out the whole trickle.
  EXPECT_LT(pump.Now() - start, platform::Tick(update::TransferDeadlineMs(update::kFirmwareLimit) + 1000));
  EXPECT_TRUE(FilesBelow(dir / "chosen").empty());
}

// ---- The installer ----

TEST_F(OnlineUpdateTest, ASignedInstallerIsStartedOverThePrefix) {
  PutInstaller({1, 2, 0, 0}, sim::EmulatedServerSeed());
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  std::filesystem::create_directories(dir / "prefix");
  // With false as the second argument the installer is run. The empty path downloads it into the
  // private folder below the cache.
  EXPECT_TRUE(engine->DownloadProcedure({}, false));
  ASSERT_EQ(launched.size(), 1u);
  const std::vector<std::string>& command = launched[0];
  ASSERT_EQ(command.size(), 5u);
  EXPECT_EQ(command[0], "/bin/sh");
  // Only the file name is compared, because the folder is private and already removed when this is
  // checked.
  EXPECT_EQ(std::filesystem::path(command[1]).filename(), InstallerName(false, {1, 2, 0, 0}));
  EXPECT_EQ(command[2], "--prefix=" + (dir / "prefix").string());
  EXPECT_EQ(command[3], "--skip-license");
  EXPECT_EQ(command[4], "--exclude-subdir");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Internet connection ...", "Data download ...",
                                                  "Data download is complete.",
                                                  "Start the installer\u2026",
                                                  "Setup starts up."}));
  // The downloaded installer and its manifest are removed from the private folder after the
  // launch.
  EXPECT_TRUE(FilesBelow(dir / "cache").empty());  // the private folder is gone again
}

// In every case the launcher must not be called, the caption must report the failed start, and
// nothing may stay in the private folder.
TEST_F(OnlineUpdateTest, AnInstallerWhoseManifestDoesNotVouchForItIsNotStartedAndDeleted) {
  const std::string name = InstallerName(false, {1, 2, 0, 0});
  const sim::SigningSeed key = sim::EmulatedServerSeed();
  auto manifest = [&](const std::string& file, const std::string& version,
                      const std::string& kind, const std::string& body) {
    site.Put(UpdateSite::kFolder, name + ".sig",
             sim::SignedManifest(key, file, body, version, kind));
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"other key", [&] { PutInstaller({1, 2, 0, 0}, sim::SeedFrom(99)); }},
      {"no manifest", [&] { site.Put(UpdateSite::kFolder, name, kInstallerBody); }},
      {"a bare signature of the bytes", [&] {
         site.Put(UpdateSite::kFolder, name, kInstallerBody);
         site.Put(UpdateSite::kFolder, name + ".sig", sim::Sign(key, kInstallerBody));
       }},
      {"other bytes", [&] {
         PutInstaller({1, 2, 0, 0}, key);
         site.Put(UpdateSite::kFolder, name, "#!/bin/sh\nrm -rf ~\n");
       }},
      // A signed old release renamed to a higher version, its manifest beside it.
      {"renamed to a higher version", [&] {
         site.Put(UpdateSite::kFolder, name, kInstallerBody);
         manifest(InstallerName(false, {0, 9, 0, 0}), "0.9.0.0", "installer", kInstallerBody);
       }},
      // A newer signed release renamed higher still, offered with its own manifest.
      {"a newer release renamed higher", [&] {
         site.Put(UpdateSite::kFolder, name, kInstallerBody);
         manifest(InstallerName(false, {1, 1, 0, 0}), "1.1.0.0", "installer", kInstallerBody);
       }},
      // A manifest that names the file but a version that is no update.
      {"signed version older than the program", [&] {
         site.Put(UpdateSite::kFolder, name, kInstallerBody);
         manifest(name, "0.9.0.0", "installer", kInstallerBody);
       }},
      {"signed version equal to the program's", [&] {
         site.Put(UpdateSite::kFolder, name, kInstallerBody);
         manifest(name, "1.0.0.0", "installer", kInstallerBody);
       }},
      {"signed as firmware", [&] {
         site.Put(UpdateSite::kFolder, name, kInstallerBody);
         // The kind must name an installer. A firmware kind over the same file, version and bytes
         // is refused.
         manifest(name, "1.2.0.0", sim::kMouseFirmwareKind, kInstallerBody);
       }},
  };
  for (const auto& c : cases) {
    site.Clear();
    c.prepare();
    // The check still offers the installer in every case, because the name alone decides the
    // offer. The manifest is judged only during the procedure.
    ASSERT_TRUE(Check()) << c.what;
    engine->SetInstallerUnticked(false);
    window.calls.clear();
    EXPECT_FALSE(engine->DownloadProcedure({}, false)) << c.what;
    EXPECT_TRUE(launched.empty()) << c.what;
    EXPECT_EQ(LastCaption(), "Setup failed to start!") << c.what;
    EXPECT_TRUE(FilesBelow(dir / "cache").empty()) << c.what;
  }
}

TEST_F(OnlineUpdateTest, AnInstallerThatFailsIsReported) {
  PutInstaller({1, 2, 0, 0}, sim::EmulatedServerSeed());
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  // The launcher is called exactly once and returns failure, which the procedure reports as a
  // failed start.
  launchResult = update::InstallerLaunch::kFailed;
  EXPECT_FALSE(engine->DownloadProcedure({}, false));
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_EQ(LastCaption(), "Setup failed to start!");
}

TEST_F(OnlineUpdateTest, TheInstallerRunsThroughBinShWithoutACommandLine) {
  const std::string marker = (dir / "marker").string();
  // The script writes each argument followed by a bar into the marker file. Three bars show the
  // arguments reached the script as separate words.
  const std::string body = "printf '%s|' \"$@\" > '" + marker + "'\n";
  PutInstallerBody({1, 2, 0, 0}, body);
  engine->SetLauncher({});
  engine = nullptr;  // a fresh engine with the real launcher
  engine = std::make_unique<update::OnlineUpdate>(
      pump, http, window, updater,
      [this] { return std::vector<device::TClassDevice*>{device}; }, Settings());
  std::filesystem::create_directories(dir / "prefix");
  ASSERT_TRUE(Check());
  engine->SetInstallerUnticked(false);
  EXPECT_TRUE(engine->DownloadProcedure({}, false));
  EXPECT_EQ(TempDir::Read(marker),
            "--prefix=" + (dir / "prefix").string() + "|--skip-license|--exclude-subdir|");
}

// ---- Flashing ----

TEST_F(OnlineUpdateTest, TickedFirmwareIsFlashedWithoutAQuestionWhileTheInstallerIsUnticked) {
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  PutMouseFirmware(newer, 0x0099);
  PutInstaller({1, 2, 0, 0}, sim::EmulatedServerSeed());
  ASSERT_TRUE(Check());
  // After a check the installer starts unticked, so only the firmware is processed below.
  ASSERT_TRUE(engine->InstallerUnticked());
  device->firmwareOfferSeen = false;
  window.calls.clear();
  EXPECT_FALSE(engine->DownloadProcedure({}, false));
  // The ticked firmware is flashed without any message box asking first.
  for (const std::string& call : window.calls) EXPECT_FALSE(call.starts_with("MessageBox")) << call;
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(window.Called("SetFirmwareCaption Firmware update is successful."));
  EXPECT_EQ(device->hidVersion, 0x0099);
  EXPECT_TRUE(FlashHolds(0x0099));
  // The check after the procedure finds nothing newer for the mouse.
  pump.WaitFor([this] { return !engine->ListingBusy() && !engine->NotesBusy(); }, 60000);
  EXPECT_FALSE(device->firmwareOffered);
  // The check that follows the procedure finds the mouse at 0x0099 and so offers it nothing. The
  // installer keeps the count at 1.
  EXPECT_EQ(counts.back(), 1);  // the installer is still there
}

TEST_F(OnlineUpdateTest, UpdatePressedWhileACheckRunsWaitsForThatCheck) {
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  PutMouseFirmware(newer, 0x0099);
  ASSERT_TRUE(Check());
  device->firmwareOfferSeen = false;
  // A device arrived while the update window is open: its check is still reading the folder page
  // when UPDATE is pressed.
  site.SetFault("", SiteFault::SlowBody);
  ASSERT_TRUE(engine->CheckForUpdates());
  ASSERT_TRUE(engine->ListingBusy());
  window.calls.clear();
  // The procedure waits for the running check and flashes with its result. It neither fails at
  // once nor reports a connection failure.
  EXPECT_FALSE(engine->DownloadProcedure({}, false));
  EXPECT_FALSE(window.Called("SetFirmwareCaption Internet connection failed!"));
  EXPECT_TRUE(window.Called("SetFirmwareCaption Firmware update is successful."));
  EXPECT_EQ(device->hidVersion, 0x0099);

  // The running check fails: so does the procedure.
  pump.WaitFor([this] { return !engine->ListingBusy() && !engine->NotesBusy(); }, 60000);
  // This time the running check fails, so the procedure reports the connection failure and never
  // begins a download.
  site.SetFault("", SiteFault::DropConnection);
  ASSERT_TRUE(engine->CheckForUpdates());
  ASSERT_TRUE(engine->ListingBusy());
  window.calls.clear();
  EXPECT_FALSE(engine->DownloadProcedure({}, false));
  EXPECT_TRUE(window.Called("SetFirmwareCaption Internet connection failed!"));
  EXPECT_FALSE(window.Called("SetFirmwareCaption Data download ..."));
}

// Firmware from the server reaches the boot loader only with a manifest signed by the update key
// that names this file, this device and the version its name carries, over exactly these bytes.
TEST_F(OnlineUpdateTest, FirmwareWithoutAManifestThatVouchesForItNeverReachesTheBootLoader) {
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  const sim::FirmwareFile other = sim::MouseFirmwareFile(0x0099, 7);  // same name, other code
  const sim::SigningSeed key = sim::EmulatedServerSeed();
  auto manifest = [&](const std::string& file, const std::string& version,
                      const std::string& kind, const std::string& body,
                      const sim::SigningSeed& seed) {
    site.Put(UpdateSite::kFolder, newer.name + ".sig",
             sim::SignedManifest(seed, file, body, version, kind));
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"unsigned", [] {}},
      {"other key", [&] { manifest(newer.name, "0099", sim::kMouseFirmwareKind, newer.text,
                                   sim::SeedFrom(99)); }},
      {"another device", [&] { manifest(newer.name, "0099", sim::kLightFirmwareKind, newer.text,
                                        key); }},
      {"an installer", [&] { manifest(newer.name, "0099", "installer", newer.text, key); }},
      {"another file", [&] { manifest(sim::MouseFirmwareFile(0x0098).name, "0099",
                                      sim::kMouseFirmwareKind, newer.text, key); }},
      {"another version", [&] { manifest(newer.name, "0098", sim::kMouseFirmwareKind,
                                         newer.text, key); }},
      {"other bytes", [&] { manifest(newer.name, "0099", sim::kMouseFirmwareKind, other.text,
                                     key); }},
      {"a bare signature of the bytes",
       [&] { site.Put(UpdateSite::kFolder, newer.name + ".sig", sim::Sign(key, newer.text)); }},
  };
  for (const auto& c : cases) {
    site.Clear();
    site.Put(UpdateSite::kFolder, newer.name, newer.text);
    c.prepare();
    ASSERT_TRUE(Check()) << c.what;
    // The offer comes from the name alone, so each case reaches the procedure with the firmware
    // ticked.
    ASSERT_TRUE(device->firmwareOffered) << c.what;
    device->firmwareOfferSeen = false;
    window.calls.clear();
    EXPECT_FALSE(engine->DownloadProcedure({}, false)) << c.what;
    EXPECT_TRUE(window.Called("SetFirmwareCaption Data download failed!")) << c.what;
    EXPECT_FALSE(window.Called("SetFirmwareCaption Device initial\u2026")) << c.what;
    // The boot loader was never entered, the flash still holds the old version, and no firmware
    // lines were loaded into the device.
    EXPECT_EQ(mouse.BootLoaderEntries(), 0) << c.what;
    EXPECT_FALSE(mouse.InBootLoader()) << c.what;
    EXPECT_TRUE(FlashHolds(kOldVersion)) << c.what;
    EXPECT_TRUE(device->firmwareFileLines.empty()) << c.what;
    // Saved for later, it is not called complete and not kept either.
    pump.WaitFor([this] { return !engine->ListingBusy() && !engine->NotesBusy(); }, 60000);
    device->firmwareOfferSeen = false;
    window.calls.clear();
    // Saving instead of flashing checks the same manifest and also fails, keeping no file.
    EXPECT_FALSE(engine->DownloadProcedure(dir / "chosen", true)) << c.what;
    EXPECT_EQ(LastCaption(), "Data download failed!") << c.what;
    EXPECT_TRUE(FilesBelow(dir / "chosen").empty()) << c.what;
  }
}

TEST_F(OnlineUpdateTest, ACheckThatFailsEndsTheProcedureWithTheConnectionFailure) {
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  site.Put(UpdateSite::kFolder, newer.name, newer.text);
  ASSERT_TRUE(Check());
  device->firmwareOfferSeen = false;
  // The earlier check succeeded, but the procedure runs a check of its own first, which now cannot
  // reach the site.
  http.SetReachable(false);
  window.calls.clear();
  EXPECT_FALSE(engine->DownloadProcedure({}, false));
  // The first caption is the connection attempt, and the failure ends the procedure before any
  // flashing, so the mouse keeps kOldVersion.
  EXPECT_EQ(Captions().front(), "Internet connection ...");
  EXPECT_TRUE(window.Called("SetFirmwareCaption Internet connection failed!"));
  EXPECT_EQ(device->hidVersion, kOldVersion);
}

}  // namespace
