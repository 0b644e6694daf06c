#pragma once
// The reference driver's settings, "audio_driver.ini" in the data folder (section "Setting"),
// first copied from its factory "audio_driver-set.ini":
//   VID, PID          the headset the driver serves (hexadecimal)
//   Sink, Source      sound-server names of its endpoints; empty: found by VID and PID
//   LightCtrlId       identification value of the emulated light controller (hexadecimal)
//   LightCtrlVersion  its firmware version (hexadecimal)
#include <cstdint>
#include <string>

#include "driver_link/link_protocol.h"

namespace audio_driver {

using driver_link::kDriverConfigFile;

struct DriverSettings {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string sinkName;
  std::string sourceName;
  std::uint16_t lightId = 0;
  std::uint16_t lightVersion = 0;
};

// Throws ini::ConversionError for a value that is no number.
DriverSettings ReadDriverSettings();

}  // namespace audio_driver
