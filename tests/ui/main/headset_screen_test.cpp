// The headset's four pages in the real program under a private X server, clicked as a user
// clicks them: each page in English, German and Japanese; the logo colour through the colour
// window; and against a real PulseAudio server the audio page, whose sink the page's volume
// slider moves and whose outside changes the page shows, and the equaliser the driver keeps
// until it ends, even when the program crashed. Screenshots land in the build's tests/screens
// folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "device/colour_record.h"
#include "device/headset/headset_profile_store.h"
#include "tests/support/private_x_server.h"
#include "tests/support/required_part.h"
#include "tests/support/screen_program.h"
#include "tests/support/sound_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/ui/main/program_screen_fixture.h"

namespace {

namespace ms = skin_names::main;
namespace hs = skin_names::headset;
namespace light = skin_names::light;
namespace choice = skin_names::color_choice;
namespace popup = skin_names::popup;
using namespace screen_test;
using Clock = std::chrono::steady_clock;

// The colour the skin generator gives the slider thumbs' background; the runtime leaves it out.
constexpr QRgb kKeyColour = qRgb(0xFF, 0x00, 0xFF);
// The fill of an enabled slider thumb.
constexpr QRgb kThumbFill = qRgb(0xF2, 0xF2, 0xF2);
constexpr const char* kPageFiles[4] = {hs::kAudioFile, hs::kEqFile, hs::kVirtual7ch1File,
                                       hs::kLightingFile};
constexpr const char* kPageNames[4] = {"audio", "eq", "virtual71", "lighting"};

int KeyColourPixels(const QImage& shot) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == kKeyColour;
  return n;
}

class HeadsetScreenTest : public ProgramScreenTest {
 protected:
  void SetUp() override {
    ProgramScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pagePos = rects.at(ms::kPagePos);
    for (int page = 0; page < 4; ++page) {
      pageRects[page] = SkinRects(kPageFiles[page]);
      ASSERT_FALSE(pageRects[page].empty()) << kPageFiles[page];
    }
  }

  // Starts the program on a private X server and brings the headset into the window.
  void StartWithHeadset(std::vector<std::string> environment = {}) {
    server = std::make_unique<PrivateXServer>();
    ASSERT_FALSE(server->Display().empty());
    program = std::make_unique<ScreenProgram>(binDir / "zentak", server->Display(), folders,
                                              std::move(environment));
    ASSERT_TRUE(program->Started());
    x = std::make_unique<XSession>(server->Display());
    ASSERT_TRUE(x->Ok());
    const std::optional<XSession::Window> found = x->WaitForWindow(kWindowName);
    ASSERT_TRUE(found) << "the main window never appeared";
    window = *found;
    ASSERT_TRUE(CloseAutomaticUpdateWindow(*x, window));
    const QImage mouse = x->GrabSteady(window);  // the first device pass and its paint
    const QPoint next = Centre(window, ms::kNextDevicePage);
    x->Click(next.x(), next.y());
    ChangedShot(*x, window, mouse, rects.at(ms::kDeviceCaption));
    shownPage = 0;  // a device shows its first page when it comes into the window
  }

