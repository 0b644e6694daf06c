#pragma once
// One control line of a skin file's "BUTTONPOS" section:
//   name,tag text x,y,width,height[,a,b[,text width,text height]]
// read with the scan rules of C's "%[^,],%[^0-9]%d,%d,%d,%d,%d,%d,%d,%d": the name runs to the
// first comma, the tag text is one or more non-digits (so "Name,10,..." has none and defines no
// control, and a minus sign before the first number belongs to the tag), then up to eight
// integers separated by commas.
#include <optional>
#include <string>
#include <string_view>

#include "skin/geometry.h"

namespace skin {

struct ButtonDefinition {
  std::string name;
  std::string tag;       // the text between the name and the first number
  bool oneShot = false;  // tag text holds "ONCE,"
  Rect rect;             // the control rectangle
  Rect textArea;         // where the caption is laid out
  int slantX = 0;        // parallelogram shear; 0, 0 is a plain rectangle
  int slantY = 0;
};

// Longest name or tag text a line may carry; a longer one defines no control.
inline constexpr std::size_t kMaxNameLength = 259;
// Numbers are clamped to this magnitude so that no geometry sum can overflow.
inline constexpr int kMaxCoordinate = 1 << 20;

// Nothing when the value defines no control (no name, no tag text, width or height not above 0).
std::optional<ButtonDefinition> ParseButtonLine(std::string_view value);

}  // namespace skin
