// The tour: the real program with the emulated products ("Simulate") on a private X server shows
// every window, page and menu in each of the six languages. On each it checks that every
// caption that carries words has one and that none was cut to fit, and saves a screenshot per
// window and language in the build's tests/tour folder for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_parts.h"
#include "common/paths.h"
#include "device/colour_record.h"
#include "macro/macro_files.h"
#include "macro/macro_library.h"
#include "macro/window/macro_window.h"
#include "profile/colour_window.h"
#include "sim/update_server/demo_site.h"
#include "sim/update_server/site_http_client.h"
#include "sim/update_server/update_signing.h"
#include "update/installer_signature.h"
#include "update/installer_version.h"
#include "update/online_update.h"
#include "update/update_settings.h"
#include "update/window/update_window.h"
#include "skin/control_names.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"
#include "tests/support/driver_process.h"
#include "tests/support/private_x_server.h"
#include "tests/support/process_maps.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"
#include "tests/support/xembed_tray.h"
#include "tests/tour/caption_check.h"
#include "tests/support/required_part.h"
#include "ui/language/language_choice.h"
#include "ui/main/tray_icon.h"
#include "device/language_entries.h"
#include "tests/support/qt_application.h"

namespace fs = std::filesystem;

namespace {

namespace ms = skin_names::main;
namespace mouse = skin_names::mouse;

struct Language {
  const char* name;  // the table's file name without ".json"
  int code;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }
constexpr Language kLanguages[] = {
    {"en", language::kLanguageEnglish},
    {"fr", language::kLanguageFrench},
    {"zh-CN", language::kLanguageChineseSimplified},
    {"zh-TW", language::kLanguageChineseTraditional},
    {"ja", language::kLanguageJapanese},
    {"de", language::kLanguageGerman},
};

// Controls of a word-carrying kind that stay empty by design where the tour meets them.
const tour::Exemptions kExemptions = {
    // The main window's firmware-file controls speak only while a file is flashed (the page
    // skins cover them otherwise).
    {"main-", "Update PATH str"},
    {"main-", "Update FW BORWSE"},
    {"main-", "Update FW State Caption"},
    // The synchronisation page gives its colour channels no words.
    {"main-synchronize", "red_caption"},
    {"main-synchronize", "green_caption"},
    {"main-synchronize", "blue_caption"},
    // The smart-key window's first line is left empty; the second tells the range.
    {"macro-smart-key-delay", "Smart Key String1"},
    // The reset question has no second message; the progress page names a download only
    // while one runs.
    {"message-box", "Caption Message1"},
    {"update-progress", "Caption Download FileName"},
    {"update-progress", "Caption State"},
};

constexpr int kWaitMs = 30000;  // generous for the sanitizer build; waits end when met

fs::path BinDir() {
  const char* dir = std::getenv("ZENTAK_BIN_DIR");
  return dir ? dir : "";
}

// Where the screenshots go: the build's tests/screens/tour, or tour-scale-F for a run under
// QT_SCALE_FACTOR=F (pictures at the screen's device resolution).
fs::path Shots() {
  const fs::path screens = BinDir().parent_path() / "tests" / "screens";
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  if (!factor || !*factor || std::string(factor) == "1") return screens / "tour";
  return screens / ("tour-scale-" + std::string(factor));
}

// The program in this process: the driver's sandbox and the build's resources (or a copy of
// them with other language tables), on one private X server for the whole process (the
// QApplication stays connected to it).
class TourProgram {
 public:
  // The private X server of this process.
  static PrivateXServer& XServer() {
    static PrivateXServer x;
    return x;
  }

  explicit TourProgram(const fs::path& resources) {
    XServer().MakeCurrent();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("ZENTAK_RESOURCE_ROOT", resources.c_str(), 1);
    test_support::EnsureApplication("tour_tests");
    QApplication::setQuitOnLastWindowClosed(false);
    paths::InitFromEnvironment();
    app::CommandLine words;
    words.simulate = true;
    parts_ = std::make_unique<app::ProgramParts>(words);
    started_ = parts_->Start();
    updateClosed_ = started_ && CloseAutomaticUpdateWindow();
  }
  ~TourProgram() {
    if (started_) {
      parts_->program.ExitClick();
      parts_->program.FormDestroy();
    }
  }
  bool Started() const { return started_ && updateClosed_; }
  app::ProgramParts& Parts() { return *parts_; }

