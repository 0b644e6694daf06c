#pragma once
// The emulated gaming mouse with its boot loader. Three string-descriptor requests with the
// boot loader's indices make it leave the bus and come back as the boot-loader interface (its
// own vendor and product ID, usage page 0xFF32, usage 0, 37-byte reports without report IDs),
// whose flash registers, memory reads and restart MouseFlash implements. After the restart it
// comes back as the mouse, reporting the version of the firmware now in its flash. The mouse's
// settings memory is not part of the code flash and survives the update.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"
#include "sim/mouse_bootloader/mouse_flash.h"

namespace sim {

class BootableEmulatedMouse : public EmulatedMouse {
 public:
  // The flash starts with the firmware of `options.firmwareVersion`. `switchGapMs` is how long
  // the device is off the bus while it switches between firmware and boot loader.
  explicit BootableEmulatedMouse(SimHidBus& bus, EmulatedMouseOptions options = {},
                                 platform::Tick switchGapMs = 300);

  static std::vector<std::uint8_t> BootLoaderReportDescriptor();
  static EmulatedIdentity BootLoaderIdentity();

  MouseFlash& Flash() { return flash_; }
  const MouseFlash& Flash() const { return flash_; }
  bool InBootLoader() const { return bootMode_; }
  // How often the mouse switched into its boot loader.
  int BootLoaderEntries() const { return entries_; }

  // The fault strikes the flash chunk at `address` (WriteError, WrongReadBack); None clears it.
  void SetFault(BootLoaderFault fault, std::uint32_t address = 0xE000) {
    flash_.SetFault(fault, address);
  }
  // A person pulls the device out and plugs it in again: it starts the firmware in its flash.
  void Reinsert();

 protected:
  bool OnOutputReport(const std::uint8_t* data, std::size_t size) override;
  bool OnSetFeature(const std::uint8_t* data, std::size_t size) override;
  bool OnStringRequest(int index, std::u16string& text) override;

 private:
  EmulatedIdentity RunningIdentity() const;

  EmulatedIdentity mouseIdentity_;
  platform::Tick switchGapMs_;
  MouseFlash flash_;
  bool bootMode_ = false;
  std::size_t entryProgress_ = 0;
  int entries_ = 0;
};

// The emulated mouse with its boot loader, kept by the bus and plugged in.
BootableEmulatedMouse& PlugBootableMouse(SimHidBus& bus, EmulatedMouseOptions options = {});

}  // namespace sim
