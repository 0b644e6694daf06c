/*
 * Reads a skin. ParseSkinIni turns the ini text into picture names and control definitions.
 * LoadSkinData then resolves those names against the ini file's folder, loads "Normal" or samples
 * it at each control's centre, and decodes the state pictures only on request. The eight slider
 * arrows are always loaded from the skin folder, and each gets a key colour read from its own
 * pixels.
 */
#include "skin/skin_file.h"

#include <cctype>

#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "skin/picture_loader.h"

namespace skin {

// Indexed by ArrowIndex, so the order must match: each direction is an enabled picture followed by
// its disabled one, which ArrowKeyColour relies on through index / 2.
const std::array<const char*, kArrowCount> kArrowFiles = {
    "scroll_arrow_up.bmp",    "scroll_arrow_up_dis.bmp",   "scroll_arrow_down.bmp",
    "scroll_arrow_down_dis.bmp", "scroll_arrow_left.bmp", "scroll_arrow_left_dis.bmp",
    "scroll_arrow_right.bmp", "scroll_arrow_right_dis.bmp"};

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // ASCII case-insensitive comparison. The cast to unsigned char keeps tolower defined for bytes
  // above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

SkinIni ParseSkinIni(const std::string& text) {
  SkinIni ini;
  // Each wanted key scans the whole section. A key that is missing leaves its name empty, which
  // later means no picture.
  std::pair<const char*, std::string*> screenKeys[] = {
      {"Normal", &ini.normal}, {"Mask", &ini.mask},       {"Over", &ini.over},
      {"Down", &ini.down},     {"Disable", &ini.disable}, {"Hide", &ini.hide},
      {"ColorMask", &ini.colorMask}};
  auto screen = ini::ParseSection(text, "SCREEN");
  for (auto& [key, target] : screenKeys)
    for (const auto& [k, v] : screen)
      if (SameName(k, key)) {
        *target = v;  // the first key of a name counts
        break;
      }
  for (const auto& [key, value] : ini::ParseSection(text, "BUTTONPOS"))
    if (auto def = ParseButtonLine(value)) ini.buttons.push_back(std::move(*def));
  return ini;
}

Colour ArrowKeyColour(const Bitmap& arrow, int index) {
  int w = arrow.Width(), h = arrow.Height();
  // Indexes 6 and 7, and any larger index, fall to the right-arrow case.
  switch (index / 2) {
    case 0: return arrow.Pixel(0, h / 2);          // up: middle of the left edge
    case 1: return arrow.Pixel(w - 1, h / 2);      // down: middle of the right edge
    case 2: return arrow.Pixel(w / 2, 0);          // left: middle of the top edge
    default: return arrow.Pixel(w / 2, h - 1);     // right: middle of the bottom edge
  }
}

std::optional<SkinData> LoadSkinData(const std::filesystem::path& skinFolder,
                                     const std::string& fileName, bool decodePictures) {
  std::filesystem::path iniPath = skinFolder / fileName;
  std::string text;
  std::error_code ec;
  // Fails when the path is not a regular file or when ReadWholeFile, called with 4u << 20 (4 MiB),
  // fails.
  if (!std::filesystem::is_regular_file(iniPath, ec) || !ReadWholeFile(iniPath, text, 4u << 20))
    return std::nullopt;
  SkinIni ini = ParseSkinIni(text);
  std::filesystem::path iniFolder = iniPath.parent_path();
  auto file = [&](const std::string& name) {
    // An empty name gives an empty path, so no picture is attempted for it.
    return name.empty() ? std::filesystem::path() : iniFolder / name;
  };
  std::vector<Point> centres;
  // One centre per accepted control, in file order, so centreColours[i] belongs to buttons[i].
  for (const ButtonDefinition& def : ini.buttons) centres.push_back(def.rect.Centre());
  SkinData data;
  data.normalFile = file(ini.normal);
  if (decodePictures) {
    auto normal = LoadPicture(data.normalFile);
    if (!normal) return std::nullopt;
    data.normalSize = {normal->Width(), normal->Height()};
    for (const Point& p : centres) data.centreColours.push_back(normal->Pixel(p.x, p.y));
    data.normal = std::move(*normal);
  } else {
    auto sample = SamplePicture(data.normalFile, centres);
    if (!sample) return std::nullopt;
    data.normalSize = sample->size;
    data.centreColours = std::move(sample->colours);
  }
  data.maskPath = iniFolder / ini.mask;
  data.stateFiles = {file(ini.over), file(ini.down), file(ini.disable), file(ini.hide),
                     file(ini.colorMask)};
  std::optional<Bitmap>* states[kStateCount] = {&data.over, &data.down, &data.disable, &data.hide,
                                                &data.colorMask};
  // A named state picture that fails to load stays empty without failing the skin. Without
  // decoding only the paths are kept.
  if (decodePictures)
    for (int i = 0; i < kStateCount; ++i)
      if (!data.stateFiles[std::size_t(i)].empty())
        *states[i] = LoadPicture(data.stateFiles[std::size_t(i)]);
  for (int i = 0; i < kArrowCount; ++i) {
    data.arrowFiles[i] = skinFolder / kArrowFiles[i];
    // The arrows come from skinFolder itself, not the ini file's folder, and are loaded even
    // without decodePictures. A key exists only for an arrow that loaded.
    data.arrows[i] = LoadPicture(data.arrowFiles[i]);
    if (data.arrows[i]) data.arrowKeys[i] = ArrowKeyColour(*data.arrows[i], i);
  }
  data.buttons = std::move(ini.buttons);
  return data;
}

}  // namespace skin
