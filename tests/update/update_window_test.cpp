// The update window on its two skins (offscreen, synthetic clicks), with the online update
// against the emulated update site and the emulated mouse with its boot loader, on the Qt pump.
#include "update/window/update_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/firmware_hookup.h"
#include "device/device_manager.h"
#include "device/language_text.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "sim/update_server/demo_site.h"
#include "sim/update_server/site_http_client.h"
#include "sim/update_server/update_signing.h"
#include "skin/control_names.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/qt_application.h"

namespace update {
namespace {

namespace names = skin_names::update;
namespace popup = skin_names::popup;
using sim::UpdateSite;

// Starting firmware version of the emulated mouse. It is lower than 0x0099, the version of the
// file PutNewer offers, and the download-only test checks that the mouse still reports it
// afterwards.
constexpr std::uint16_t kOldVersion = 0x0090;

// The shipped skins of both pages, copied so that a test may take one away.
void CopyShippedSkins(const std::filesystem::path& folder) {
  // An ASSERT in a void helper returns only from this helper. SetUp goes on, but the test is
  // already marked failed.
  const char* bin = std::getenv("ZENTAK_BIN_DIR");
  ASSERT_TRUE(bin) << "ZENTAK_BIN_DIR names the folder of the built program";
  std::filesystem::create_directories(folder);
  const std::filesystem::path shipped = std::filesystem::path(bin) / "skins";
  // Only the update window's skin files are copied, into a folder made just above. copy_file with
  // default options fails if the target already exists, so this runs once per fixture.
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().filename().string().starts_with("skin_update_"))
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  // These are the two files the copy must have brought. The test of a skin that cannot load
  // removes kExeFile again.
  ASSERT_TRUE(std::filesystem::exists(folder / names::kHintFile));
  ASSERT_TRUE(std::filesystem::exists(folder / names::kExeFile));
}

// Members are built in declaration order and destroyed in reverse, and later ones take earlier
// ones (pump, bus, window, site) in their initialisers. So reordering them changes what each is
// built from. TearDown still drops the form and the engine by hand before the devices.
class UpdateWindowTest : public ::testing::Test {
 protected:
  // Widgets need an application object before any is made. This runs once, before the suite's
  // first test.
  static void SetUpTestSuite() {
    test_support::EnsureApplication("update_window_tests");
  }

  TempDir dir;
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  RecordingMainWindow window;
  device::DeviceManager devices{bus, pump, window};
  device::firmware::FirmwareUpdater updater{bus, pump, window};
  // OldFirmware is static because it is called from a member initialiser, before the fixture's
  // body runs.
  sim::BootableEmulatedMouse mouse{bus, OldFirmware()};
  // Null until SetUp takes the manager's first device. The lambdas given to the engine and the
  // window capture `this` and read it each time they are called.
  device::TClassDevice* device = nullptr;
  UpdateSite site;
  sim::SiteHttpClient http{pump, site};
  std::unique_ptr<OnlineUpdate> update;
  std::unique_ptr<TFormUpdate> form;
  // Folders the window asked to open. They are recorded here instead of being opened.
  std::vector<std::filesystem::path> opened;
  // What chooseFolder hands the window. It is empty unless a test sets it before Run.
  std::filesystem::path chosenFolder;
  const sim::FirmwareFile newer = sim::MouseFirmwareFile(0x0099);
  // The newer mouse firmware with its signed manifest.
  void PutNewer() {
    // The manifest is signed with the emulated server seed, the same seed MakeUpdate turns into
    // the engine's public key, so the engine accepts it.
    sim::PutSignedFirmware(site, UpdateSite::kFolder, newer, 0x0099, sim::kMouseFirmwareKind,
                           sim::EmulatedServerSeed());
  }

  static sim::EmulatedMouseOptions OldFirmware() {
    sim::EmulatedMouseOptions options;
    options.firmwareVersion = kOldVersion;
    return options;
  }

