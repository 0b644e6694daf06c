#pragma once
// UTF-16LE text in fixed, zero-filled record fields that always keep a terminating zero, and the
// UTF-8 <-> UTF-16 conversions the rest of the program uses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf16 {

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// Reads a field of `chars` UTF-16 units: the text up to the first zero unit (or the whole field).
std::u16string ReadField(const std::uint8_t* field, std::size_t chars);

// Writes at most chars - 1 units of `text` and zero-fills the rest, so the field always ends in a
// zero unit. Returns the number of units stored.
std::size_t WriteField(std::uint8_t* field, std::size_t chars, std::u16string_view text);

}  // namespace utf16
