/*
 * Gives each skin test a real skin to drive and inspect. Build encodes every state picture with
 * Bmp24, lists it in an ini together with the BUTTONPOS lines, and creates a TSkin on top of
 * FakeHost, BlockTextRenderer and the SimPump. Tests then feed pointer input through Move, Press,
 * Drag and Release. They check the result in three places: FakeHost's counters, the calls
 * BlockTextRenderer recorded, and the composite pixels. Because PictureColour gives every pixel a
 * colour from its picture id and coordinates, AreaFrom can tell which picture each composite pixel
 * came from.
 */
#pragma once
// Helpers for the skin tests: bitmap files written by the tests themselves, a host that records
// what the skin asks of the window, a text renderer that paints each character as a block, and
// a fixture that builds a small skin in a temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "platform/sim_pump.h"
#include "skin/skin.h"
#include "skin/picture_scale.h"
#include "tests/support/temp_dir.h"

namespace skin {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
}  // namespace skin

namespace skin::test {

// A 24-bit bottom-up Windows bitmap file of a picture.
inline std::string Bmp24(const Bitmap& picture) {
  const int w = picture.Width(), h = picture.Height();
  // Bitmap rows are padded to a multiple of four bytes, e.g. w=10 needs 30 bytes and gets 32,
  // while w=120 needs exactly 360.
  const std::uint32_t stride = (std::uint32_t(w) * 3 + 3) & ~3u;
  // 54 is the 14-byte file header plus the 40-byte info header. The string starts zero-filled, so
  // the header fields not written below and the row padding stay zero.
  std::string file(54 + stride * std::uint32_t(h), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(file.data());
  p[0] = 'B';
  p[1] = 'M';
  bytes::PutU32(p + 2, std::uint32_t(file.size()));
  bytes::PutU32(p + 10, 54);
  bytes::PutU32(p + 14, 40);
  bytes::PutU32(p + 18, std::uint32_t(w));
  // A positive height marks the rows as stored bottom-up.
  bytes::PutU32(p + 22, std::uint32_t(h));
  bytes::PutU16(p + 26, 1);
  bytes::PutU16(p + 28, 24);
  // File row y holds picture row h-1-y, so the bottom picture row is stored first. Each row's w*3
  // bytes are copied in the layout Row gives them.
  for (int y = 0; y < h; ++y)
    std::copy_n(picture.Row(h - 1 - y), w * 3, p + 54 + std::size_t(y) * stride);
  return file;
}

inline Bitmap Solid(int w, int h, Colour c) {
  Bitmap b(w, h);
  b.Fill(b.Bounds(), c);
  return b;
}

class FakeHost : public SkinHost {
 public:
  // Only the address of the composite is kept, not a copy.
  void ShowComposite(const Bitmap& c) override { ++shows, shown = &c; }
  void PlaceImage(int l, int t, int w, int h) override { image = Rect::FromSize(l, t, w, h); }
  void BringImageToFront() override {}
  void SetHandCursor(bool h) override { hand = h, ++cursorSets; }
  void ShowBalloon(const std::u16string& t, Point a, bool d) override {
    balloon = t, balloonAt = a, balloonDown = d, ++balloons;
  }
  // Clears only the text, which BalloonShowing reads; the balloons counter keeps counting shows.
  void CancelBalloon() override { balloon.reset(); }
  bool BalloonShowing() const override { return balloon.has_value(); }
  Point CursorPos() const override { return cursor; }
  Rect OwnerBounds() const override { return owner; }
  Size ScreenSize() const override { return screen; }
  void MoveOwnerBy(int dx, int dy) override { owner = owner.Offset(dx, dy); }
  void PlaceOwner(const Rect& r) override { owner = r; }
  void NotifyWindowMoved() override { ++movedNotes; }
  void SetWindowRegion(const std::vector<Rect>& r) override { region = r, ++regionSets; }
  bool OwnerAlive() const override { return alive; }
  bool PrimaryButtonDown() const override { return buttonDown; }
  bool PointerOverImage() const override { return pointerOver; }

  int shows = 0;
  const Bitmap* shown = nullptr;
  Rect image;
  bool hand = false;
  int cursorSets = 0;
  std::optional<std::u16string> balloon;
  Point balloonAt;
  bool balloonDown = false;
  int balloons = 0;
  Point cursor;
  // 120 x 80, the same size as StatePicture's default pictures.
  Rect owner{100, 400, 220, 480};
  Size screen{1920, 1080};
  int movedNotes = 0;
  std::vector<Rect> region;
  int regionSets = 0;
  bool alive = true, buttonDown = false, pointerOver = true;
};

// Each character is a block of (size - 2) x (size + 4) pixels with a one-pixel gap, so captions
// are predictable pixels.
class BlockTextRenderer : public TextRenderer {
 public:
  struct Call {
    std::u16string text;
    Rect box, clip;
    Colour colour;
    unsigned flags;
    TextFont font;
  };
  // For a font size of 12, each character is 10 pixels wide on a 16-pixel line.
  static int CharWidth(const TextFont& f) { return f.size - 2; }
  static int LineHeight(const TextFont& f) { return f.size + 4; }

  Size Measure(const TextFont& f, std::u16string_view text, int wrapWidth, unsigned flags) override {
    auto lines = Lines(f, text, wrapWidth, flags);
    int w = 0;
    for (auto& l : lines) w = std::max(w, int(l.size()) * CharWidth(f));
    return {w, int(lines.size()) * LineHeight(f)};
  }
  void Draw(Bitmap& target, double scale, const TextFont& f, Colour colour,
            std::u16string_view text, const Rect& box, const Rect& clip, unsigned flags) override {
    calls.push_back({std::u16string(text), box, clip, colour, flags, f});
    auto lines = Lines(f, text, box.Width(), flags);
    int y = box.top;
    // Centres one line height in the box, e.g. a 10-pixel box with a 16-pixel line starts 3 pixels
    // above box.top.
    if (flags & kTextSingleLineVCentre) y = box.top + (box.Height() - LineHeight(f)) / 2;
    for (auto& line : lines) {
      int w = int(line.size()) * CharWidth(f);
      int x = box.left;
      if (flags & kTextCentre) x = box.left + (box.Width() - w) / 2;
      // Checked after kTextCentre, so kTextRight wins when both flags are set.
      if (flags & kTextRight) x = box.right - w;
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Each cell is inset one pixel on the left and top and shrunk by one in width and two in
        // height. Neighbouring blocks and lines therefore keep a gap (size 12: 9 x 14 blocks in 10
        // x 16 cells).
        Rect cell = Rect::FromSize(x + int(i) * CharWidth(f) + 1, y + 1, CharWidth(f) - 1,
                                   LineHeight(f) - 2);
        // The cell is clipped in layout units first, then converted to device pixels by the scale.
        target.Fill(DeviceRect(cell.Intersect(clip), scale), colour);
      }
      y += LineHeight(f);
    }
  }
  std::vector<Call> calls;

 private:
  std::vector<std::u16string> Lines(const TextFont& f, std::u16string_view text, int width,
                                    unsigned flags) {
    // Without word wrap the whole text is one line, whatever its length.
    if (!(flags & kTextWordWrap)) return {std::u16string(text)};
    std::vector<std::u16string> lines(1);
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t space = text.find(u' ', start);
      std::u16string word(text.substr(start, space == std::u16string_view::npos ? space : space - start));
      std::u16string candidate = lines.back().empty() ? word : lines.back() + u" " + word;
      // A word joins the current line unless that would exceed the width. With size 12 and width
      // 50, "ab cd" (50 pixels) stays on one line, and "ef" starts a new line because 80 pixels
      // would be too wide. A word wider than the box still gets a line of its own.
      if (!lines.back().empty() && int(candidate.size()) * CharWidth(f) > width)
        lines.push_back(word);
      else
        lines.back() = candidate;
      if (space == std::u16string_view::npos) break;
      start = space + 1;
    }
    return lines;
  }
};

