/*
 * Extends the emulated mouse with a boot loader. A run of string requests in the protocol's entry
 * order makes the device re-enumerate with the loader identity; from then on, output reports go to
 * MouseFlash and feature reports are refused. A Restart outcome from the flash, or Reinsert,
 * brings back the mouse identity, carrying the flash's version. The flash starts from the firmware
 * image built for the options' firmware version.
 */
#include "sim/mouse_bootloader/bootable_mouse.h"

#include <algorithm>
#include <memory>

#include "sim/mouse_bootloader/firmware_file.h"

namespace sim {

namespace {
using Protocol = device::firmware::HidBootLoader;
}  // namespace

BootableEmulatedMouse::BootableEmulatedMouse(SimHidBus& bus, EmulatedMouseOptions options,
                                             platform::Tick switchGapMs)
    : EmulatedMouse(bus, options), mouseIdentity_(Identity()), switchGapMs_(switchGapMs) {
  const device::firmware::FirmwareImage image = MouseFirmwareImage(options.firmwareVersion);
  std::copy_n(image.begin() + MouseFlash::kStart, MouseFlash::kSize, flash_.Bytes().begin());
}

std::vector<std::uint8_t> BootableEmulatedMouse::BootLoaderReportDescriptor() {
  return {
      0x06, 0x32, 0xFF,  // usage page 0xFF32
      0x09, 0x00,        // usage 0
      0xA1, 0x01,        // application collection
      0x15, 0x00,        //   logical minimum 0
      0x26, 0xFF, 0x00,  //   logical maximum 255
      0x75, 0x08,        //   8-bit fields
      0x95, 0x24,        //   36 bytes
      0x09, 0x01,        //   usage 1
      0x81, 0x02,        //   input: answers
      0x95, 0x24,        //   36 bytes
      0x09, 0x02,        //   usage 2
      0x91, 0x02,        //   output: requests
      0xC0,              // end collection
  };
}

EmulatedIdentity BootableEmulatedMouse::BootLoaderIdentity() {
  EmulatedIdentity identity;
  identity.attributes = {Protocol::kVendorId, Protocol::kProductId, 0x0100};
  identity.product = u"ZT50KQR Boot Loader";
  identity.reportDescriptor = BootLoaderReportDescriptor();
  return identity;
}

EmulatedIdentity BootableEmulatedMouse::RunningIdentity() const {
  EmulatedIdentity identity = mouseIdentity_;
  identity.attributes.version = flash_.Version();
  return identity;
}

bool BootableEmulatedMouse::OnStringRequest(int index, std::u16string& text) {
  if (bootMode_) return false;
  const auto& entry = Protocol::kEntryStringIndices;
  if (index == entry[entryProgress_]) {
    ++entryProgress_;
  } else {
    // A wrong index restarts the count, at 1 if it is itself the first entry index, so a repeated
    // start of the sequence is not lost.
    entryProgress_ = index == entry[0] ? 1 : 0;
  }
  // Until the sequence is complete, requests are answered as by the plain mouse.
  if (entryProgress_ < entry.size()) return EmulatedMouse::OnStringRequest(index, text);
  entryProgress_ = 0;
  if (flash_.Fault() == BootLoaderFault::IgnoreEntry) return false;
  // The firmware jumps into its boot loader without answering the last request.
  bootMode_ = true;
  ++entries_;
  Reenumerate(BootLoaderIdentity(), switchGapMs_);
  return false;
}

bool BootableEmulatedMouse::OnOutputReport(const std::uint8_t* data, std::size_t size) {
  if (!bootMode_) return EmulatedMouse::OnOutputReport(data, size);
  MouseFlash::Answer answer;
  switch (flash_.Handle(data, size, answer)) {
    case MouseFlash::Outcome::Failed:
      return false;
    case MouseFlash::Outcome::Answered:
      // Loader answers go out with report ID 0, matching the loader descriptor, which declares no
      // report IDs.
      SendInput(0, answer.data(), answer.size());
      return true;
    case MouseFlash::Outcome::Restart:
      bootMode_ = false;
      Reenumerate(RunningIdentity(), switchGapMs_);
      return true;
  }
  return true;
}

bool BootableEmulatedMouse::OnSetFeature(const std::uint8_t* data, std::size_t size) {
  return !bootMode_ && EmulatedMouse::OnSetFeature(data, size);
}

void BootableEmulatedMouse::Reinsert() {
  Unplug();
  // Boot mode and entry progress are cleared while unplugged, so the device comes back as the
  // running mouse.
  bootMode_ = false;
  entryProgress_ = 0;
  SetIdentity(RunningIdentity());
  Plug();
}

BootableEmulatedMouse& PlugBootableMouse(SimHidBus& bus, EmulatedMouseOptions options) {
  auto& mouse = bus.Adopt(std::make_unique<BootableEmulatedMouse>(bus, std::move(options)));
  mouse.Plug();
  return mouse;
}

}  // namespace sim