  // The headset's own pages and the synchronisation page fill the bar from its first slot, so
  // page n sits on the tab the skin places as "Page<n+1>".
  void ShowPage(int page) {
    if (page == shownPage) return;
    const QImage before = Shot();
    const QPoint tab = Centre(window, ms::kPage.Name(page + 1));
    x->Click(tab.x(), tab.y());
    ChangedShot(*x, window, before, pagePos);
    shownPage = page;
  }
  // Chooses `item` of the lighting page's effect menu; the menu's screenshot when `menuShot`
  // names a file.
  void ChooseEffect(int item, const std::string& menuShot = {}) {
    const std::vector<XSession::Window> before = x->TopLevels();
    const QPoint sel = PageCentre(3, hs::kLightEffectSel);
    x->Click(sel.x(), sel.y());
    const std::optional<XSession::Window> menu = x->WaitForNewWindow(before);
    ASSERT_TRUE(menu) << "no light-effect menu";
    const QImage shown = x->GrabSteady(*menu);
    if (!menuShot.empty()) Save(shown, menuShot);
    EXPECT_GE(menu->height, 3 * kMenuItemHeight);
    x->Click(menu->x + menu->width / 2, menu->y + kMenuTop + item * kMenuItemHeight + kMenuItemHeight / 2);
    ASSERT_TRUE(x->WaitUntilGone(*menu));
  }
  // The active profile's file as the program last wrote it.
  std::optional<headset::HeadsetProfile> SavedProfile() const {
    headset::HeadsetProfile profile;
    if (!headset::HeadsetProfileStore::ReadProfileFile(Data("config/Default1.HSET"), profile))
      return std::nullopt;
    return profile;
  }
  // A control of a headset page, on the window.
  skin::Rect OnWindow(int page, const std::string& control) const {
    return pageRects[page].at(control).Offset(pagePos.left, pagePos.top);
  }
  QPoint PageCentre(int page, const std::string& control) const {
    return Centre(window, OnWindow(page, control));
  }
  QImage Shot() { return x->Grab(window); }
  QImage PageArea(const QImage& shot) const { return Part(shot, pagePos); }
  std::filesystem::path Data(const std::string& name) const { return folders / "data" / name; }

  skin::Rect pagePos;
  Rects pageRects[4];
  TempDir folders;
  // Torn down program first, then its screen.
  std::unique_ptr<PrivateXServer> server;
  std::unique_ptr<ScreenProgram> program;
  std::unique_ptr<XSession> x;
  XSession::Window window;
  int shownPage = -1;  // the headset page on the window
};

TEST_F(HeadsetScreenTest, FourPagesInEnglishGermanAndJapaneseWithoutKeyColour) {
  StartWithHeadset();
  if (HasFatalFailure()) return;
  const auto en = Table(binDir / "lang" / "en.json");
  struct Language {
    const char* code;
    int menuItem;  // -1: the program's first language
  };
  const Language languages[] = {{"en", -1}, {"de", kGermanItem}, {"ja", kJapaneseItem}};
  std::map<std::string, QImage> shots;
  for (const Language& language : languages) {
    if (language.menuItem >= 0) {
      ASSERT_TRUE(ChooseLanguage(*x, window, language.menuItem)) << "no language menu";
    }
    const auto table = Table(binDir / "lang" / (std::string(language.code) + ".json"));
    ASSERT_EQ(table.size(), en.size()) << language.code;
    for (int page = 0; page < 4; ++page) {
      ShowPage(page);
      const QImage shot = x->GrabSteady(window);
      const std::string name = std::string("headset-") + kPageNames[page] + "-" + language.code;
      Save(shot, name + ".png");
      shots[name] = PageArea(shot);
      EXPECT_EQ(KeyColourPixels(shot), 0) << name << " shows the thumbs' key colour";
    }
    // The light-effect menu opens below its control with the three effects.
    // Choosing "blink" (the factory effect is breathing) names it on the control.
    if (std::string(language.code) == "en") {
      const QImage chosenBefore = Shot();
      ASSERT_NO_FATAL_FAILURE(ChooseEffect(2, "headset-lighting-effect-menu.png"));
      const skin::Rect sel = OnWindow(3, hs::kLightEffectSel);
      EXPECT_NE(Part(x->GrabChanged(window, chosenBefore, Area(sel)), sel), Part(chosenBefore, sel));
    }
  }
  // Each page looks different, and each language's captions differ from English.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      EXPECT_NE(shots["headset-" + std::string(kPageNames[a]) + "-en"],
                shots["headset-" + std::string(kPageNames[b]) + "-en"]);
  const auto caption = [&](const std::string& shot, int page, const char* control) {
    return Part(shots.at(shot), pageRects[page].at(control));
  };
  for (const char* code : {"de", "ja"}) {
    const std::string suffix = std::string("-") + code;
    EXPECT_NE(caption("headset-audio-en", 0, hs::kHeadsetVolumeCaption),
              caption("headset-audio" + suffix, 0, hs::kHeadsetVolumeCaption)) << code;
    EXPECT_NE(caption("headset-eq-en", 1, hs::kEqPresets[1]),
              caption("headset-eq" + suffix, 1, hs::kEqPresets[1])) << code;
    EXPECT_NE(caption("headset-lighting-en", 3, light::kLedSetupCaption),
              caption("headset-lighting" + suffix, 3, light::kLedSetupCaption)) << code;
  }
}

