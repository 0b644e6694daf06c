#pragma once
// Reading a firmware file name with a device class's scan pattern, as scanf would read it, but by
// our own matcher: the name is data and never becomes a format. The conversions the patterns use
// are supported: literal characters, white space (any run of blanks), "%%", "%[...]" and
// "%[^...]" scan sets, "%x" and "%d" with an optional width, each optionally suppressed with "*".
// An unknown conversion ends the scan as a mismatch would.
#include <cstddef>
#include <string_view>
#include <vector>

namespace device::firmware {

struct FileNameScan {
  // The numbers assigned, in pattern order; as scanf, the scan stops at the first mismatch and
  // keeps what it assigned before.
  std::vector<unsigned long> values;
  // The whole pattern matched up to its end.
  bool complete = false;
  // How many characters of the name the scan read (what follows a complete match is unread).
  std::size_t consumed = 0;
  std::size_t Assigned() const { return values.size(); }
};

FileNameScan ScanFileName(std::string_view pattern, std::string_view name);

// A firmware file name read with the class pattern: its last two conversions are the firmware
// version and the image checksum.
struct FirmwareFileName {
  int assigned = 0;  // how many of the two were read
  unsigned version = 0;
  unsigned checksum = 0;
};
FirmwareFileName ReadFirmwareFileName(std::string_view pattern, std::string_view fileName);

}  // namespace device::firmware
