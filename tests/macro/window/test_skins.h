/*
 * Writes the skin files the button-function window tests load. For each window it writes four
 * solid-colour 24-bit pictures, one per button state, and an INI that names them under [SCREEN]
 * and places controls under [BUTTONPOS]. WriteSkin numbers the entries from 1 in the order given.
 * Placed controls come first at their own rectangles, then grid names flow left to right in 100×22
 * cells below the lowest placed control. WriteButtonFunctionSkins calls it once per skin file and
 * puts the popup's OK, Cancel, Exit and title controls in front of most lists.
 */
#pragma once
// Small skins of the button-function window for tests: every control the window looks up, laid
// out on a plain picture (the list and page controls large, the others in a grid of cells).
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/control_names.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/temp_dir.h"

namespace macro::test {

// A control at a fixed rectangle in skin pixels, written as "name, x,y,w,h". Its bottom edge also
// sets where the grid begins.
struct PlacedControl {
  std::string name;
  int x, y, w, h;
};

// Every picture is width×height. The INI goes under file, and the pictures take their stem from
// it, so a file shortcut.ini yields shortcut_Normal.bmp, shortcut_Over.bmp and so on.
inline void WriteSkin(const std::filesystem::path& folder, const std::string& file, int width,
                      int height, const std::vector<PlacedControl>& placed,
                      const std::vector<std::string>& grid) {
  using skin::Rgb;
  // With no dot, find returns npos and the whole name becomes the stem.
  std::string stem = file.substr(0, file.find('.'));
  const std::pair<const char*, skin::Colour> states[] = {{"Normal", Rgb(28, 28, 34)},
                                                         {"Over", Rgb(60, 60, 72)},
                                                         {"Down", Rgb(170, 30, 40)},
                                                         {"Disable", Rgb(15, 15, 15)}};
  std::string ini = "[SCREEN]\n";
  for (const auto& [state, colour] : states) {
    std::string picture = stem + "_" + state + ".bmp";
    TempDir::Write(folder / picture, skin::test::Bmp24(skin::test::Solid(width, height, colour)));
    ini += std::string(state) + "=" + picture + "\n";
  }
  ini += "[BUTTONPOS]\n";
  // Keys run 1, 2, 3… through both loops, so grid entries continue numbering after the placed
  // ones, and a repeated name still gets its own key.
  int key = 1;
  for (const PlacedControl& c : placed)
    ini += std::to_string(key++) + "=" + c.name + ", " + std::to_string(c.x) + "," +
           std::to_string(c.y) + "," + std::to_string(c.w) + "," + std::to_string(c.h) + "\n";
  // top ends as the lowest bottom edge among the placed controls, or 0 when there are none, so the
  // grid starts below them. In the manager skin, EditMacroName ends at 244+20=264, the lowest, so
  // the first grid row sits at y=268.
  int top = 0;
  for (const PlacedControl& c : placed) top = std::max(top, c.y + c.h);
  // perRow is at least 1, so a picture narrower than one cell still lays out one name per row. A
  // width of 420 gives 4 per row, 210 gives 2 and 700 gives 7.
  const int cellW = 100, cellH = 22, perRow = std::max(1, width / cellW);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    // With 4 per row, index 5 lands at x=100, y=top+4+22. Each cell is written as 96×18, which
    // leaves a 4-pixel gap between neighbours.
    int x = int(i % perRow) * cellW, y = top + 4 + int(i / perRow) * cellH;
    ini += std::to_string(key++) + "=" + grid[i] + ", " + std::to_string(x) + "," +
           std::to_string(y) + "," + std::to_string(cellW - 4) + "," + std::to_string(cellH - 4) +
           "\n";
  }
  TempDir::Write(folder / file, ini);
}

inline void WriteButtonFunctionSkins(const std::filesystem::path& folder) {
  namespace n = skin_names::macro;
  namespace p = skin_names::popup;
  const std::vector<std::string> common = {p::kOk, p::kCancel, p::kExit, p::kTitle};
  // with takes its list by value and inserts the four common names at the front, so they get keys
  // 1–4 in every skin built with it.
  auto with = [&](std::vector<std::string> names) {
    names.insert(names.begin(), common.begin(), common.end());
    return names;
  };
  WriteSkin(folder, n::kShortcutFile, 420, 160, {},
            with({n::kCtrl, n::kShift, n::kAlt, n::kWin, n::kCaptionCtrl, n::kCaptionShift,
                  n::kCaptionAlt, n::kCaptionWin, n::kNone, n::kSingleKey}));
  WriteSkin(folder, n::kFireButtonFile, 420, 120, {}, with({n::kBtn, n::kSpeed, n::kTimes}));
  WriteSkin(folder, n::kFireClickFile, 420, 120, {}, with({n::kBtn, n::kSpeed, n::kTimes}));
  WriteSkin(folder, n::kSelectFile, 420, 140, {},
            with({n::kMacroSelect, n::kRepeatTimes, n::kRepeatAlways, n::kRepeatBreak,
                  n::kCaptionMacroSelect, n::kCaptionRepeatTimes, n::kCaptionRepeatAlways,
                  n::kCaptionRepeatBreak}));
  WriteSkin(folder, n::kSmartKeyFile, 420, 100, {},
            with({n::kSmartKey, n::kSmartKeyString1, n::kSmartKeyString2}));
  // Only the manager skin has placed controls. The four column controls lie inside the
  // key-sequence list's 170..470 span and split it 30+30+30+210.
  WriteSkin(folder, n::kManagerFile, 700, 520,
            {{n::kListMacroName, 10, 40, 150, 200},
             {n::kEditMacroName, 10, 244, 150, 20},
             {n::kListKeySequence, 170, 40, 300, 200},
             {n::kListColumnNo, 170, 40, 30, 200},
             {n::kListColumnDevice, 200, 40, 30, 200},
             {n::kListColumnAction, 230, 40, 30, 200},
             {n::kListColumnKey, 260, 40, 210, 200},
             {n::kPageInsertOption, 480, 40, 210, 220}},
            with({n::kNew,
                  n::kDelete,
                  n::kExportMacro,
                  n::kImportMacro,
                  n::kStartRecord,
                  n::kDelayOnOff,
                  n::kDelayOn,
                  n::kDelayOff,
                  n::kDelayOnFixed,
                  n::kRecordAfter,
                  n::kRecordBefore,
                  n::kLoopTimes,
                  n::kLoopTimesUntilPress,
                  n::kLoopTimesUntilRelease,
                  n::kMacroSelectUnderscore,
                  n::kMacroSelect,
                  n::kInsertDelay,
                  n::kItemDelete,
                  n::kItemDeleteAll,
                  n::kItemUp,
                  n::kItemDown,
                  n::kItemInsert,
                  n::kEditTimes,
                  n::kEditFixedDelay,
                  n::kCaptionInsertOption}));
  // These two skins skip the common prefix and take only OK and Cancel from the popup names, with
  // no Exit or title.
  WriteSkin(folder, n::kInsertFile, 210, 220, {},
            {p::kOk, p::kCancel, n::kStartRecord, n::kDelayOnOff, n::kDelayOn, n::kDelayOff,
             n::kDelayOnFixed, n::kEditFixedDelay, n::kInsertModeSelect});
  WriteSkin(folder, n::kInsertDelayFile, 210, 220, {},
            {p::kOk, p::kCancel, n::kEditFixedDelay, n::kInsertModeSelect, n::kCaptionDelayFixed});
}

}  // namespace macro::test
