/*
 * Converts between UTF-8 and UTF-16 by hand, and reads and writes UTF-16LE text in fixed byte
 * fields. Malformed input never fails the conversion: each bad sequence becomes U+FFFD and
 * decoding goes on with the next byte or unit. The field functions store units low byte first,
 * with a terminating zero.
 */
#include "common/utf16.h"

#include <algorithm>
#include <cstring>

namespace utf16 {

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // These defaults make a stray continuation byte, or a lead byte of 0xF8 to 0xFF, one
    // replacement character that consumes one byte.
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      // A sequence cut off by the end of the input replaces only its lead byte. The bytes that
      // follow are decoded on their own.
      if (i + len > s.size()) {
        len = 1;
      } else {
        // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        cp = c & (0x7F >> len);
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
          unsigned char cc = static_cast<unsigned char>(s[i + k]);
          if ((cc & 0xC0) != 0x80) ok = false;
          cp = (cp << 6) | (cc & 0x3F);
        }
        // A bad continuation byte, a value above U+10FFFF or an encoded surrogate consumes only
        // the lead byte.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
          cp = 0xFFFD;
          len = 1;
        }
      }
    }
    // Example: U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the
    // low unit is 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += len;
  }
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A pair joins only when a high surrogate is directly followed by a low one. A lone surrogate
    // of either kind is written as U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string ReadField(const std::uint8_t* field, std::size_t chars) {
  std::u16string out;
  for (std::size_t i = 0; i < chars; ++i) {
    // Units are little-endian, low byte first. Reading stops at the first zero or after `chars`
    // units.
    char16_t u = char16_t(field[2 * i] | (field[2 * i + 1] << 8));
    if (u == 0) break;
    out.push_back(u);
  }
  return out;
}

std::size_t WriteField(std::uint8_t* field, std::size_t chars, std::u16string_view text) {
  if (chars == 0) return 0;
  // The field must hold chars * 2 bytes. It is cleared first, so the unit after the text and any
  // leftover old text become zero.
  std::memset(field, 0, chars * 2);
  std::size_t n = std::min(text.size(), chars - 1);
  // Never split a surrogate pair at the cut.
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  for (std::size_t i = 0; i < n; ++i) {
    field[2 * i] = std::uint8_t(text[i]);
    field[2 * i + 1] = std::uint8_t(text[i] >> 8);
  }
  return n;
}

}  // namespace utf16