 private:
  // "Simulate" offers what the emulated update server has, and the main window opens the update
  // window on its own for it; the tour looks at that window later by itself. The window runs
  // modally, so it is closed from inside its loop.
  bool CloseAutomaticUpdateWindow() {
    ui::UpdateWindowPort& update = parts_->update.Port();
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (!update.IsShowing()) return;
      update.Close();
      closed = true;
    });
    closer.start(20);
    parts_->pump.WaitFor([&] { return closed; }, kWaitMs);
    return closed;
  }

  LinkSandbox sandbox_;
  std::unique_ptr<app::ProgramParts> parts_;
  bool started_ = false;
  bool updateClosed_ = false;
};

// One walk through the windows in one language.
class Tour {
 public:
  Tour(app::ProgramParts& parts, const Language& language, fs::path shots)
      : parts_(parts), language_(language), shots_(std::move(shots)) {
    fs::create_directories(shots_);
  }

  const std::vector<std::string>& Faults() const { return faults_; }

  void ChooseLanguage() {
    parts_.program.ChangeLanguage(language_.code);
    Settle();
  }

  // The main window with the current device's page `page` (0 the first).
  void MainWindowPage(int page, const std::string& name) {
    parts_.window.MainSkinClick(parts_.window.Bar().TabOfPage(page));
    LookAt(parts_.window, name);
  }

  void MouseWindows() {
    MainWindowPage(0, "main-mouse-button");
    MainWindowPage(1, "main-mouse-sensitivity");
    const std::pair<const char*, const char*> tabs[] = {
        {mouse::kTabDpi, "main-mouse-sensitivity-dpi"},
        {mouse::kTabReportRate, "main-mouse-sensitivity-report-rate"},
        {mouse::kTabDoubleClick, "main-mouse-sensitivity-double-click"},
        {mouse::kTabPointSpeed, "main-mouse-sensitivity-pointer-speed"},
        {mouse::kTabScrollSpeed, "main-mouse-sensitivity-scroll-speed"},
    };
    for (const auto& [tab, name] : tabs) {
      skin::TSkin* page = ShownSkinWith(parts_.window, tab);
      ASSERT_TRUE(page) << tab;
      page->FireClick(tab);
      LookAt(parts_.window, name);
    }
    MainWindowPage(2, "main-mouse-lighting");
    PopUpMenuOfPage(skin_names::light::kEffectSelect, "menu-mouse-lighting-effect");
    MainWindowPage(3, "main-synchronize");
    PopUpMenuOfPage(skin_names::light::kEffectSelect, "menu-synchronize-effect");
    // The button page's assignment menu and the main window's reset question.
    MainWindowPage(0, "main-mouse-button");
    skin::TSkin* buttons = ShownSkinWith(parts_.window, mouse::kBtn.Name(2));
    ASSERT_TRUE(buttons);
    menuName_ = "menu-button-assignment";
    buttons->FireClick(mouse::kBtn.Name(2));
    LookAtModal("message-box", [&] { parts_.window.MainSkinClick(ms::kResetDefault); },
                [&] {
                  const skin::TSkin* box = parts_.messageBox.Window().Skin();
                  ASSERT_TRUE(box);
                  EXPECT_EQ(box->Font().family, parts_.window.MainSkin()->Font().family)
                      << "the message box follows the interface font";
                  parts_.messageBox.Close();
                });
  }

  // The menu a page pops up from one of its controls.
  void PopUpMenuOfPage(std::string_view control, const std::string& name) {
    skin::TSkin* page = ShownSkinWith(parts_.window, control);
    ASSERT_TRUE(page) << control;
    menuName_ = name;
    const int before = menusSeen_;
    page->FireClick(control);
    EXPECT_EQ(menusSeen_, before + 1) << name << " did not open";
  }

