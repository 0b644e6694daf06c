#pragma once
// Skins for window tests that do not depend on the shipped artwork: plain state pictures and one
// control per given name, laid out in rows, and synthetic clicks on controls by name.
#include <string>
#include <vector>

#include "common/bytes.h"
#include "skin/skin.h"
#include "tests/support/temp_dir.h"

namespace test_skin {

// A 24-bit bottom-up bitmap file of one colour.
inline std::string SolidBmp(int w, int h, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::uint32_t stride = (std::uint32_t(w) * 3 + 3) & ~3u;
  std::string file(54 + stride * std::uint32_t(h), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(file.data());
  p[0] = 'B';
  p[1] = 'M';
  bytes::PutU32(p + 2, std::uint32_t(file.size()));
  bytes::PutU32(p + 10, 54);
  bytes::PutU32(p + 14, 40);
  bytes::PutU32(p + 18, std::uint32_t(w));
  bytes::PutU32(p + 22, std::uint32_t(h));
  bytes::PutU16(p + 26, 1);
  bytes::PutU16(p + 28, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = p + 54 + std::size_t(y) * stride + std::size_t(x) * 3;
      px[0] = blue, px[1] = green, px[2] = red;
    }
  return file;
}

// Writes `file` into `folder`: every name gets a 40 x 20 control, ten to a row.
inline void WriteSkin(const std::filesystem::path& folder, const std::string& file,
                      const std::vector<std::string>& names) {
  const int rows = int(names.size() + 9) / 10;
  const int w = 10 * 44 + 4, h = rows * 24 + 4;
  TempDir::Write(folder / (file + ".normal.bmp"), SolidBmp(w, h, 30, 30, 40));
  TempDir::Write(folder / (file + ".over.bmp"), SolidBmp(w, h, 60, 60, 70));
  TempDir::Write(folder / (file + ".down.bmp"), SolidBmp(w, h, 200, 30, 40));
  std::string ini = "[SCREEN]\nNormal=" + file + ".normal.bmp\nOver=" + file + ".over.bmp\nDown=" +
                    file + ".down.bmp\n[BUTTONPOS]\n";
  for (std::size_t i = 0; i < names.size(); ++i)
    ini += std::to_string(i) + "=" + names[i] + ", " + std::to_string(4 + int(i % 10) * 44) + "," +
           std::to_string(4 + int(i / 10) * 24) + ",40,20\n";
  TempDir::Write(folder / file, ini);
}

// A press and release at the control's centre (or at `x` across a slider's track, 0-1).
inline void Click(skin::TSkin& skin, const std::string& name, double across = 0.5) {
  skin::TSkinButton* b = skin.FindButton(name);
  if (!b) return;
  const skin::Rect r = b->skinRect;
  const int x = r.left + int(across * (r.Width() - 1)), y = (r.top + r.bottom) / 2;
  skin.MousePass(x, y, false, true);
  skin.MousePass(x, y, true, true);
  skin.MousePass(x, y, false, true);
}

}  // namespace test_skin