TEST_F(HeadsetScreenTest, LogoColourThroughTheColourWindowAndCancelKeepsTheOldOne) {
  StartWithHeadset();
  if (HasFatalFailure()) return;
  ShowPage(3);
  const Rects colourRects = SkinRects(choice::kFile);
  ASSERT_FALSE(colourRects.empty());
  const skin::Rect swatch = OnWindow(3, light::kLedLogoColor);
  const QImage original = Part(x->GrabSteady(window), swatch);
  const std::optional<headset::HeadsetProfile> start = SavedProfile();
  ASSERT_TRUE(start);
  const auto colourOf = [](const headset::HeadsetProfile& p) {
    return std::uint32_t(p.light[2] | p.light[3] << 8 | p.light[4] << 16);
  };
  const auto effectOf = [](const headset::HeadsetProfile& p) { return p.light[1] & 0x7F; };
  const std::uint32_t originalColour = colourOf(*start);
  constexpr int kChosen = 2;  // the third standard colour
  ASSERT_NE(device::StandardColour(kChosen), originalColour);
  constexpr int kBlink = 2;  // the effect menu's third item
  ASSERT_NE(effectOf(*start), kBlink);

  // Opens the colour window from the swatch, picks the standard colour and closes the window
  // with `button`.
  const auto choose = [&](const char* button, const std::string& shot) {
    const std::vector<XSession::Window> before = x->TopLevels();
    const QPoint at = PageCentre(3, light::kLedLogoColor);
    x->Click(at.x(), at.y());
    const std::optional<XSession::Window> colours = x->WaitForNewWindow(before);
    ASSERT_TRUE(colours) << "no colour window";
    const QImage opened = x->GrabSteady(*colours);
    // The standard colours answer in their own mode.
    for (const std::string& control : {std::string(choice::kStandardColor), choice::kStandard.Name(0, kChosen)}) {
      const QPoint at = Centre(*colours, colourRects.at(control));
      x->Click(at.x(), at.y());
    }
    const skin::Rect current = colourRects.at(choice::kCurrentColor);
    const QImage picked = ChangedShot(*x, *colours, opened, current);
    Save(picked, shot);
    // The window's own swatches may be magenta; its sliders must not show the key colour.
    for (const char* slider : {skin_names::colour::kRed, skin_names::colour::kGreen, skin_names::colour::kBlue})
      EXPECT_EQ(KeyColourPixels(Part(picked, colourRects.at(slider))), 0) << slider;
    EXPECT_NE(Part(opened, current), Part(picked, current))
        << "the chosen colour is not shown as current";
    const QPoint close = Centre(*colours, colourRects.at(button));
    x->Click(close.x(), close.y());
    ASSERT_TRUE(x->WaitUntilGone(*colours)) << button << " left the colour window open";
  };
  // Apply, and the profile file once it holds what `written` waits for; the file as it is at the
  // deadline otherwise.
  const auto apply = [&](const std::function<bool(const headset::HeadsetProfile&)>& written) {
    const QPoint at = Centre(window, ms::kApply);
    x->Click(at.x(), at.y());
    return LookUntil([&] { return SavedProfile().value_or(headset::HeadsetProfile{}); }, written);
  };

  // Cancel, then another change that the same write carries (the effect), then Apply: once the
  // file shows the effect, it shows whatever the program made of the cancelled colour.
  choose(popup::kCancel, "headset-colour-window.png");
  if (HasFatalFailure()) return;
  const QImage afterCancel = x->GrabSteady(window);
  Save(afterCancel, "headset-lighting-after-cancel.png");
  EXPECT_EQ(Part(afterCancel, swatch), original) << "cancel changed the logo swatch";
  ASSERT_NO_FATAL_FAILURE(ChooseEffect(kBlink));
  const headset::HeadsetProfile cancelled =
      apply([&](const headset::HeadsetProfile& p) { return effectOf(p) == kBlink; });
  ASSERT_EQ(effectOf(cancelled), kBlink) << "Apply did not write the profile file";
  EXPECT_EQ(colourOf(cancelled), originalColour) << "cancel changed the logo colour";

  choose(popup::kOk, "headset-colour-window-ok.png");
  if (HasFatalFailure()) return;
  const QImage afterOk = ChangedShot(*x, window, afterCancel, swatch);
  Save(afterOk, "headset-lighting-after-ok.png");
  EXPECT_NE(Part(afterOk, swatch), original) << "OK left the logo swatch as it was";
  const headset::HeadsetProfile chosen = apply([&](const headset::HeadsetProfile& p) {
    return colourOf(p) == device::StandardColour(kChosen);
  });
  EXPECT_EQ(colourOf(chosen), device::StandardColour(kChosen));
}

