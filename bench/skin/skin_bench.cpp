// A mouse-move pass over a skin of 40 captioned controls in which one control changes state on
// every pass (the pointer enters and leaves it). Reports the time per pass and how many controls
// each pass redraws and how often it pushes the composite.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/bytes.h"
#include "platform/sim_pump.h"
#include "skin/qt/qt_text_renderer.h"
#include "skin/skin.h"

namespace {

using namespace skin;

// A host that draws nothing; it only counts the composites pushed to it in shows, which the
// benchmark compares per pass.
class NullHost : public SkinHost {
 public:
  void ShowComposite(const Bitmap&) override { ++shows; }
  void PlaceImage(int, int, int, int) override {}
  void BringImageToFront() override {}
  void SetHandCursor(bool) override {}
  void ShowBalloon(const std::u16string&, Point, bool) override {}
  void CancelBalloon() override {}
  bool BalloonShowing() const override { return false; }
  Point CursorPos() const override { return {}; }
  Rect OwnerBounds() const override { return {}; }
  Size ScreenSize() const override { return {1920, 1080}; }
  void MoveOwnerBy(int, int) override {}
  void PlaceOwner(const Rect&) override {}
  void NotifyWindowMoved() override {}
  void SetWindowRegion(const std::vector<Rect>&) override {}
  bool OwnerAlive() const override { return true; }
  bool PrimaryButtonDown() const override { return false; }
  bool PointerOverImage() const override { return true; }
  std::uint64_t shows = 0;
};

// Writes an uncompressed 24-bit BMP of one grey shade: a 54-byte header (14 file bytes, 40 info
// bytes) and rows padded to 4 bytes, e.g. a width of 5 gives 15 bytes, padded to 16.
void WriteBmp(const std::filesystem::path& path, int w, int h, std::uint8_t shade) {
  const std::uint32_t stride = (std::uint32_t(w) * 3 + 3) & ~3u;
  std::string f(54 + stride * std::uint32_t(h), char(shade));
  auto* p = reinterpret_cast<std::uint8_t*>(f.data());
  // The string was filled with the shade, so the header is cleared first; fields not set below
  // stay zero.
  std::fill(p, p + 54, 0);
  p[0] = 'B', p[1] = 'M';
  // Pixel data offset 54, info header size 40, then width, height, one plane and 24 bits per
  // pixel.
  bytes::PutU32(p + 10, 54);
  bytes::PutU32(p + 14, 40);
  bytes::PutU32(p + 18, std::uint32_t(w));
  bytes::PutU32(p + 22, std::uint32_t(h));
  bytes::PutU16(p + 26, 1);
  bytes::PutU16(p + 28, 24);
  std::ofstream(path, std::ios::binary) << f;
}

// A 800 x 500 skin with 40 controls of 90 x 40 in 8 rows of 5.
std::filesystem::path MakeSkin() {
  // A random suffix keeps concurrent runs from sharing a folder.
  auto dir = std::filesystem::temp_directory_path() / ("zentak-skin-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  // The three screen states differ only in shade, so any state change alters the pixels.
  WriteBmp(dir / "n.bmp", 800, 500, 60);
  WriteBmp(dir / "o.bmp", 800, 500, 120);
  WriteBmp(dir / "d.bmp", 800, 500, 180);
  std::ofstream ini(dir / "bench.ini");
  ini << "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\nDown=d.bmp\n[BUTTONPOS]\n";
  // Control i spans x 10 + (i % 5) * 150 and y 10 + (i / 5) * 60, 90 x 40: control 7 covers x 310
  // to 400, y 70 to 110, so (330, 90) is inside and (400, 55) lies in the gap between rows 0 and
  // 1.
  for (int i = 0; i < 40; ++i)
    ini << i << "=Control " << i << ", " << 10 + (i % 5) * 150 << "," << 10 + (i / 5) * 60
        << ",90,40\n";
  return dir;
}

void BM_MouseMovePassOneControlChanges(benchmark::State& state) {
  auto dir = MakeSkin();
  platform::SimPump pump;
  auto host = std::make_shared<NullHost>();
  auto skin = TSkin::Create(dir, "bench.ini", {host, &QtTextRenderer::Instance(), &pump, "DejaVu Sans", 1},
                            [](TSkin&, TSkinButton&) {});
  for (int i = 0; i < 40; ++i)
    skin->SetCaption("Control " + std::to_string(i), u"Caption " + std::u16string(1, char16_t(u'A' + i % 26)));
  // Baselines taken after the captions are set, so their redraws and pushes are not counted in the
  // passes.
  const auto redraws = skin->RedrawCount();
  const auto shows = host->shows;
  bool inside = false;
  for (auto _ : state) {
    // Into control 7 (row 1, column 2) and back out to the background between controls.
    inside = !inside;
    skin->MousePass(inside ? 330 : 400, inside ? 90 : 55, false, true);
  }
  state.counters["redraws_per_pass"] =
      benchmark::Counter(double(skin->RedrawCount() - redraws) / double(state.iterations()));
  state.counters["pushes_per_pass"] =
      benchmark::Counter(double(host->shows - shows) / double(state.iterations()));
  // The skin is released before its folder is removed.
  skin.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MouseMovePassOneControlChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is used only when the caller chose none, so an explicit choice stands.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts for the caption text
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