  void SetUp() override {
    dir.UseAsRoots();
    // The class config file is written before CreateDevices further down in SetUp.
    TempDir::Write(dir / "res" / "vyk_mouse_config-set.ini",
                   "[Setting]\r\nVID=1209\r\nPID=0001\r\nActiveProfile=0\r\n");
    CopyShippedSkins(dir / "skins");
    // Index 127 yields the device name that appears in the firmware row caption and in the
    // progress page's file name. Every other index gives an empty string. TearDown resets the
    // lookup so later suites don't inherit it.
    device::SetLanguageLookup([](int index) {
      return index == 127 ? std::u16string(u"GAMING MOUSE") : std::u16string();
    });
    // The updater is connected before any device exists.
    app::ConnectFirmwareUpdater(devices, updater);
    ASSERT_TRUE(devices.CreateDevices({[](const device::DeviceEnvironment& environment) {
      mouse::TClassDeviceVykMouse::Services services;
      // Pointer settings come from an empty in-memory map.
      services.pointer = std::make_shared<platform::MemoryPointerSettings>(
          std::map<platform::PointerSetting, int>{});
      return std::make_unique<mouse::TClassDeviceVykMouse>(environment, std::move(services));
    }}));
    device = devices.DeviceAt(0);
    // Events are connected and handling is enabled before Plug, so the plug-in is seen. The wait
    // allows 5 s for the device to become usable with its state loaded, and the ASSERT ends SetUp
    // otherwise.
    devices.ConnectHidEvents();
    devices.EnableDeviceHandling();
    mouse.Plug();
    ASSERT_TRUE(pump.WaitFor([this] { return device->IsUsable() && device->stateLoaded; }, 5000));

    // The default engine is not package-managed. A test may call MakeUpdate(true) to replace both
    // engine and window.
    MakeUpdate(false);
  }
  // The engine and its window; `packageManaged`: this copy came from the Debian package.
  void MakeUpdate(bool packageManaged) {
    // The old form was made from *update, so it goes before the engine it was built on is
    // replaced.
    form.reset();
    UpdateSettings settings;
    settings.server = "files.example";
    settings.ownVersion = {1, 0, 0, 0};
    // Same seed as PutNewer's manifests, so their signatures check.
    settings.publicKey = ParsePublicKey(sim::PublicKeyHex(sim::EmulatedServerSeed()));
    settings.downloadFolder = dir / "data" / "download";
    settings.packageManaged = packageManaged;
    update = std::make_unique<OnlineUpdate>(
        pump, http, window, updater,
        [this] { return std::vector<device::TClassDevice*>{device}; }, settings);
    // chooseFolder and openFolder read and write fixture members at call time. A test can
    // therefore set chosenFolder after the form exists.
    form = std::make_unique<TFormUpdate>(
        nullptr, pump, *update, window, updater, dir / "skins",
        TFormUpdate::Services{
            .devices = [this] { return std::vector<device::TClassDevice*>{device}; },
            .currentDevice = [this] { return device; },
            .chooseFolder = [this] { return chosenFolder; },
            .openFolder = [this](const std::filesystem::path& f) { opened.push_back(f); },
        });
  }
  // Form before engine, engine before devices: the reverse of the order they depend on each other.
  // The global language lookup is cleared last.
  void TearDown() override {
    form.reset();
    update.reset();
    devices.DestroyDevices();
    device::SetLanguageLookup(nullptr);
  }

  // Starts the listing and notes requests, then waits up to 10 s for both to finish. WaitFor's
  // result is ignored, so on a timeout the answer is whatever Failed reports at that moment.
  bool Check() {
    if (!update->CheckForUpdates()) return false;
    pump.WaitFor([this] { return !update->ListingBusy() && !update->NotesBusy(); }, 10000);
    return !update->Failed();
  }

  // Runs the window; `steps` runs once it is shown and must end it.
  int Run(bool automatic, std::function<void()> steps) {
    // A zero-delay timer only fires once form->Run's event loop is spinning, so steps see the
    // shown window. `steps` is captured by value; the rest by reference is fine because Run stays
    // on the stack until the window closes. If the steps leave the window open, done(99) ends it,
    // and 99 fails every kCancel expectation.
    QTimer::singleShot(0, form.get(), [&, steps] {
      steps();
      if (form->isVisible()) form->done(99);  // a test that forgot to close fails below
    });
    return form->Run(automatic);
  }

