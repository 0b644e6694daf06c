#pragma once
// Skins for window tests that do not depend on the shipped artwork: plain state pictures and one
// control per given name, laid out in rows, and synthetic clicks on controls by name.
#include <string>
#include <vector>

#include "skin/skin.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/temp_dir.h"

namespace test_skin {

// Writes `file` into `folder`: every name gets a 40 x 20 control, ten to a row.
inline void WriteSkin(const std::filesystem::path& folder, const std::string& file,
                      const std::vector<std::string>& names) {
  const int rows = int(names.size() + 9) / 10;
  const int w = 10 * 44 + 4, h = rows * 24 + 4;
  using skin::test::Bmp24;
  using skin::test::Solid;
  TempDir::Write(folder / (file + ".normal.bmp"), Bmp24(Solid(w, h, skin::Rgb(30, 30, 40))));
  TempDir::Write(folder / (file + ".over.bmp"), Bmp24(Solid(w, h, skin::Rgb(60, 60, 70))));
  TempDir::Write(folder / (file + ".down.bmp"), Bmp24(Solid(w, h, skin::Rgb(200, 30, 40))));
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