  void HeadsetWindows() {
    const device::TClassDevice* mouse = parts_.window.ShownDevice();
    parts_.window.MainSkinClick(ms::kNextDevicePage);
    ASSERT_NE(parts_.window.ShownDevice(), mouse) << "the headset is not present";
    const char* pages[] = {"main-headset-audio", "main-headset-eq", "main-headset-virtual-7.1",
                           "main-headset-lighting"};
    for (int page = 0; page < 4; ++page) MainWindowPage(page, pages[page]);
    PopUpMenuOfPage(skin_names::headset::kLightEffectSel, "menu-headset-lighting-effect");
    // The fifth tab: the synchronisation page, after the headset's own four.
    MainWindowPage(4, "main-synchronize-headset");
    ASSERT_TRUE(parts_.window.IsSyncPageShown()) << "the headset's fifth tab is not the page";
    PopUpMenuOfPage(skin_names::light::kEffectSelect, "menu-headset-synchronize-effect");
    parts_.window.MainSkinClick(ms::kPrevDevicePage);
  }

  void MainMenus() {
    for (const auto& [control, name] :
         {std::pair{ms::kLanguage, "menu-language"}, std::pair{ms::kDeviceSelectPopup, "menu-device"}}) {
      menuName_ = name;
      parts_.window.MainSkinClick(control);
    }
    menuName_ = "menu-profile";
    skin::TSkinButton* profile = parts_.window.MainSkin()->FindButton(ms::kProfileSelect);
    parts_.window.MainSkinClick(profile && profile->visible ? ms::kProfileSelect
                                                             : ms::kProfileSelect1);
    QMenu* tray = parts_.window.TrayMenu();
    ASSERT_TRUE(tray);
    LookAtMenu(*tray, QPoint(40, 40), "menu-tray");
  }

