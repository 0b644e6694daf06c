// The real program under a private X server, as a user sees it: "Simulate" shows the main window
// with the emulated mouse, "Next Device Page" brings the headset into the header, and the
// language menu switches every caption to German. The screenshots land in the build's
// tests/screens folder for a person to look at.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <map>

#include "skin/control_names.h"
#include "skin/skin_file.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"

namespace {

namespace ms = skin_names::main;

constexpr char kWindowName[] = "Zentak Game device integration Semaphore";
constexpr int kMouseName = 127;    // language entry of the mouse's display name
constexpr int kHeadsetName = 261;  // and of the headset's
constexpr int kMenuTop = 3;        // the menu's frame and margin above its first item
constexpr int kMenuItemHeight = 19;
constexpr int kGermanItem = 5;     // English, French, two Chinese, Japanese, German

std::vector<std::u16string> Table(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  std::vector<std::u16string> entries;
  if (!in.open(QIODevice::ReadOnly)) return entries;
  for (const QJsonValue& v : QJsonDocument::fromJson(in.readAll()).array())
    entries.push_back(v.toString().toStdU16String());
  return entries;
}

class Program {
 public:
  Program(const std::filesystem::path& exe, std::vector<std::string> env) {
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = exe.string(), word = "Simulate";
    char* argv[] = {path.data(), word.data(), nullptr};
    if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = 0;
  }
  ~Program() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

class ProgramScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    ASSERT_TRUE(bin);
    binDir = bin;
    if (!std::filesystem::exists(binDir / "skins" / ms::kFile))
      GTEST_SKIP() << "the build has no skin set";
    auto skin = skin::LoadSkinData(binDir / "skins", ms::kFile);
    ASSERT_TRUE(skin);
    for (const skin::ButtonDefinition& b : skin->buttons) rects[b.name] = b.rect;
    screens = binDir.parent_path() / "tests" / "screens";
    std::filesystem::create_directories(screens);
  }

  QPoint Centre(const XSession::Window& w, const std::string& control) {
    const skin::Rect r = rects.at(control);
    return {w.x + r.left + r.Width() / 2, w.y + r.top + r.Height() / 2};
  }
  static QImage Part(const QImage& shot, const skin::Rect& r) {
    return shot.copy(r.left, r.top, r.Width(), r.Height());
  }
  void Save(const QImage& shot, const std::string& name) {
    shot.save(QString::fromStdString((screens / name).string()));
  }

  std::filesystem::path binDir, screens;
  std::map<std::string, skin::Rect> rects;
};

TEST_F(ProgramScreenTest, SimulateShowsTheMouseThenTheHeadsetThenGermanCaptions) {
  PrivateXServer server;
  ASSERT_FALSE(server.Display().empty());
  TempDir data;
  std::filesystem::create_directories(data / "run");
  std::filesystem::permissions(data / "run", std::filesystem::perms::owner_all);
  Program program(binDir / "zentak",
                  {"DISPLAY=" + server.Display(), "QT_QPA_PLATFORM=xcb", "LANG=en_US.UTF-8",
                   "ZENTAK_DATA_ROOT=" + (data / "data").string(),
                   "XDG_RUNTIME_DIR=" + (data / "run").string(), "HOME=" + data.path().string(),
                   "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(program.Started());
  XSession x(server.Display());
  ASSERT_TRUE(x.Ok());

  const std::optional<XSession::Window> window = x.WaitForWindow(kWindowName, 20000);
  ASSERT_TRUE(window) << "the main window never appeared";
  XSession::Pause(1500);  // the first device pass and its paint
  const QImage mouse = x.Grab(*window);
  Save(mouse, "main-mouse.png");

  const QPoint next = Centre(*window, ms::kNextDevicePage);
  x.Click(next.x(), next.y());
  XSession::Pause(1500);
  const QImage headset = x.Grab(*window);
  Save(headset, "main-headset.png");
  EXPECT_NE(Part(mouse, rects.at(ms::kDeviceCaption)), Part(headset, rects.at(ms::kDeviceCaption)))
      << "the header still names the mouse";

  // The language menu opens below its button; German is its sixth item.
  const std::vector<XSession::Window> before = x.TopLevels();
  const QPoint language = Centre(*window, ms::kLanguage);
  x.Click(language.x(), language.y());
  const std::optional<XSession::Window> menu = x.WaitForNewWindow(before, 3000);
  ASSERT_TRUE(menu) << "no language menu";
  Save(x.Grab(*menu), "language-menu.png");
  x.Click(menu->x + menu->width / 2,
          menu->y + kMenuTop + kGermanItem * kMenuItemHeight + kMenuItemHeight / 2);
  XSession::Pause(1500);
  const QImage german = x.Grab(*window);
  Save(german, "main-headset-de.png");

  // Every header caption whose German text differs from the English one looks different.
  const auto en = Table(binDir / "lang" / "en.json");
  const auto de = Table(binDir / "lang" / "de.json");
  ASSERT_GT(en.size(), 300u);
  ASSERT_EQ(en.size(), de.size());
  const std::vector<std::pair<std::string, int>> captions = {
      {ms::kDeviceCaption, kHeadsetName}, {ms::kLanguage, 1},       {ms::kOk, 80},
      {ms::kApply, 81},                   {ms::kCancel, 82},        {ms::kResetDefault, 128},
      {ms::kResetDefaultString, 129}};
  int compared = 0;
  for (const auto& [control, entry] : captions) {
    if (en[std::size_t(entry)] == de[std::size_t(entry)] || !rects.count(control)) continue;
    ++compared;
    EXPECT_NE(Part(headset, rects.at(control)), Part(german, rects.at(control))) << control;
  }
  EXPECT_GE(compared, 4);
  EXPECT_NE(en[kMouseName], en[kHeadsetName]);
}

}  // namespace
