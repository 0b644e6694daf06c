#pragma once
// Ini files with the program's key rules: section and key names compared without case, values
// trimmed, every other line of a file kept as it stands when a key is written.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ini {

// A configuration value that is not a number. The message names file, key and text; start-up
// shows it and ends.
class ConversionError : public std::runtime_error {
 public:
  ConversionError(const std::filesystem::path& file, std::string_view key, std::string_view text);
};

// The raw value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> ReadValue(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key);
// The key/value pairs of the first section of that name in an ini text, in the order they
// stand; values read as ReadValue reads them. Empty when the section is missing.
std::vector<std::pair<std::string, std::string>> ParseSection(const std::string& text,
                                                              std::string_view section);
// Sets a key, creating file, section or key as needed. False when the file cannot be written.
bool WriteValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                std::string_view value);

// Missing file: the default. Non-empty text: "0x" + text with hex (32 bits, so FFFFFFFF is -1),
// decimal otherwise; anything else throws ConversionError. Empty or missing key: the default is
// written back ("%04X" with hex, decimal otherwise) and returned.
int ReadIntKey(const std::filesystem::path& file, std::string_view section, std::string_view key,
               int defaultValue, bool hex);
bool WriteIntKey(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 int value, bool hex);
// Non-empty value: returned. Otherwise the default, written back when it is not empty.
std::string ReadTextKey(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view defaultValue);

// The text a value is written as: "%04X" of the 32-bit pattern with hex, decimal otherwise.
std::string FormatInt(int value, bool hex);
// Parses as ReadIntKey does; nothing when the text is no number.
std::optional<int> ParseInt(std::string_view text, bool hex);

}  // namespace ini
