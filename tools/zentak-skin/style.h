#pragma once
// The style description of the generated skin set: palette and measures, read from style.ini.
#include <QColor>
#include <filesystem>
#include <string>

namespace skin_tool {

struct Style {
  QColor background{0x12, 0x14, 0x19}, backgroundBottom{0x18, 0x1B, 0x21};
  QColor panel{0x1C, 0x1F, 0x26}, panelBorder{0x2A, 0x2F, 0x38};
  QColor raised{0x22, 0x26, 0x2E}, raisedBorder{0x30, 0x35, 0x40};
  QColor control{0x25, 0x29, 0x32}, controlBorder{0x34, 0x3A, 0x45};
  QColor hover{0x2E, 0x33, 0x3D};
  QColor accent{0xE0, 0x24, 0x2F}, accentBright{0xFF, 0x4A, 0x55}, accentDark{0x5A, 0x14, 0x19};
  QColor disabled{0x1F, 0x22, 0x28}, disabledText{0x5C, 0x63, 0x6E};
  QColor text{0xFF, 0xFF, 0xFF}, textSecondary{0xA7, 0xAF, 0xBA};
  QColor field{0x0E, 0x10, 0x14}, thumb{0xF2, 0xF2, 0xF2}, key{0xFF, 0x00, 0xFF};
  double controlRadius = 6, panelRadius = 8, windowRadius = 12;
  int trackWidth = 4, thumbSize = 16;

  // The accent at the given opacity (0..1).
  QColor AccentAlpha(double alpha) const;
};

// Reads the description; a missing key keeps its built-in value. False when the file is unreadable
// or a value is malformed, with the reason in `error`.
bool LoadStyle(const std::filesystem::path& file, Style& style, std::string& error);

}  // namespace skin_tool