// State pictures of the fixture skin: each pixel tells its picture and position.
enum PictureId { kNormal = 1, kOver = 2, kDown = 3, kDisable = 4, kHide = 5 };
// Red and green carry the low bytes of x and y, and blue is id*40 (40 to 200 for ids 1 to 5).
// Within 256 x 256, every pixel of every picture is distinct.
inline Colour PictureColour(int id, int x, int y) { return Rgb(x & 0xFF, y & 0xFF, id * 40); }
inline Bitmap StatePicture(int id, int w = 120, int h = 80) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, PictureColour(id, x, y));
  return b;
}

class SkinFixture : public ::testing::Test {
 protected:
  // Writes the state pictures named in `pictures` and an ini with the BUTTONPOS lines, then
  // creates the skin; click events are recorded by control name.
  void Build(const std::vector<std::string>& lines,
             std::vector<int> pictures = {kNormal, kOver, kDown, kDisable, kHide}) {
    // Entry 0 is empty so that PictureId values index both tables directly.
    static const char* names[] = {"", "normal.bmp", "over.bmp", "down.bmp", "disable.bmp", "hide.bmp"};
    static const char* keys[] = {"", "Normal", "Over", "Down", "Disable", "Hide"};
    std::string ini = "[SCREEN]\n";
    for (int id : pictures) {
      TempDir::Write(dir / names[id], Bmp24(StatePicture(id)));
      ini += std::string(keys[id]) + "=" + names[id] + "\n";
    }
    ini += "[BUTTONPOS]\n";
    // BUTTONPOS keys are numbered from 0, in the order of `lines`.
    for (std::size_t i = 0; i < lines.size(); ++i) ini += std::to_string(i) + "=" + lines[i] + "\n";
    TempDir::Write(dir / "skin_test.ini", ini);
    // Clicks go through the virtual OnClick so a fixture subclass can change what a click does.
    skin = TSkin::Create(dir.path(), "skin_test.ini", {host, &text, &pump, "Sans", 1},
                         [this](TSkin& s, TSkinButton& b) { OnClick(s, b); });
    // A fatal assertion returns only from Build, not from the test that called it.
    ASSERT_TRUE(skin);
  }
  virtual void OnClick(TSkin&, TSkinButton& b) {
    clicks.push_back(b.name);
    if (whileClicking) whileClicking(b);
  }