// ---- The audio page against a real sound server ----

// On both sound servers: PulseAudio, and PipeWire with its PulseAudio front.
class HeadsetPulseScreenTest : public HeadsetScreenTest,
                               public ::testing::WithParamInterface<SoundServerKind> {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "headset_screen_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  ~HeadsetPulseScreenTest() override { program.reset(); }  // before its sound server goes
  void SetUp() override {
    HeadsetScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (auto why = pulse.Start()) SKIP_OR_FAIL_UNDER_CI(*why);
    // The driver serves the server's null sink and source as the headset's endpoints.
    std::filesystem::create_directories(folders / "data");
    std::ofstream(Data("audio_driver.ini"))
        << "[Setting]\nVID=1209\nPID=5A50\nSink=zt_sink\nSource=zt_source\n"
           "LightCtrlId=5A50\nLightCtrlVersion=0100\n";
    const skin::Rect track = OnWindow(0, hs::kMasterVolumeTrackBar);
    auto data = skin::LoadSkinData(binDir / "skins", hs::kAudioFile);
    ASSERT_TRUE(data && data->arrows[skin::kArrowUp]);
    thumbWidth = data->arrows[skin::kArrowUp]->Width();
    masterTrack = track;
  }

  // Where the thumb's centre sits on the screen for a volume, as the slider places it.
  double ThumbCentreFor(int volume) const {
    const int travel = masterTrack.Width() - thumbWidth;
    return masterTrack.left + std::lround(volume * double(travel) / 100) + (thumbWidth - 1) / 2.0;
  }
  // Where the master slider's thumb is on a screenshot: the middle of its fill on the track's
  // middle row; nothing when no thumb shows.
  std::optional<double> ThumbCentre(const QImage& shot) const {
    const int y = masterTrack.top + masterTrack.Height() / 2;
    int sum = 0, n = 0;
    for (int x = masterTrack.left; x < masterTrack.right; ++x)
      if (shot.pixel(x, y) == kThumbFill) sum += x, ++n;
    if (n == 0) return std::nullopt;
    return double(sum) / n;
  }
  bool ThumbShows(const QImage& shot, int volume) const {
    const std::optional<double> at = ThumbCentre(shot);
    return at && std::abs(*at - ThumbCentreFor(volume)) <= 1.5;
  }
  // Modules of ours on the server: the driver's filter sinks are named "zentak_...".
  static int OurModules() {
    auto text = PulseServer::Pactl({"list", "modules", "short"});
    if (!text) return -1;
    int n = 0;
    for (const QString& line : QString::fromStdString(*text).split('\n'))
      n += line.contains("sink_name=zentak_");
    return n;
  }
  std::vector<int> SinkVolume() {
    auto text = PulseServer::Pactl({"get-sink-volume", "zt_sink"});
    return text ? PulseServer::Percentages(*text) : std::vector<int>{};
  }

  SoundServer pulse{GetParam()};
  skin::Rect masterTrack;
  int thumbWidth = 0;
};

