#pragma once
// Indexed string-descriptor requests to a USB device through libusb, as the HID class driver
// makes them: one GET_DESCRIPTOR request for the index in US English (0x0409), nothing else, so
// that a device counting such requests (to enter its boot loader, say) sees exactly one per call.
#include <string>

struct libusb_context;

namespace platform::hid {

class UsbStringReader {
 public:
  UsbStringReader() = default;
  ~UsbStringReader();
  UsbStringReader(const UsbStringReader&) = delete;
  UsbStringReader& operator=(const UsbStringReader&) = delete;

  // Reads string `index` of the device at `bus`/`address`. False when the device cannot be
  // opened or does not answer; `error` then tells why.
  bool Read(int bus, int address, int index, std::u16string& text, std::string& error);

 private:
  libusb_context* context_ = nullptr;  // made on the first request
};

}  // namespace platform::hid
