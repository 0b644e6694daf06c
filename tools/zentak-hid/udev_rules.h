#pragma once
// The udev rules that give the logged-in user (the "uaccess" tag) access to the hidraw nodes of
// the configured devices, and to their USB device nodes for string-descriptor requests.
#include <string>
#include <vector>

#include "tools/zentak-hid/configured_devices.h"

namespace hidtool {

// The file installed as /etc/udev/rules.d/70-zentak.rules (before 73-seat-late.rules, which turns
// the tag into access rights).
std::string UdevRules(const std::vector<ConfiguredDevice>& devices);

}  // namespace hidtool
