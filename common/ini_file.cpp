/*
 * Edits ini text as a list of lines. SplitLines breaks the file into lines, SectionName and
 * SplitKey classify each line, and Find locates the first matching section, its key line and its
 * last non-blank line. Readers take values through SplitKey. WriteValue replaces, inserts or
 * appends one line, rejoins the lines and rewrites the file atomically only when the text changed.
 * The integer and text key functions build on these and write a default back when a key is empty
 * or missing.
 */
#include "common/ini_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "common/ascii_text.h"
#include "common/atomic_file.h"

namespace fs = std::filesystem;

namespace ini {
namespace {

// The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) { return ascii::EqualsIgnoringCase(a, b); }

// A final newline adds no empty line ("a\nb\n" gives two lines), and empty text gives none; the
// '\r' of a CRLF ending is dropped, so both kinds of file split the same way.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// "[name]" lines open sections.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  // Only the first ']' ends the name and anything after it is ignored: "[ Main ] ;x" gives "Main".
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// "key=value" lines; comments (';') and other lines are not keys.
bool SplitKey(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = Trim(line);
  // Checking ';' and '[' first keeps "; a=b" from being a key, and also "[x" with no ']', which
  // SectionName refuses.
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  // The split is at the first '=', so "url = a=b" gives the key "url" and the value "a=b".
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  // A value in matching quotes is read without them.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return true;
}

// -1 means not found. lastInSection starts at the header, so a key added to an empty section lands
// right after it.
struct Location {
  std::ptrdiff_t sectionLine = -1;  // the "[section]" line
  std::ptrdiff_t keyLine = -1;      // the key line inside it
  std::ptrdiff_t lastInSection = -1;  // last non-blank line of the section
};

Location Find(const std::vector<std::string>& lines, std::string_view section,
              std::string_view key) {
  Location loc;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionName(lines[i])) {
      // Stopping at the next header means keys of a later section with the same name are never
      // read or written.
      if (inSection) break;  // first matching section only
      inSection = SameName(*name, section);
      if (inSection) loc.sectionLine = loc.lastInSection = std::ptrdiff_t(i);
      continue;
    }
    if (!inSection) continue;
    // Blank lines do not count, so in "[a]\nx=1\n\n[b]" a new key goes after "x=1" and the blank
    // line stays before "[b]".
    if (!Trim(lines[i]).empty()) loc.lastInSection = std::ptrdiff_t(i);
    std::string_view k, v;
    // Only the first duplicate key is taken, but the loop goes on to find the section's last line.
    if (loc.keyLine < 0 && SplitKey(lines[i], k, v) && SameName(k, key))
      loc.keyLine = std::ptrdiff_t(i);
  }
  return loc;
}

}  // namespace

ConversionError::ConversionError(const fs::path& file, std::string_view key, std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value (key \"" +
                         std::string(key) + "\" in " + file.string() + ")") {}

std::optional<std::string> ReadValue(const fs::path& file, std::string_view section,
                                     std::string_view key) {
  std::string text;
  // A file over ReadWholeFile's default limit reads as missing.
  if (!ReadWholeFile(file, text)) return std::nullopt;
  auto lines = SplitLines(text);
  Location loc = Find(lines, section, key);
  if (loc.keyLine < 0) return std::nullopt;
  std::string_view k, v;
  // Find already saw SplitKey succeed on this line, so the result is not checked again.
  SplitKey(lines[std::size_t(loc.keyLine)], k, v);
  return std::string(v);
}

std::vector<std::pair<std::string, std::string>> ParseSection(const std::string& text,
                                                              std::string_view section) {
  std::vector<std::pair<std::string, std::string>> entries;
  bool inSection = false;
  for (const auto& line : SplitLines(text)) {
    if (auto name = SectionName(line)) {
      // Unlike ReadValue, every duplicate key is kept, in file order.
      if (inSection) break;  // first matching section only
      inSection = SameName(*name, section);
      continue;
    }
    std::string_view k, v;
    if (inSection && SplitKey(line, k, v)) entries.emplace_back(k, v);
  }
  return entries;
}

bool WriteValue(const fs::path& file, std::string_view section, std::string_view key,
                std::string_view value) {
  std::string text;
  std::error_code ec;
  // A missing file starts as empty text, but an existing file that cannot be read fails rather
  // than being overwritten.
  if (fs::exists(file, ec) && !ReadWholeFile(file, text)) return false;
  // One CRLF anywhere makes every line end in CRLF when the file is written.
  bool crlf = text.find("\r\n") != std::string::npos;
  auto lines = SplitLines(text);
  std::string entry = std::string(key) + "=" + std::string(value);
  Location loc = Find(lines, section, key);
  if (loc.keyLine >= 0) {
    lines[std::size_t(loc.keyLine)] = entry;
  } else if (loc.sectionLine >= 0) {
    lines.insert(lines.begin() + loc.lastInSection + 1, entry);
  } else {
    // A blank line separates the new section from a non-blank last line.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(entry);
  }
  std::string out;
  for (const auto& line : lines) out += line + (crlf ? "\r\n" : "\n");
  // A file without a final newline differs here and is rewritten even when the key already holds
  // this value.
  if (out == text) return true;  // already so: no rewrite, no disk sync
  return WriteFileAtomic(file, out);
}

std::string FormatInt(int value, bool hex) {
  char buf[16];
  // The unsigned pattern is printed, so 10 gives "000A" and -1 gives "FFFFFFFF"; 16 bytes fit that
  // or "-2147483648".
  if (hex)
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(value));
  else
    std::snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

std::optional<int> ParseInt(std::string_view text, bool hex) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (hex) {
    std::uint32_t v = 0;
    // More than 8 digits are refused even when they are leading zeros; from_chars takes no "0x"
    // prefix, so "0x1F" fails.
    if (text.size() > 8) return std::nullopt;
    auto [p, ec] = std::from_chars(first, last, v, 16);
    if (ec != std::errc() || p != last) return std::nullopt;
    // The 32-bit pattern wraps into int: "FFFFFFFF" gives -1.
    return static_cast<int>(v);
  }
  // from_chars accepts no '+', so it is skipped here, and a lone "+" then fails.
  if (*first == '+') ++first;
  int v = 0;
  auto [p, ec] = std::from_chars(first, last, v, 10);
  if (ec != std::errc() || p != last || first == last) return std::nullopt;
  return v;
}

int ReadIntKey(const fs::path& file, std::string_view section, std::string_view key,
               int defaultValue, bool hex) {
  std::error_code ec;
  // A missing file is not created here, whereas a missing key in an existing file gets the default
  // written.
  if (!fs::exists(file, ec)) return defaultValue;
  std::optional<std::string> text = ReadValue(file, section, key);
  if (!text || text->empty()) {
    // The result of the write-back is ignored; the default is returned even when the file cannot
    // be written.
    WriteIntKey(file, section, key, defaultValue, hex);
    return defaultValue;
  }
  std::optional<int> value = ParseInt(*text, hex);
  if (!value) throw ConversionError(file, key, hex ? "0x" + *text : *text);
  return *value;
}

bool WriteIntKey(const fs::path& file, std::string_view section, std::string_view key, int value,
                 bool hex) {
  return WriteValue(file, section, key, FormatInt(value, hex));
}

std::string ReadTextKey(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view defaultValue) {
  std::optional<std::string> text = ReadValue(file, section, key);
  if (text && !text->empty()) return *text;
  // No check that the file exists, so a non-empty default creates the file; an empty default
  // leaves the key missing.
  if (!defaultValue.empty()) WriteValue(file, section, key, defaultValue);
  return std::string(defaultValue);
}

}  // namespace ini