  void PopUpWindows() {
    // "Profile Management" of the main window.
    skin::TSkinButton* manage = parts_.window.MainSkin()->FindButton(ms::kProfileManagement);
    LookAtModal("profile-manager",
                [&] {
                  parts_.window.MainSkinClick(manage && manage->visible ? ms::kProfileManagement
                                                                        : ms::kProfileManagement1);
                },
                [&] { parts_.profiles.Close(); });

    // Both colour windows, cancelled.
    profile::ColourWindow colour(&parts_.window, parts_.pump, paths::SkinsDir());
    for (const auto& [file, name] : {std::pair{profile::kColourSkin, "colour"},
                                     std::pair{profile::kColourSkinEx, "colour-ex"}}) {
      device::ColourRecord record = device::CustomColourRecord(0x3080FF, 0);
      bool seen = false;
      colour.SetShownHandler([&, name = name] {
        seen = true;
        LookAt(*colour.Window(), name);
        colour.Close(false);
      });
      colour.Run(nullptr, file, paths::ConfigFile("customDefineColor.txt"), record);
      EXPECT_TRUE(seen) << name;
    }

    // The button-function window in its six modes, with a library to choose from, and the
    // manager's two insert pop-ups.
    macro::MacroLibraryImage image = macro::EmptyLibraryImage();
    image.SetCount(1);
    image.records[0] = macro::DefaultMacroRecord();
    image.records[0].SetName(u"Reload");
    const std::vector<std::uint8_t> bytes = macro::SerializeLibrary(image);
    std::ofstream(macro::MacroLibrary::FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    namespace names = skin_names::macro;
    using Mode = macro::ButtonFunctionMode;
    const struct {
      Mode mode;
      const char* skin;
      const char* name;
    } modes[] = {
        {Mode::kShortcut, names::kShortcutFile, "macro-shortcut"},
        {Mode::kMouseRepeat, names::kFireButtonFile, "macro-fire-button"},
        {Mode::kKeyRepeat, names::kFireClickFile, "macro-fire-click"},
        {Mode::kMacroManager, names::kManagerFile, "macro-manager"},
        {Mode::kMacroSelect, names::kSelectFile, "macro-select"},
        {Mode::kSmartKeyDelay, names::kSmartKeyFile, "macro-smart-key-delay"},
    };
    macro::MacroWindow& window = parts_.macroWindow;
    for (const auto& m : modes) {
      macro::FunctionRecord record = macro::ZeroRecord();
      record.SetName(u"Reload");  // the manager and the choice show the library's macro
      std::uint8_t delay = 120;
      ASSERT_TRUE(window.Open(m.skin, m.mode, record, &delay)) << m.name;
      LookAt(window, m.name);
      if (m.mode == Mode::kMacroManager) {
        window.ChooseInsertMode(macro::InsertMode::kRecordAfter);
        LookAt(window, "macro-insert-record");
        window.ChooseInsertMode(macro::InsertMode::kDelayBefore);
        LookAt(window, "macro-insert-delay");
      }
      window.reject();
      window.Finish();
    }
  }

  // A recording in the macro manager as a person makes it: the pointer clicks the name edit,
  // "New" and START, the keyboard types the name and a, b, c, all through the X server. The
  // window is looked at while it records, after the stop, and once the pointer left the panel.
  void MacroRecording() {
    XSession x(TourProgram::XServer().Display());
    ASSERT_TRUE(x.Ok());
    namespace names = skin_names::macro;
    macro::MacroWindow& window = parts_.macroWindow;
    macro::FunctionRecord record = macro::DefaultMacroRecord();
    ASSERT_TRUE(window.Open(names::kManagerFile, macro::ButtonFunctionMode::kMacroManager, record,
                            nullptr));
    auto until = [&](const std::function<bool()>& condition, const char* what) {
      EXPECT_TRUE(parts_.pump.WaitFor(condition, kWaitMs)) << what;
    };
    until([&] { return window.isActiveWindow(); }, "the macro window never became active");
    auto clickOn = [&](QWidget* widget, QPoint at) {
      // The pointer arrives from elsewhere, as a hand brings it between two clicks.
      const QPoint p = widget->mapToGlobal(at);
      x.MoveTo(p.x() + 3, p.y() + 2);
      x.Click(p.x(), p.y());
    };
    auto clickControl = [&](const char* control) {
      const skin::TSkinButton* b = window.MainSkin()->FindButton(control);
      ASSERT_TRUE(b) << control;
      const skin::Point c = b->main.rect.Centre();
      clickOn(window.MainView(), QPoint(c.x, c.y));
    };
    clickOn(window.NameEdit(), window.NameEdit()->rect().center());
    until([&] { return window.NameEdit()->hasFocus(); }, "the name edit took no focus");
    x.Type("Rec");
    until([&] { return window.NameEdit()->text() == "Rec"; }, "the name was not typed");
    clickControl(names::kNew);
    until([&] { return window.Library().Selected() >= 0; }, "New selected no entry");
    clickControl(names::kStartRecord);
    until([&] { return window.Editor().Recording(); }, "START did not start a recording");
    x.Type("abc");
    until([&] { return window.Editor().List().Count() >= 6; }, "a, b, c were not recorded");
    LookAt(window, "macro-recording");
    // An XTEST click on STOP does not reach the skin while the recording runs here (the pointer
    // is over it, hovered, but the press never arrives); the click goes through the skin's own
    // click path instead, with the pointer resting on the control as the hand leaves it.
    window.MainSkin()->FireClick(names::kStartRecord);
    until([&] { return !window.Editor().Recording(); }, "STOP did not stop the recording");
    LookAt(window, "macro-recorded");
    // The pointer leaves the panel for the event list.
    const skin::TSkinButton* list = window.MainSkin()->FindButton(names::kListKeySequence);
    ASSERT_TRUE(list);
    const QPoint away =
        window.MainView()->mapToGlobal(QPoint(list->main.rect.Centre().x, list->main.rect.Centre().y));
    x.MoveTo(away.x(), away.y());
    until([&] { return !window.MainSkin()->IsAnyActive(); }, "a control stayed hovered");
    LookAt(window, "macro-recorded-left");
    window.reject();
    window.Finish();
  }

  // The update window's list page with what the emulated update site offers, then its progress
  // page.
  void UpdateWindow() {
    sim::UpdateSite site;
    const update::InstallerVersion own = {1, 0, 0, 0};
    sim::FillDemoSite(site, update::InstallerName(false, sim::NextVersion(own)));
    sim::SiteHttpClient http(parts_.pump, site);
    update::UpdateSettings settings;
    settings.server = "files.example";
    settings.ownVersion = own;
    settings.publicKey = update::ParsePublicKey(sim::PublicKeyHex(sim::EmulatedServerSeed()));
    settings.downloadFolder = paths::DataFile("download");
    device::DeviceManager& devices = parts_.program.Devices();
    auto list = [&] {
      std::vector<device::TClassDevice*> all;
      for (int i = 0; i < devices.DeviceCount(); ++i) all.push_back(devices.DeviceAt(i));
      return all;
    };
    update::OnlineUpdate online(parts_.pump, http, parts_.window, parts_.program.Firmware(), list,
                                settings);
    online.SetLanguageIndex([&] { return language_.code; });
    update::TFormUpdate form(&parts_.window, parts_.pump, online, parts_.window,
                             parts_.program.Firmware(), paths::SkinsDir(),
                             {.devices = list,
                              .currentDevice = [&] { return devices.CurrentDevice(); },
                              .chooseFolder = [] { return fs::path(); },
                              .openFolder = [](const fs::path&) {}});
    ASSERT_TRUE(online.CheckForUpdates());
    parts_.pump.WaitFor([&] { return !online.ListingBusy() && !online.NotesBusy(); }, kWaitMs);
    LookAtModal("update-list", [&] { form.Run(false); },
                [&] {
                  form.ShowProgressPage(false);
                  LookAt(form, "update-progress");
                  form.done(update::TFormUpdate::kCancel);
                });
  }

  // Shows each menu the window pops up, then dismisses it.
  void ChooseNothingFromMenus() {
    parts_.window.SetMenuChooser([this](QMenu* menu, QPoint at) -> QAction* {
      ++menusSeen_;
      LookAtMenu(*menu, at, menuName_);
      return nullptr;
    });
  }

 private:
  void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  void Save(QWidget& widget, const std::string& name) {
    widget.grab().save(QString::fromStdString((shots_ / (name + "-" + language_.name + ".png")).string()));
  }

  void Add(std::vector<std::string> faults) {
    for (std::string& f : faults) faults_.push_back(std::move(f));
  }

  void LookAt(QWidget& top, const std::string& name) {
    Settle();
    Add(tour::WindowFaults(top, name, language_.name, kExemptions));
    Save(top, name);
  }

  void LookAtMenu(QMenu& menu, QPoint at, const std::string& name) {
    menu.popup(at);
    parts_.pump.WaitFor([&] { return menu.isVisible(); }, kWaitMs);
    Settle();
    Add(tour::MenuFaults(menu, name, language_.name));
    Save(menu, name);
    menu.hide();
  }

  // `open` runs a modal window; once it shows, it is looked at and `close` ends it.
  void LookAtModal(const std::string& name, const std::function<void()>& open,
                   const std::function<void()>& close) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      poll.stop();
      seen = true;
      LookAt(*modal, name);
      close();
    });
    poll.start();
    open();
    EXPECT_TRUE(seen) << name << " did not show";
  }

  static skin::TSkin* ShownSkinWith(const QWidget& top, std::string_view control) {
    for (skin::SkinView* view : top.findChildren<skin::SkinView*>())
      if (view->isVisible() && view->Skin() && view->Skin()->FindButton(control))
        return view->Skin();
    return nullptr;
  }

  app::ProgramParts& parts_;
  const Language& language_;
  fs::path shots_;
  std::string menuName_;
  int menusSeen_ = 0;
  std::vector<std::string> faults_;
};

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& f : faults) text += "\n  " + f;
  return text;
}

class TourInLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(TourInLanguage, EveryWindowShowsEveryCaptionWhole) {
  if (!fs::exists(BinDir() / "skins" / ms::kFile)) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  TourProgram program(BinDir());
  ASSERT_TRUE(program.Started());
  app::ProgramParts& parts = program.Parts();
  ASSERT_TRUE(parts.pump.WaitFor([&] { return parts.window.isVisible(); }, kWaitMs));
  // The headset comes once the driver has identified it.
  ASSERT_TRUE(parts.pump.WaitFor(
      [&] { return parts.program.Devices().AnyDevicePresent(true) &&
                   parts.program.Devices().DeviceCount() > 1 &&
                   parts.program.Devices().IsDevicePresent(parts.program.Devices().DeviceAt(1), true); },
      kWaitMs));

  Tour tour(parts, GetParam(), Shots());
  tour.ChooseNothingFromMenus();
  tour.ChooseLanguage();
  tour.MouseWindows();
  tour.HeadsetWindows();
  tour.MainMenus();
  tour.PopUpWindows();
  tour.UpdateWindow();
  EXPECT_TRUE(tour.Faults().empty()) << Lines(tour.Faults());
}

// The macro manager during and after a recording, in English, German and Japanese.
class MacroRecordingInLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(MacroRecordingInLanguage, ThePlaybackPanelKeepsEveryCaptionAndState) {
  if (!fs::exists(BinDir() / "skins" / ms::kFile)) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  TourProgram program(BinDir());
  ASSERT_TRUE(program.Started());
  app::ProgramParts& parts = program.Parts();
  ASSERT_TRUE(parts.pump.WaitFor([&] { return parts.window.isVisible(); }, kWaitMs));
  Tour tour(parts, GetParam(), Shots());
  tour.ChooseLanguage();
  tour.MacroRecording();
  EXPECT_TRUE(tour.Faults().empty()) << Lines(tour.Faults());
}

