#pragma once
// A device class with the gaming mouse's interface, firmware file naming and boot-loader kind,
// for firmware updates of the emulated mouse.
#include <string>

#include "tests/support/echo_device.h"

namespace testing_support {

class UpdatableMouse : public EchoClassDevice {
 public:
  using EchoClassDevice::EchoClassDevice;
  int kind = 2;
  std::string FirmwareFileDescription() const override { return "VYK FW file"; }
  std::string FirmwareFileMask() const override {
    return R"(Zentak2in1-GamingMouse-ZT50KQR-??????-*.??-????-????)";
  }
  std::string FirmwareFilePattern() const override {
    return "Zentak2in1-GamingMouse-ZT50KQR-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";
  }
  int BootLoaderKind() const override { return kind; }
};

}  // namespace testing_support
