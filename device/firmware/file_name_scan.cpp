#include "device/firmware/file_name_scan.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace device::firmware {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// A scan set "[...]" or "[^...]" starting after the "[": the characters it names, whether it is
// negated, and where the pattern continues; false when the set is not closed.
struct ScanSet {
  bool negated = false;
  bool member[256] = {};
  bool Accepts(char c) const { return member[static_cast<unsigned char>(c)] != negated; }
};

bool ParseScanSet(std::string_view pattern, std::size_t& p, ScanSet& set) {
  if (p < pattern.size() && pattern[p] == '^') {
    set.negated = true;
    ++p;
  }
  // A "]" right at the start belongs to the set.
  bool first = true;
  while (p < pattern.size()) {
    const char c = pattern[p];
    if (c == ']' && !first) {
      ++p;
      return true;
    }
    // "a-z" ranges, as the common C libraries read them.
    if (p + 2 < pattern.size() && pattern[p + 1] == '-' && pattern[p + 2] != ']') {
      const auto lo = static_cast<unsigned char>(c);
      const auto hi = static_cast<unsigned char>(pattern[p + 2]);
      for (unsigned v = lo; v <= hi; ++v) set.member[v] = true;
      p += 3;
    } else {
      set.member[static_cast<unsigned char>(c)] = true;
      ++p;
    }
    first = false;
  }
  return false;
}

// Reads an unsigned number of `base` of at most `width` characters (0: no limit). Leading blanks
// are skipped as scanf does for numbers; at least one digit must follow.
bool ReadNumber(std::string_view name, std::size_t& n, int base, std::size_t width,
                unsigned long& value) {
  while (n < name.size() && IsSpace(name[n])) ++n;
  const std::size_t limit = width == 0 ? name.size() : std::min(name.size(), n + width);
  unsigned long v = 0;
  std::size_t digits = 0;
  while (n < limit) {
    const int d = DigitValue(name[n], base);
    if (d < 0) break;
    // A value that does not fit saturates instead of wrapping.
    if (v > (std::numeric_limits<unsigned long>::max() - unsigned(d)) / unsigned(base))
      v = std::numeric_limits<unsigned long>::max();
    else
      v = v * unsigned(base) + unsigned(d);
    ++n;
    ++digits;
  }
  if (digits == 0) return false;
  value = v;
  return true;
}

}  // namespace

FileNameScan ScanFileName(std::string_view pattern, std::string_view name) {
  FileNameScan scan;
  std::size_t p = 0;
  std::size_t n = 0;
  while (p < pattern.size()) {
    const char c = pattern[p];
    if (IsSpace(c)) {
      while (p < pattern.size() && IsSpace(pattern[p])) ++p;
      while (n < name.size() && IsSpace(name[n])) ++n;
      continue;
    }
    if (c != '%' || (p + 1 < pattern.size() && pattern[p + 1] == '%')) {
      if (c == '%') ++p;  // "%%" stands for one "%"
      if (n >= name.size() || name[n] != pattern[p]) return scan;
      ++p;
      ++n;
      continue;
    }
    // A conversion: "%", optional "*", optional width, then its letter.
    ++p;
    bool suppress = false;
    if (p < pattern.size() && pattern[p] == '*') {
      suppress = true;
      ++p;
    }
    std::size_t width = 0;
    while (p < pattern.size() && pattern[p] >= '0' && pattern[p] <= '9') {
      width = std::min<std::size_t>(width * 10 + std::size_t(pattern[p] - '0'), 1u << 20);
      ++p;
    }
    if (p >= pattern.size()) return scan;
    const char conversion = pattern[p++];
    if (conversion == '[') {
      ScanSet set;
      if (!ParseScanSet(pattern, p, set)) return scan;
      const std::size_t start = n;
      const std::size_t limit = width == 0 ? name.size() : std::min(name.size(), n + width);
      while (n < limit && set.Accepts(name[n])) ++n;
      if (n == start) return scan;  // a scan set must match at least one character
      // Texts are never asked for: every pattern suppresses them.
      continue;
    }
    if (conversion == 'x' || conversion == 'X' || conversion == 'd' || conversion == 'u') {
      unsigned long value = 0;
      if (!ReadNumber(name, n, conversion == 'x' || conversion == 'X' ? 16 : 10, width, value))
        return scan;
      if (!suppress) scan.values.push_back(value);
      continue;
    }
    return scan;  // a conversion no firmware pattern uses
  }
  scan.complete = true;
  scan.consumed = n;
  return scan;
}

FirmwareFileName ReadFirmwareFileName(std::string_view pattern, std::string_view fileName) {
  FirmwareFileName result;
  const FileNameScan scan = ScanFileName(pattern, fileName);
  result.assigned = int(std::min<std::size_t>(scan.Assigned(), 2));
  if (scan.Assigned() >= 1) result.version = unsigned(scan.values[0]);
  if (scan.Assigned() >= 2) result.checksum = unsigned(scan.values[1]);
  return result;
}

}  // namespace device::firmware