  // The view that draws the given page, found among the form's children, or nullptr if no view
  // shows it.
  skin::SkinView* View(skin::TSkin* page) {
    for (skin::SkinView* view : form->findChildren<skin::SkinView*>())
      if (view->Skin() == page) return view;
    return nullptr;
  }
  void Click(skin::TSkin* page, const std::string& control) {
    // Clicks the centre of the control's skin rectangle. For left 10, right 50, top 20, bottom 40,
    // the click lands at (30, 30).
    const skin::Rect r = page->FindButton(control)->skinRect;
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseMove(View(page), QPoint(1, 1));  // the pointer comes from outside the control
    QTest::mouseMove(View(page), centre);
    QTest::mouseClick(View(page), Qt::LeftButton, {}, centre);
  }
  bool Enabled(skin::TSkin* page, const std::string& control) {
    return page->FindButton(control)->enabled;
  }
  std::u16string Caption(skin::TSkin* page, const std::string& control) {
    return page->FindButton(control)->caption;
  }
};

TEST_F(UpdateWindowTest, WithNothingOfferedTheProgressPageOpensTitledUpdateAndItsHintBlinks) {
  ASSERT_TRUE(Check());
  std::u16string title;
  // Each flag starts opposite to its expected value, so steps that never run fail the expectations
  // below.
  bool closeEnabled = false, browseEnabled = false, progressEnabled = true;
  std::vector<skin::Colour> colours;
  const int result = Run(false, [&] {
    title = Caption(form->ProgressPage(), popup::kTitle);
    closeEnabled = Enabled(form->ProgressPage(), names::kClose);
    browseEnabled = Enabled(form->ProgressPage(), names::kBorwse);
    progressEnabled = Enabled(form->ProgressPage(), names::kProgressBar);
    // The hint's colour as it changes, however late each tick comes on a loaded machine.
    auto hint = [&] {
      return form->ProgressPage()->FindButton(names::kCaptionHint)->contrastColour;
    };
    colours.push_back(hint());
    for (int i = 0; i < 3; ++i) {
      const skin::Colour last = colours.back();
      // Waits for each change rather than a fixed time. If the colour never changes, WaitFor
      // returns after 5 s and the repeated colour fails the comparison.
      pump.WaitFor([&] { return hint() != last; }, 5000);
      colours.push_back(hint());
    }
    Click(form->ProgressPage(), names::kClose);
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  EXPECT_TRUE(form->LocalMode());
  EXPECT_EQ(title, u"UPDATE");
  EXPECT_TRUE(closeEnabled);
  EXPECT_TRUE(browseEnabled);
  EXPECT_FALSE(progressEnabled);
  const skin::Colour red = skin::Rgb(255, 0, 0), white = skin::Rgb(255, 255, 255);
  // Four samples: the first colour and then three changes.
  EXPECT_EQ(colours, (std::vector<skin::Colour>{red, white, red, white}));
  // Once Run has returned, ProgressPage gives null.
  EXPECT_FALSE(form->ProgressPage());  // the skins live only while the window runs
}

TEST_F(UpdateWindowTest, RowsListTheOffersAndTicksEnableUpdateAndDownload) {
  const std::string installer = InstallerName(false, {1, 2, 0, 0});
  site.Put(UpdateSite::kFolder, installer, "#!/bin/sh\n");
  PutNewer();
  // The note is looked up under the firmware file's name, in the <EN> block. It becomes the hint
  // of the firmware row.
  site.Put(UpdateSite::kFolder, "VersionList.txt",
           "[" + newer.name + "]\r\n<EN>\r\nSmoother tracking.\r\n");
  ASSERT_TRUE(Check());
  std::vector<std::u16string> captions;
  std::vector<bool> ticked, rowEnabled;
  std::u16string hint;
  bool enabledAtStart = true, enabledTicked = false, enabledUnticked = true;
  const int result = Run(true, [&] {
    skin::TSkin* list = form->ListPage();
    for (int n = 1; n <= 3; ++n) {
      captions.push_back(Caption(list, names::kDeviceSel.Name(n)));
      ticked.push_back(list->IsChecked(names::kDeviceSel.Name(n)));
      rowEnabled.push_back(Enabled(list, names::kDeviceSel.Name(n)));
    }
    hint = list->FindButton(names::kDeviceSel.Name(2))->hintText;
    // With `||` here, either button enabled before a tick fails the test. Two clicks on the same
    // row tick it and then untick it again.
    enabledAtStart = Enabled(list, names::kUpdate) || Enabled(list, names::kDownload);
    Click(list, names::kDeviceSel.Name(2));
    enabledTicked = Enabled(list, names::kUpdate) && Enabled(list, names::kDownload);
    Click(list, names::kDeviceSel.Name(2));
    enabledUnticked = Enabled(list, names::kUpdate) || Enabled(list, names::kDownload);
    // The window was opened automatically, so Cancel closes it. The hand-opened case further down
    // switches to local mode instead.
    Click(list, names::kCancel);  // opened automatically: closes
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  EXPECT_EQ(captions, (std::vector<std::u16string>{utf16::FromUtf8(installer),
                                                   u"GAMING MOUSE(VYK FW file, V: 0.99)", u""}));
  EXPECT_EQ(ticked, (std::vector<bool>{false, false, false}));  // both start unticked
  EXPECT_EQ(rowEnabled, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(form->RowItem(0), TFormUpdate::kInstallerItem);
  EXPECT_EQ(form->RowItem(1), 1);
  EXPECT_EQ(form->RowItem(2), TFormUpdate::kNoItem);
  EXPECT_EQ(hint, u"Smoother tracking.");
  EXPECT_FALSE(enabledAtStart);
  EXPECT_TRUE(enabledTicked);
  EXPECT_FALSE(enabledUnticked);
  EXPECT_TRUE(device->firmwareOfferSeen);
}

TEST_F(UpdateWindowTest, CancelOpenedByHandTurnsToLocalMode) {
  PutNewer();
  ASSERT_TRUE(Check());
  bool progressShown = false, local = false;
  const int result = Run(false, [&] {
    Click(form->ListPage(), names::kCancel);
    progressShown = form->ProgressShown();
    local = form->LocalMode();
    Click(form->ProgressPage(), names::kClose);
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(local);
  // Program-bound profile switching rests while the window runs.
  const auto at = [&](const std::string& call) {
    // Index of the first matching call, or calls.size() if there is none. If either call is
    // missing, the ordering check below cannot pass by accident.
    return std::find(window.calls.begin(), window.calls.end(), call) - window.calls.begin();
  };
  EXPECT_EQ(window.Count("SetWatcherActive false false"), 1);
  EXPECT_EQ(window.Count("SetWatcherActive true false"), 1);
  EXPECT_LT(at("SetWatcherActive false false"), at("SetWatcherActive true false"));
}

TEST_F(UpdateWindowTest, EachPageIsCentredOnTheMainWindow) {
  PutNewer();
  ASSERT_TRUE(Check());
  QWidget owner;
  // The owner's centre is (369, 259), since QRect's right and bottom edges are x+w-1 and y+h-1.
  // The 1-pixel tolerance below absorbs integer rounding of the centres.
  owner.setGeometry(20, 10, 700, 500);  // the pages fit it on the offscreen screen
  owner.show();
  form = std::make_unique<TFormUpdate>(
      &owner, pump, *update, window, updater, dir / "skins",
      TFormUpdate::Services{.devices = [this] { return std::vector<device::TClassDevice*>{device}; },
                            .currentDevice = [this] { return device; }});
  QRect list, progress;
  Run(false, [&] {
    list = form->geometry();
    Click(form->ListPage(), names::kCancel);
    progress = form->geometry();
    Click(form->ProgressPage(), names::kClose);
  });
  // owner is a local made with the form on top of it. The form is destroyed here, while owner
  // still exists.
  form.reset();  // before its owner
  // The two pages differ in height; each is centred on the owner.
  EXPECT_NE(list.height(), progress.height());
  for (const QRect& page : {list, progress}) {
    EXPECT_LE(std::abs(page.center().x() - owner.geometry().center().x()), 1) << page.x();
    EXPECT_LE(std::abs(page.center().y() - owner.geometry().center().y()), 1) << page.y();
  }
}

TEST_F(UpdateWindowTest, UpdateFlashesATickedDeviceWithoutAQuestionWhileTheInstallerIsUnticked) {
  const std::string installer = InstallerName(false, {1, 2, 0, 0});
  site.Put(UpdateSite::kFolder, installer, "#!/bin/sh\n");
  PutNewer();
  ASSERT_TRUE(Check());
  std::u16string title, state, fileName;
  bool closeEnabled = false;
  const int result = Run(false, [&] {
    // Row 2 is the firmware row because the installer takes row 1. The installer stays unticked,
    // so no question is asked.
    Click(form->ListPage(), names::kDeviceSel.Name(2));
    Click(form->ListPage(), names::kUpdate);
    title = Caption(form->ProgressPage(), popup::kTitle);
    state = Caption(form->ProgressPage(), names::kCaptionState);
    fileName = Caption(form->ProgressPage(), names::kCaptionDownloadFileName);
    closeEnabled = Enabled(form->ProgressPage(), names::kClose);
    Click(form->ProgressPage(), names::kClose);
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  for (const std::string& call : window.calls) EXPECT_FALSE(call.starts_with("MessageBox")) << call;
  EXPECT_EQ(title, u"Online update");
  EXPECT_EQ(fileName, u"GAMING MOUSE");
  EXPECT_TRUE(closeEnabled);
  EXPECT_TRUE(window.Called("SetFirmwareCaption Firmware update is successful."));
  EXPECT_EQ(device->hidVersion, 0x0099);
}

TEST_F(UpdateWindowTest, TheInstallerRowAsksFirstAndACancelledQuestionDownloadsNothing) {
  site.Put(UpdateSite::kFolder, InstallerName(false, {1, 2, 0, 0}), "#!/bin/sh\n");
  ASSERT_TRUE(Check());
  // The reply the recording window gives to the installer question in this test.
  window.messageBoxAnswer = 2;
  bool progressShown = true;
  // The window was opened automatically, so Cancel on the list page closes it and no progress page
  // is shown.
  const int result = Run(true, [&] {
    Click(form->ListPage(), names::kDeviceSel.Name(1));
    Click(form->ListPage(), names::kUpdate);
    progressShown = form->ProgressShown();
    Click(form->ListPage(), names::kCancel);
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  // The question is recorded with an empty caption, hence the two spaces after MessageBox.
  EXPECT_TRUE(window.Called(
      "MessageBox  | Install the new AP, the old AP will be overwritten and reply to the initial "
      "settings, whether to continue?"));
  EXPECT_FALSE(progressShown);
}

// A copy installed from the Debian package is updated by apt: the newer program is listed with a
// note that says so, and its row never ticks, so nothing is downloaded or installed.
TEST_F(UpdateWindowTest, AProgramFromTheDebianPackageListsTheNewerInstallerButNeverInstallsIt) {
  // Replaces the default engine and window from SetUp with a package-managed pair.
  MakeUpdate(true);
  site.Put(UpdateSite::kFolder, InstallerName(false, {1, 2, 0, 0}), "#!/bin/sh\n");
  ASSERT_TRUE(Check());
  // The newer installer still counts as available, though it can never be ticked.
  EXPECT_EQ(update->AvailableCount(), 1);
  const std::string row = names::kDeviceSel.Name(1);
  std::u16string note;
  bool tickedAfterClick = true, updateEnabled = true;
  const int result = Run(true, [&] {
    note = form->ListPage()->FindButton(row)->hintText;
    Click(form->ListPage(), row);
    tickedAfterClick = form->ListPage()->IsChecked(row);
    updateEnabled = Enabled(form->ListPage(), names::kUpdate);
    // Clicking Update while it is disabled must not start anything. The checks below see no
    // installer question and no ticked update.
    Click(form->ListPage(), names::kUpdate);
    Click(form->ListPage(), names::kCancel);
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  EXPECT_EQ(note, u"Installed from the Debian package: update it with apt.");
  EXPECT_TRUE(window.Called(
      "MessageBox Online update | Installed from the Debian package: update it with apt."));
  EXPECT_FALSE(tickedAfterClick);
  EXPECT_FALSE(updateEnabled);
  EXPECT_EQ(update->CountOfTickedUpdates(), 0);
  EXPECT_FALSE(window.Called(
      "MessageBox  | Install the new AP, the old AP will be overwritten and reply to the initial "
      "settings, whether to continue?"));
}

TEST_F(UpdateWindowTest, DownloadSavesIntoTheChosenFolderAndBrowseOpensIt) {
  PutNewer();
  ASSERT_TRUE(Check());
  chosenFolder = dir / "chosen";
  std::u16string title, field;
  const int result = Run(false, [&] {
    // No installer is on the site here, so row 1 is the mouse firmware.
    Click(form->ListPage(), names::kDeviceSel.Name(1));
    Click(form->ListPage(), names::kDownload);
    title = Caption(form->ProgressPage(), popup::kTitle);
    field = form->FileEdit()->text().toStdU16String();
    Click(form->ProgressPage(), names::kBorwse);
    Click(form->ProgressPage(), names::kClose);
  });
  EXPECT_EQ(result, TFormUpdate::kCancel);
  EXPECT_EQ(title, u"Data download");
  EXPECT_EQ(field, utf16::FromUtf8(chosenFolder.string()));
  EXPECT_EQ(TempDir::Read(chosenFolder / newer.name), newer.text);
  EXPECT_EQ(opened, std::vector<std::filesystem::path>{chosenFolder});
  EXPECT_EQ(device->hidVersion, kOldVersion);
}

TEST_F(UpdateWindowTest, ASkinThatCannotLoadGivesCancelWithoutShowing) {
  // Without this skin file the window cannot load its pages.
  std::filesystem::remove(dir / "skins" / names::kExeFile);
  bool shown = false;
  // Records whether the window ever became visible.
  QTimer::singleShot(0, form.get(), [&] { shown = form->isVisible(); });
  EXPECT_EQ(form->Run(false), TFormUpdate::kCancel);
  // Run returned without spinning an event loop, so the queued timer fires only here. It then
  // finds the window hidden.
  pump.ProcessMessages();
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace update
