#pragma once
// One language table: 325 texts, addressed by entry index. A table file is a JSON array of
// exactly that many strings, index = entry, so that a translator edits it with any text editor.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/language_entries.h"

namespace language {

inline constexpr int kEntryCount = 325;

using Entries = std::vector<std::u16string>;

// The printf conversions of a text in order, each as its length modifier and conversion letter
// ("d", "ls", "lu"); "%%" is no conversion. A '%' that starts no valid conversion gives "?", so
// that it never matches a real one.
std::vector<std::string> PrintfConversions(std::u16string_view text);

// Parses the bytes of a table file. Nothing, with the reason in `error`, unless they are a JSON
// array of exactly kEntryCount strings.
std::optional<Entries> ParseTable(std::string_view json, std::string& error);

// The indices whose entry has other printf conversions than the same English entry.
std::vector<int> EntriesWithOtherConversions(const Entries& table, const Entries& english);

// Reads a table file and checks it against English: nothing when the file cannot be read or
// parsed; an entry whose conversions differ is replaced by the English entry. Each problem is
// described in `problems`.
std::optional<Entries> LoadTableFile(const std::filesystem::path& file, const Entries& english,
                                     std::vector<std::string>& problems);

// The English table built into the program, so that texts never go missing.
const Entries& BuiltinEnglish();

}  // namespace language
