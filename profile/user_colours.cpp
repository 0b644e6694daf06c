/*
 * Reads and writes the sixteen user colours as text lines, one per entry in fixed order. Load
 * walks the file line by line and takes line i only for entry i, so a reordered or missing line
 * resets that entry to its default instead of shifting the others. Text writes every entry back in
 * the same order, and Save hands that text to the atomic file writer.
 */
#include "profile/user_colours.h"

#include <cstdio>
#include <string_view>

#include "common/atomic_file.h"

namespace profile {
namespace {

// As written in the file: blue, green, red.
constexpr std::int32_t kDefaults[9] = {0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000,
                                       0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000};

// Entry 0 is A and entry 15 is P.
char Letter(int i) { return char('A' + i); }

// A value is a colour (top byte zero) or the empty mark, in hexadecimal digits only.
bool ParseValue(std::string_view text, std::int32_t& value) {
  // Strips trailing CR, spaces and tabs, so the CR LF lines that Text writes parse the same as LF
  // lines.
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  // At most eight digits, so the value fits in 32 bits before the range check.
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t v = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return false;
    v = v << 4 | std::uint32_t(digit);
  }
  // Any value above FFFFFF other than all ones is refused, e.g. 1000000; FFFFFFFF becomes -1, the
  // empty mark.
  if (v > 0xFFFFFF && v != 0xFFFFFFFF) return false;
  value = std::int32_t(v);
  return true;
}

}  // namespace

// Entries 9 to 15 default to 0, which is black.
std::int32_t UserColours::DefaultEntry(int i) { return i < 9 ? kDefaults[i] : 0; }

UserColours::UserColours() {
  for (int i = 0; i < kUserColourEntries; ++i) entries_[std::size_t(i)] = DefaultEntry(i);
}

void UserColours::Load(const std::filesystem::path& file) {
  std::string content;
  // A failed read leaves the content empty, so every entry takes its default.
  if (!ReadWholeFile(file, content, 1 << 16)) content.clear();
  std::string_view rest = content;
  for (int i = 0; i < kUserColourEntries; ++i) {
    std::string_view line;
    const bool present = !rest.empty();
    if (present) {
      const std::size_t end = rest.find('\n');
      line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::string key = std::string("Color") + Letter(i);
    // Stays the default unless the line is entry i's and holds a colour.
    std::int32_t value = DefaultEntry(i);
    const std::size_t equals = line.find('=');
    if (present && equals != std::string_view::npos && line.substr(0, equals) == key)
      ParseValue(line.substr(equals + 1), value);
    entries_[std::size_t(i)] = value;
  }
}

std::string UserColours::Text() const {
  std::string text;
  for (int i = 0; i < kUserColourEntries; ++i) {
    char line[32];
    // %06X pads to six digits, and the empty mark -1 prints all eight as FFFFFFFF.
    std::snprintf(line, sizeof line, "Color%c=%06X\r\n", Letter(i),
                  unsigned(std::uint32_t(entries_[std::size_t(i)])));
    text += line;
  }
  return text;
}

bool UserColours::Save(const std::filesystem::path& file) const {
  return WriteFileAtomic(file, Text());
}

}  // namespace profile
