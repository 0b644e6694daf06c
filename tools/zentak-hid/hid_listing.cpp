/*
 * Turns each HID interface a controller reports into a block of text lines. A block holds the path
 * and printable product name, then the IDs, usage, report lengths and report IDs in the four-digit
 * hexadecimal form the class configuration files take. Remarks follow for an unparsable
 * descriptor, an unplugged device or missing access. PrintListing writes these blocks, then each
 * controller problem that no interface has already shown.
 */
#include "tools/zentak-hid/hid_listing.h"

#include <cstdio>

#include "common/utf16.h"
#include "platform/hid/hid_controller_base.h"
#include "tools/zentak-hid/printable_text.h"

namespace hidtool {
namespace {

// Pads to four upper-case digits, so 10 gives "000A". Wider values keep all their digits, and 16
// bytes hold any 32-bit value.
std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Gives "?" when the device cannot tell its report IDs of that type, and "-" when the type uses
// none. Otherwise it gives a comma list such as "0001,0002".
std::string IdList(platform::HidDevice& device, platform::HidReportType type) {
  std::vector<std::uint8_t> ids;
  if (!device.ValueCapReportIds(type, ids)) return "?";
  if (ids.empty()) return "-";
  std::string text;
  for (std::uint8_t id : ids) text += (text.empty() ? "" : ",") + Hex(id);
  return text;
}

}  // namespace

std::string DescribeInterface(platform::HidDevice& device) {
  using platform::HidReportType;
  const auto ids = device.Attributes();
  const auto caps = device.Caps();
  std::string text =
      device.Path() + " \"" + PrintableText(utf16::ToUtf8(device.ProductName())) + "\"\n";
  text += "  VID=" + Hex(ids.vendorId) + " PID=" + Hex(ids.productId) +
          " Version=" + Hex(ids.version) + "\n";
  text += "  UsagePage=" + Hex(caps.usagePage) + " Usage=" + Hex(caps.usage) + "\n";
  // Each length is printed twice: in hexadecimal like the other numbers, and in decimal for
  // reading as a byte count.
  text += "  ReportLength Input=" + Hex(caps.inputReportLength) +
          " Output=" + Hex(caps.outputReportLength) + " Feature=" + Hex(caps.featureReportLength) +
          " (" + std::to_string(caps.inputReportLength) + ", " +
          std::to_string(caps.outputReportLength) + ", " +
          std::to_string(caps.featureReportLength) + " bytes with the report ID)\n";
  text += "  ReportIDs Input=" + IdList(device, HidReportType::Input) +
          " Output=" + IdList(device, HidReportType::Output) +
          " Feature=" + IdList(device, HidReportType::Feature) + "\n";
  // Only interfaces of the parsing backend carry a descriptor. For any other device the cast
  // yields null and no descriptor line is written.
  if (auto* parsed = dynamic_cast<platform::hid::HidInterface*>(&device);
      parsed && !parsed->Descriptor().parsable)
    text += "  report descriptor " + parsed->Descriptor().error + "\n";
  if (!device.IsPluggedIn()) text += "  unplugged\n";
  if (const std::string problem = device.AccessProblem(); !problem.empty())
    text += "  no access: " + problem + "\n";
  return text;
}

void PrintListing(platform::HidController& controller, const std::string& where,
                  std::ostream& out) {
  const auto devices = controller.Devices();
  if (devices.empty()) {
    out << "No HID interfaces: " << where << " has no hidraw devices.\n";
  } else {
    for (platform::HidDevice* device : devices) out << DescribeInterface(*device) << "\n";
    out << "To use a device, put its VID and PID into section [Setting] of its class "
           "configuration file (vyk_mouse_config.ini, headset_config.ini).\n";
  }
  // The problems of single interfaces are told with them above; the rest here.
  for (const std::string& problem : controller.Problems()) {
    bool told = false;
    // Each controller problem is checked against every interface. One that equals an interface's
    // access problem was already printed under that interface, so it is not repeated.
    for (platform::HidDevice* device : devices) told |= device->AccessProblem() == problem;
    if (!told) out << "Problem: " << problem << "\n";
  }
}

}  // namespace hidtool
