#pragma once
// "VersionList.txt": a section per file, opened by a line that begins with "[" and holds
// "[<file name>]"; inside it a block per language, opened by a line holding "<CODE>"; the note is
// the lines after that up to the next line that begins with "[" or "<".
#include <string>
#include <string_view>
#include <vector>

namespace update {

// Splits the downloaded notes into lines (UTF-8; a leading byte-order mark is dropped).
std::vector<std::string> ReleaseNoteLines(std::string_view text);

// The note of `fileName` in the language `code`, or in "EN" when that language has none. Text
// lines are joined with line breaks; an empty line adds a line break only when text follows.
std::u16string ReleaseNote(const std::vector<std::string>& lines, std::string_view fileName,
                           std::string_view code);

}  // namespace update
