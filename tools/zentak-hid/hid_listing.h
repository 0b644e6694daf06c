#pragma once
// The listing of "zentak-hid list": every HID interface with what a class configuration file
// needs to match it, numbers in the "%04X" form those files take.
#include <ostream>
#include <string>

#include "platform/hid/hid_controller.h"

namespace hidtool {

// One interface, several lines.
std::string DescribeInterface(platform::HidDevice& device);
// Every interface, then the controller's problems; says so plainly when there is none.
// `where` names the bus in that sentence ("this machine", "the emulated bus").
void PrintListing(platform::HidController& controller, const std::string& where,
                  std::ostream& out);

}  // namespace hidtool
