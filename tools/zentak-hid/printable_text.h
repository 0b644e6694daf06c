#pragma once
// Text from devices and files made safe to print on a terminal or in a comment line: control
// characters (escape sequences, line breaks) become '?'.
#include <string>

namespace hidtool {

inline std::string PrintableText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace hidtool
