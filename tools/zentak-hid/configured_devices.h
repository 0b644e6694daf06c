#pragma once
// The devices the program is configured for: "VID" and "PID" (hexadecimal, section "Setting") of
// each class configuration file in the data folder, or of its factory copy in the resource folder
// while the data file does not exist yet. Read only: nothing is written back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hid/hid_controller.h"

namespace hidtool {

struct ConfiguredDevice {
  std::string source;  // the file the IDs come from
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

// The class configuration files, in the order the program creates its device objects.
inline constexpr std::string_view kClassConfigFiles[] = {"vyk_mouse_config.ini",
                                                        "headset_config.ini"};

// Classes whose file holds no usable IDs (missing, negative or above FFFF) are left out.
std::vector<ConfiguredDevice> ReadConfiguredDevices();
// "VVVV:PPPP" in hexadecimal, as given on the command line.
std::optional<ConfiguredDevice> ParseUsbId(std::string_view text);
// The first plugged-in interface of a configured device, or none.
platform::HidDevice* FindConfigured(platform::HidController& controller,
                                    const std::vector<ConfiguredDevice>& devices);

}  // namespace hidtool
