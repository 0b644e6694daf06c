#include "tools/zentak-hid/udev_rules.h"

#include <cstdio>

#include "tools/zentak-hid/printable_text.h"

namespace hidtool {

std::string UdevRules(const std::vector<ConfiguredDevice>& devices) {
  std::string rules =
      "# Zentak Gaming AP integration: access for the logged-in user to the configured devices.\n"
      "# Written by \"zentak-hid udev-rules\"; install with scripts/install-udev-rules.sh.\n";
  for (const auto& device : devices) {
    // udev compares the sysfs attributes as text, and sysfs writes them in lower case.
    char ids[96];
    std::snprintf(ids, sizeof ids, "ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\"",
                  device.vendorId, device.productId);
    // A line break in the file name would end the comment and start a rule.
    rules += "\n# " + PrintableText(device.source) + "\n";
    rules += "SUBSYSTEM==\"hidraw\", " + std::string(ids) + ", TAG+=\"uaccess\"\n";
    std::snprintf(ids, sizeof ids, "ATTR{idVendor}==\"%04x\", ATTR{idProduct}==\"%04x\"",
                  device.vendorId, device.productId);
    rules += "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", " + std::string(ids) +
             ", TAG+=\"uaccess\"\n";
  }
  return rules;
}

}  // namespace hidtool
