/*
 * Formats a 16-bit version in hexadecimal: high-byte digits, a point, then two low-byte digits.
 */
#include "common/version_text.h"

#include <cstdio>

std::string VersionText(std::uint16_t v) {
  char buf[8];
  if (v < 0x1000)
    std::snprintf(buf, sizeof buf, "%X.%02X", (v >> 8) & 0xF, v & 0xFF);
  else
    std::snprintf(buf, sizeof buf, "%X%X.%02X", v >> 12, (v >> 8) & 0xF, v & 0xFF);
  return buf;
}
