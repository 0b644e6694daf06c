// Feeds arbitrary bytes to the report-descriptor parser: it must never crash, and a descriptor it
// rejects must say so and leave the capabilities empty.
#include <cstdlib>

#include "platform/hid/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto info = platform::hid::ParseReportDescriptor(data, size);
  if (!info.parsable && (info.error.empty() || info.caps.inputReportLength != 0)) std::abort();
  return 0;
}