INSTANTIATE_TEST_SUITE_P(ThreeLanguages, MacroRecordingInLanguage,
                         ::testing::Values(kLanguages[0], kLanguages[5], kLanguages[4]),
                         [](const auto& info) { return std::string(info.param.name); });

// The check fails, and names window, control and language, when a copy of the German table makes
// "Apply" far too long and "Cancel" empty.
TEST(TourCheck, AnOverLongAndAnEmptyCaptionAreNamed) {
  if (!fs::exists(BinDir() / "skins" / ms::kFile)) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  TempDir copy;
  for (const fs::directory_entry& entry : fs::directory_iterator(BinDir()))
    if (entry.path().filename() != "lang")
      fs::create_symlink(entry.path(), copy.path() / entry.path().filename());
  fs::create_directories(copy / "lang");
  for (const fs::directory_entry& entry : fs::directory_iterator(BinDir() / "lang"))
    fs::copy_file(entry.path(), copy / "lang" / entry.path().filename());
  QFile file(QString::fromStdString((copy / "lang" / "de.json").string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QJsonArray table = QJsonDocument::fromJson(file.readAll()).array();
  file.close();
  table[language_entry::kApply] =
      QStringLiteral(u"ÜBERNEHMEN UND ANSCHLIESSEND NOCH EINMAL ÜBERNEHMEN");
  table[language_entry::kCancel] = "";
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QJsonDocument(table).toJson());
  file.close();

  TourProgram program(copy.path());
  ASSERT_TRUE(program.Started());
  app::ProgramParts& parts = program.Parts();
  ASSERT_TRUE(parts.pump.WaitFor([&] { return parts.window.isVisible(); }, kWaitMs));
  Tour tour(parts, kLanguages[5], Shots() / "faulty");
  tour.ChooseLanguage();
  tour.MainWindowPage(0, "main-mouse-button");
  const std::string faults = Lines(tour.Faults());
  EXPECT_NE(faults.find("main-mouse-button / Apply / de: cut"), std::string::npos) << faults;
  EXPECT_NE(faults.find("main-mouse-button / Cancel / de: empty"), std::string::npos) << faults;
}

// Hidden, the program holds no skin picture decoded (every page, the synchronisation page and
// the main window let theirs go) and no page keeps its composite even packed; shown again, each
// page's composite, drawn anew, and the main window's are exactly as before.
TEST(TourHidden, HoldsNoSkinPictureAndShowsThePagesAsBefore) {
  if (!fs::exists(BinDir() / "skins" / ms::kFile)) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  TourProgram program(BinDir());
  ASSERT_TRUE(program.Started());
  app::ProgramParts& parts = program.Parts();
  ui::TForm1& window = parts.window;
  ASSERT_TRUE(parts.pump.WaitFor([&] { return window.isVisible(); }, kWaitMs));
  // The composites of the skins on the screen with page n shown: the main window's and the
  // page's.
  auto page = [&](int n) {
    window.MainSkinClick(window.Bar().TabOfPage(n));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::vector<skin::Bitmap> shown;
    for (skin::SkinView* view : window.findChildren<skin::SkinView*>())
      if (view->isVisible() && view->Skin()) shown.push_back(view->Skin()->Composite());
    return shown;
  };
  // Every page of the mouse, the synchronisation page last.
  std::vector<std::vector<skin::Bitmap>> before;
  for (int n = 0; n < 4; ++n) {
    before.push_back(page(n));
    EXPECT_GE(before.back().size(), 2u) << "page " << n << ": the main window and the page";
  }
  EXPECT_NE(before[0], before[1]) << "the pages differ";

  window.hide();
  EXPECT_TRUE(parts.pump.WaitFor([] { return skin::TSkin::HeldPictures() == 0; }, kWaitMs))
      << skin::TSkin::HeldPictures() << " skin pictures still held by the hidden program";
  // Nor do the pages keep their composites packed: each is drawn again when shown.
  for (ui::QtPageSkin* p : window.Pages().Pages())
    EXPECT_FALSE(p->Skin()->KeepsComposite()) << "a page keeps its composite";

  parts.program.ConfigClick();
  ASSERT_TRUE(parts.pump.WaitFor([&] { return window.isVisible(); }, kWaitMs));
  for (int n = 3; n >= 0; --n)
    EXPECT_TRUE(page(n) == before[std::size_t(n)]) << "page " << n << " after hiding and showing";
}

// The font files this process maps.
std::set<std::string> MappedFonts() {
  std::set<std::string> fonts;
  for (const std::string& file : MappedFiles())
    for (const char* ending : {".ttf", ".ttc", ".otf"})
      if (file.ends_with(ending)) fonts.insert(file);
  return fonts;
}

// Hidden to the tray, the program lets go of the fonts it drew with, such as the one that shows
// the language menu's Chinese and Japanese names (Qt would keep it mapped for the life of the
// program); shown again, the main window and its page draw their text exactly as before.
TEST(TourHidden, LetsTheFontsGoInTheTrayAndDrawsTheSameTextAgain) {
  if (!fs::exists(BinDir() / "skins" / ms::kFile)) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  tray_test::XEmbedTray tray(TourProgram::XServer().Display());
  ASSERT_TRUE(tray.Running());
  TourProgram program(BinDir());
  ASSERT_TRUE(program.Started());
  app::ProgramParts& parts = program.Parts();
  ui::TForm1& window = parts.window;
  ASSERT_TRUE(parts.pump.WaitFor([&] { return window.isVisible(); }, kWaitMs));
  ASSERT_TRUE(window.Tray()->Available());
  auto composites = [&] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::vector<skin::Bitmap> shown;
    for (skin::SkinView* view : window.findChildren<skin::SkinView*>())
      if (view->isVisible() && view->Skin()) shown.push_back(view->Skin()->Composite());
    return shown;
  };
  // Hidden and shown again, the window draws as before.
  auto trayAndBack = [&](const char* language) {
    const std::vector<skin::Bitmap> before = composites();
    ASSERT_GE(before.size(), 2u) << "the main window and its page";
    window.HideToTray();
    ASSERT_FALSE(window.isVisible());
    parts.program.ConfigClick();
    ASSERT_TRUE(parts.pump.WaitFor([&] { return window.isVisible(); }, kWaitMs));
    EXPECT_TRUE(composites() == before) << language << ": drawn otherwise after the tray";
  };

  const std::set<std::string> fontsBefore = MappedFonts();
  QMenu* languages = window.LanguageMenu();
  languages->popup(window.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(parts.pump.WaitFor([&] { return languages->isVisible(); }, kWaitMs));
  languages->repaint();
  languages->hide();
  std::set<std::string> menuFonts;
  for (const std::string& font : MappedFonts())
    if (!fontsBefore.contains(font)) menuFonts.insert(font);
  ASSERT_FALSE(menuFonts.empty()) << "the language menu drew with no font of its own";

  trayAndBack("en");
  window.HideToTray();
  for (const std::string& font : MappedFonts())
    EXPECT_FALSE(menuFonts.contains(font)) << font << " is still mapped in the tray";
  parts.program.ConfigClick();
  ASSERT_TRUE(parts.pump.WaitFor([&] { return window.isVisible(); }, kWaitMs));
  // In Japanese the captions themselves draw with the CJK font.
  parts.program.ChangeLanguage(language::kLanguageJapanese);
  trayAndBack("ja");
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, TourInLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
