#pragma once
// Small helpers for ASCII text the program compares or puts into addresses: file names, ini
// keys, URL paths.
#include <optional>
#include <string>
#include <string_view>

namespace ascii {

// Equal when only the case of ASCII letters differs.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Percent-encodes every byte but letters, digits, "-._~" (and "/" with keepSlash).
std::string PercentEncode(std::string_view text, bool keepSlash = false);
// Decodes "%XX" escapes; nothing for an escape that is not two hexadecimal digits.
std::optional<std::string> PercentDecode(std::string_view text);

}  // namespace ascii
