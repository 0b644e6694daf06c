#pragma once
// Reading a skin: the ini file with its "SCREEN" pictures and "BUTTONPOS" control lines, the
// state pictures beside it and the eight slider arrow pictures of the skin folder.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/button_line.h"

namespace skin {

// The eight slider arrow pictures, in this order, in the skin folder itself.
enum ArrowIndex {
  kArrowUp, kArrowUpDisabled, kArrowDown, kArrowDownDisabled,
  kArrowLeft, kArrowLeftDisabled, kArrowRight, kArrowRightDisabled, kArrowCount
};
extern const std::array<const char*, kArrowCount> kArrowFiles;

// What the ini text says, before any picture is loaded.
struct SkinIni {
  std::string normal, mask, over, down, disable, hide, colorMask;  // "SCREEN" values
  std::vector<ButtonDefinition> buttons;  // "BUTTONPOS" lines that define a control, in file order
};
SkinIni ParseSkinIni(const std::string& text);

// The state pictures besides "Normal", in this order.
enum StateIndex { kStateOver, kStateDown, kStateDisable, kStateHide, kStateColorMask, kStateCount };

struct SkinData {
  Bitmap normal;  // the window at rest (empty when not decoded)
  Size normalSize;  // the window's size
  std::vector<Colour> centreColours;  // the pixel of "Normal" at each control's centre
  std::optional<Bitmap> over, down, disable, hide, colorMask;
  // Where "Normal" and the state pictures come from (empty where the ini names none).
  std::filesystem::path normalFile;
  std::array<std::filesystem::path, kStateCount> stateFiles;
  std::array<std::optional<Bitmap>, kArrowCount> arrows;
  std::array<std::filesystem::path, kArrowCount> arrowFiles;
  std::array<std::optional<Colour>, kArrowCount> arrowKeys;  // pixels not copied with a thumb
  std::filesystem::path maskPath;  // read only when the window applies its shape
  std::vector<ButtonDefinition> buttons;
};

// Nothing when the ini file is missing or its "Normal" picture does not load. Without
// `decodePictures` "Normal" is only measured and sampled at the controls' centres, where its file
// allows without decoding it, and the state pictures are only named, for a reader that decodes
// them when needed.
std::optional<SkinData> LoadSkinData(const std::filesystem::path& skinFolder,
                                     const std::string& fileName, bool decodePictures = true);

// The key colour of an arrow picture: the pixel in the middle of the edge the arrow points from.
Colour ArrowKeyColour(const Bitmap& arrow, int index);

}  // namespace skin
