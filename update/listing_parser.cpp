/*
 * Reads the update server's folder page: once the first line contains the host, every "<A HREF="
 * link on any line yields the text between its '>' and the next '<' as a name, and the last word
 * before the link as that file's size.
 */
#include "update/listing_parser.h"

#include <limits>

#include "device/firmware/intel_hex.h"

namespace update {
namespace {

constexpr std::string_view kLink = "<A HREF=";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The last blank-separated word of `text` as a size, 0 when it is not all digits.
std::uint64_t SizeBefore(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && !IsBlank(text[begin - 1])) --begin;
  // No word before the link gives size 0, which leaves the entry out.
  if (begin == end) return 0;
  std::uint64_t size = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    const std::uint64_t digit = std::uint64_t(c - '0');
    // The size saturates instead of wrapping, so a huge listed size stays above every limit.
    if (size > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
      size = std::numeric_limits<std::uint64_t>::max();  // far beyond every limit anyway
    else
      size = size * 10 + digit;
  }
  return size;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
  return true;
}

Listing ParseListing(std::string_view page, std::string_view host) {
  Listing listing;
  const std::vector<std::string> lines = device::firmware::SplitFirmwareLines(page);
  if (lines.empty() || host.empty() || lines.front().find(host) == std::string::npos)
    return listing;
  listing.hostFound = true;
  for (const std::string& line : lines) {
    const std::string_view text = line;
    std::size_t at = text.find(kLink);
    // A line may hold several links; the search resumes after each name, and a folder's "<dir>" is
    // no number, so folders drop out.
    while (at != std::string_view::npos) {
      const std::uint64_t size = SizeBefore(text.substr(0, at));
      const std::size_t open = text.find('>', at + kLink.size());
      if (open == std::string_view::npos) break;
      const std::size_t close = text.find('<', open + 1);
      if (close == std::string_view::npos) break;
      const std::string_view name = text.substr(open + 1, close - open - 1);
      if (size > 0 && IsPlainFileName(name)) listing.files.push_back({std::string(name), size});
      at = text.find(kLink, close);
    }
  }
  return listing;
}

}  // namespace update
