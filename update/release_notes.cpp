/*
 * Finds a file's release note in the lines of the notes by scanning for its section, then for its
 * language block inside that section, and falls back to English when the asked language has none.
 */
#include "update/release_notes.h"

#include <optional>

#include "common/utf16.h"
#include "device/firmware/intel_hex.h"

namespace update {
namespace {

bool StartsWith(const std::string& line, char c) { return !line.empty() && line.front() == c; }

std::optional<std::u16string> NoteIn(const std::vector<std::string>& lines,
                                     std::string_view fileName, std::string_view code) {
  const std::string section = "[" + std::string(fileName) + "]";
  const std::string block = "<" + std::string(code) + ">";
  std::size_t i = 0;
  for (; i < lines.size(); ++i)
    if (StartsWith(lines[i], '[') && lines[i].find(section) != std::string::npos) break;
  if (i == lines.size()) return std::nullopt;
  // The language block must lie inside the same section; reaching a line that begins with '['
  // first means there is no note.
  for (++i; i < lines.size() && !StartsWith(lines[i], '['); ++i)
    if (lines[i].find(block) != std::string::npos) break;
  if (i == lines.size() || StartsWith(lines[i], '[')) return std::nullopt;

  std::string note;
  int emptyLines = 0;
  // Empty lines are counted and emitted only before the next text line, so trailing ones vanish;
  // for example "a", "", "", "b" gives "a\n\n\nb".
  for (++i; i < lines.size() && !StartsWith(lines[i], '[') && !StartsWith(lines[i], '<'); ++i) {
    if (lines[i].empty()) {
      ++emptyLines;
      continue;
    }
    if (!note.empty()) note += '\n';
    note.append(std::size_t(emptyLines), '\n');
    emptyLines = 0;
    note += lines[i];
  }
  return utf16::FromUtf8(note);
}

}  // namespace

std::vector<std::string> ReleaseNoteLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return device::firmware::SplitFirmwareLines(text);
}

std::u16string ReleaseNote(const std::vector<std::string>& lines, std::string_view fileName,
                           std::string_view code) {
  if (auto note = NoteIn(lines, fileName, code)) return *note;
  // A block that exists but holds no text returns an empty note and skips the English fallback.
  if (code != "EN")
    if (auto note = NoteIn(lines, fileName, "EN")) return *note;
  return {};
}

}  // namespace update
