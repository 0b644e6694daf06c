#pragma once
// Our reading of a HID report descriptor (HID 1.11, section 6.2.2) into what the program asks of
// an interface: the usage of its first top-level collection, the byte length of the longest
// report of each type plus one byte for the report ID (0 for a type without reports), and the
// report IDs that carry value capabilities.
//
// A hidraw node is a whole USB interface, which may hold several top-level collections; every
// report of every collection reaches the node, so the lengths and report IDs cover them all,
// while the usage is that of the first collection.
//
// Value capabilities are the data fields that hold numbers: variable fields more than one bit
// wide. One-bit variable fields and array fields are buttons; constant fields are padding. Both
// count towards the report length but not towards the value capabilities.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/hid_controller.h"

namespace platform::hid {

struct ReportDescriptorInfo {
  // False for a descriptor that cannot be read; `error` then tells why and the rest is empty.
  bool parsable = false;
  std::string error;
  HidCaps caps;
  // True when the descriptor declares report IDs: every report then starts with its ID byte.
  bool usesReportIds = false;
  // Report IDs of the value capabilities by HidReportType, in order of first appearance,
  // each once; 0 when the descriptor declares no report IDs.
  std::array<std::vector<std::uint8_t>, 3> valueCapReportIds;

  const std::vector<std::uint8_t>& ValueCapReportIds(HidReportType type) const {
    return valueCapReportIds[static_cast<std::size_t>(type)];
  }
};

ReportDescriptorInfo ParseReportDescriptor(const std::uint8_t* data, std::size_t size);
inline ReportDescriptorInfo ParseReportDescriptor(const std::vector<std::uint8_t>& bytes) {
  return ParseReportDescriptor(bytes.data(), bytes.size());
}

}  // namespace platform::hid