  // Move and Release, like Press and Drag, pass the same arguments. The names only tell which step
  // of a gesture a test means.
  void Move(int x, int y, bool active = true) { skin->MousePass(x, y, false, active); }
  void Press(int x, int y, bool active = true) { skin->MousePass(x, y, true, active); }
  void Drag(int x, int y, bool active = true) { skin->MousePass(x, y, true, active); }
  void Release(int x, int y, bool active = true) { skin->MousePass(x, y, false, active); }
  // Hovering first lets the skin see the pointer over the element before the button goes down.
  void Click(int x, int y) {
    Move(x, y);
    Press(x, y);
    Release(x, y);
  }
  Colour At(int x, int y) const { return skin->Composite().Pixel(x, y); }
  // True when every pixel of `area` in the composite comes from picture `id`.
  bool AreaFrom(int id, const Rect& area) const {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (At(x, y) != PictureColour(id, x, y)) return false;
    return true;
  }

  // Members are destroyed in reverse order, so the skin goes before the pump, the renderer and the
  // host it was given, and the folder goes last.
  TempDir dir;
  platform::SimPump pump;
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
  BlockTextRenderer text;
  std::unique_ptr<TSkin> skin;
  std::vector<std::string> clicks;
  std::function<void(TSkinButton&)> whileClicking;
};

}  // namespace skin::test