TEST_P(HeadsetPulseScreenTest, TheVolumeSliderMovesTheSinkAndPactlChangesShowOnThePage) {
  StartWithHeadset({"PULSE_SERVER=" + pulse.Address()});
  if (HasFatalFailure()) return;
  ShowPage(0);

  // Attaching wrote the profile's volumes into the sink; the page shows the sink's.
  const std::vector<int> start =
      LookUntil([&] { return SinkVolume(); }, [](const std::vector<int>& v) { return v.size() == 2; });
  ASSERT_EQ(start.size(), 2u);
  x->GrabWhen(window, [&](const QImage& shot) { return ThumbCentre(shot).has_value(); });
  const QImage before = x->GrabSteady(window);
  Save(before, "headset-audio-" + SoundServerName(GetParam()) + ".png");
  const std::optional<double> thumb = ThumbCentre(before);
  ASSERT_TRUE(thumb) << "no thumb on the master slider";

  // The user drags the master slider's thumb to 25.
  constexpr int kDragged = 25;
  const int y = masterTrack.top + masterTrack.Height() / 2;
  x->Drag(window.x + int(std::lround(*thumb)), window.y + y,
          window.x + int(std::lround(ThumbCentreFor(kDragged))), window.y + y);
  const std::vector<int> dragged = LookUntil([&] { return SinkVolume(); }, [&](const std::vector<int>& v) {
    return !v.empty() && *std::max_element(v.begin(), v.end()) == kDragged;
  });
  ASSERT_EQ(dragged.size(), 2u);
  EXPECT_EQ(*std::max_element(dragged.begin(), dragged.end()), kDragged)
      << "the sink does not follow the slider";
  Save(Shot(), "headset-audio-" + SoundServerName(GetParam()) + "-dragged.png");

  // Changes made with pactl show on the page; how long each took is recorded.
  for (int volume : {70, 40, 85}) {
    const auto changed = Clock::now();
    ASSERT_TRUE(PulseServer::Pactl({"set-sink-volume", "zt_sink", QString::number(volume) + "%"}));
    const bool shown = WaitUntil([&] { return ThumbShows(Shot(), volume); });
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - changed).count();
    EXPECT_TRUE(shown) << "the page never showed " << volume << "%";
    RecordProperty("shown_after_ms_" + std::to_string(volume), int(ms));
    std::printf("pactl set-sink-volume %d%%: on the page after %lld ms (pactl's own run included)\n",
                volume, static_cast<long long>(ms));
  }
  Save(Shot(), "headset-audio-" + SoundServerName(GetParam()) + "-pactl.png");
}

TEST_P(HeadsetPulseScreenTest, AProgramKilledWithSigkillLeavesNoModuleOnceTheDriverEnds) {
  StartWithHeadset({"PULSE_SERVER=" + pulse.Address()});
  if (HasFatalFailure()) return;
  ShowPage(1);
  const QPoint theater = PageCentre(1, hs::kEqPresets[1]);
  x->Click(theater.x(), theater.y());
  WaitUntil([] { return OurModules() >= 1; });
  ASSERT_EQ(OurModules(), 1) << "choosing THEATER loaded no equaliser";
  Save(Shot(), "headset-eq-theater-" + SoundServerName(GetParam()) + ".png");

  // A crash of the program: the driver lives on and keeps the sound as the user set it. Nothing
  // tells when the driver has seen its program go; half a second is what a wrong clean-up takes.
  program->Kill(SIGKILL);
  test_wait::Rest(std::chrono::milliseconds(500));
  EXPECT_EQ(OurModules(), 1);

  // Once the driver ends, nothing of ours stays on the server.
  QProcess destroy;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString((folders / "run").string()));
  env.insert("ZENTAK_DATA_ROOT", QString::fromStdString((folders / "data").string()));
  destroy.setProcessEnvironment(env);
  destroy.start(QString::fromStdString((binDir / "ProjectAudioDriver").string()), {"Destroy"});
  ASSERT_TRUE(destroy.waitForFinished(test_wait::kDeadlineMs));
  EXPECT_EQ(destroy.exitCode(), 0) << "no running driver was found";
  WaitUntil([] { return OurModules() == 0; });
  EXPECT_EQ(OurModules(), 0);
  EXPECT_NE(PulseServer::Pactl({"get-default-sink"}).value_or("").find("zt_sink"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Servers, HeadsetPulseScreenTest,
                         ::testing::Values(SoundServerKind::PulseAudio, SoundServerKind::PipeWire),
                         [](const ::testing::TestParamInfo<SoundServerKind>& info) {
                           return SoundServerName(info.param);
                         });

}  // namespace
