#include "skin/button_line.h"

#include <algorithm>
#include <cstdint>

namespace skin {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "%d": leading white space, an optional sign, one or more digits.
bool ScanInt(std::string_view s, std::size_t& pos, int& out) {
  std::size_t p = pos;
  while (p < s.size() && IsSpace(s[p])) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  if (p >= s.size() || !IsDigit(s[p])) return false;
  std::int64_t v = 0;
  for (; p < s.size() && IsDigit(s[p]); ++p) v = std::min<std::int64_t>(v * 10 + (s[p] - '0'), kMaxCoordinate);
  out = int(negative ? -v : v);
  pos = p;
  return true;
}

struct Scanned {
  std::string_view name, tag;
  int v[8] = {0, 0, 0, 0, 0, 0, -1, -1};
};

// Fills as many fields as the scan rules match; the rest keep their defaults.
Scanned Scan(std::string_view s) {
  Scanned out;
  std::size_t comma = s.find(',');
  if (comma == 0 || comma == std::string_view::npos || comma > kMaxNameLength) return out;
  out.name = s.substr(0, comma);
  std::size_t pos = comma + 1;
  std::size_t tagEnd = pos;
  while (tagEnd < s.size() && !IsDigit(s[tagEnd])) ++tagEnd;
  if (tagEnd == pos || tagEnd - pos > kMaxNameLength) return out;
  out.tag = s.substr(pos, tagEnd - pos);
  pos = tagEnd;
  for (int i = 0; i < 8; ++i) {
    if (i > 0) {
      if (pos >= s.size() || s[pos] != ',') break;
      ++pos;
    }
    if (!ScanInt(s, pos, out.v[i])) break;
  }
  return out;
}

}  // namespace

std::optional<ButtonDefinition> ParseButtonLine(std::string_view value) {
  value = value.substr(0, value.find('\0'));  // the C scan stops at a zero byte
  Scanned s = Scan(value);
  const int x = s.v[0], y = s.v[1], w = s.v[2], h = s.v[3];
  if (s.name.empty() || s.tag.empty() || w <= 0 || h <= 0) return std::nullopt;

  ButtonDefinition def;
  def.name = std::string(s.name);
  def.tag = std::string(s.tag);
  def.oneShot = s.tag.find("ONCE,") != std::string_view::npos;
  def.rect = Rect::FromSize(x, y, w, h);
  def.textArea = def.rect;
  const int a = s.v[4], b = s.v[5], tw = s.v[6], th = s.v[7];
  if (tw >= 0 || th >= 0) {
    // Text-area form: each axis takes its span only when it is not empty and lies inside.
    if (tw > 0 && a >= def.rect.left && a + tw <= def.rect.right) {
      def.textArea.left = a;
      def.textArea.right = a + tw;
    }
    if (th > 0 && b >= def.rect.top && b + th <= def.rect.bottom) {
      def.textArea.top = b;
      def.textArea.bottom = b + th;
    }
  } else {
    // Slant form: a horizontal slant also narrows the text area on the side it leans from.
    def.slantX = a;
    def.slantY = b;
    if (a > 0) def.textArea.left += a;
    if (a < 0) def.textArea.right += a;
  }
  return def;
}

}  // namespace skin
