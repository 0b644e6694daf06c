/*
 * Reads one string descriptor from the USB device at a given bus and address, using libusb loaded
 * at run time. The context is made on the first Read and kept for the reader's whole life. The
 * device list is freed and the device handle closed within each call. The UTF-16LE units of the
 * answer go into text without conversion. Every failure, from a device not on USB to a wrong
 * answer, returns false with a reason.
 */
#include "platform/hid/usb_string_reader.h"

#include <libusb.h>

#include <algorithm>
#include <cstdint>

#include "common/shared_library.h"

namespace platform::hid {
namespace {

constexpr std::uint16_t kLanguageUsEnglish = 0x0409;
constexpr unsigned kTimeoutMs = 1000;

// libusb is loaded with the first string request, which only a boot loader's entry makes.
#define ZENTAK_USB_FUNCTIONS(F)                                                                 \
  F(libusb_init) F(libusb_exit) F(libusb_get_device_list) F(libusb_free_device_list)            \
  F(libusb_get_bus_number) F(libusb_get_device_address) F(libusb_open) F(libusb_close)          \
  F(libusb_control_transfer) F(libusb_strerror)

ZENTAK_LIBRARY_TABLE(UsbLibrary, ZENTAK_USB_FUNCTIONS)
// Null when libusb or one of its functions is missing.
ZENTAK_LIBRARY_LOADER(UsbLibrary, Usb, "libusb-1.0.so.0", ZENTAK_USB_FUNCTIONS)

}  // namespace

// A context exists only after libusb loaded.
UsbStringReader::~UsbStringReader() {
  // context_ is set only after Usb() returned a library, so the call has a target.
  if (context_) Usb()->libusb_exit(context_);
}

bool UsbStringReader::Read(int bus, int address, int index, std::u16string& text,
                           std::string& error) {
  // A negative bus or address means the interface has no known USB location.
  if (bus < 0 || address < 0) {
    error = "the interface is not on USB";
    return false;
  }
  if (index < 0 || index > 0xFF) {
    error = "string index outside 0..255";
    return false;
  }
  const UsbLibrary* usb = Usb();
  if (!usb) {
    error = "libusb cannot be loaded";
    return false;
  }
  // The context is reset after a failed init, so the next call tries again.
  if (!context_ && usb->libusb_init(&context_) != 0) {
    context_ = nullptr;
    error = "libusb cannot start";
    return false;
  }
  libusb_device** list = nullptr;
  // A negative count skips the loop, which leaves rc at LIBUSB_ERROR_NO_DEVICE.
  const ssize_t count = usb->libusb_get_device_list(context_, &list);
  libusb_device_handle* handle = nullptr;
  int rc = LIBUSB_ERROR_NO_DEVICE;
  for (ssize_t i = 0; i < count; ++i) {
    if (usb->libusb_get_bus_number(list[i]) == bus &&
        usb->libusb_get_device_address(list[i]) == address) {
      rc = usb->libusb_open(list[i], &handle);
      break;
    }
  }
  // Each device is unreferenced; an opened handle holds its own reference.
  if (count >= 0) usb->libusb_free_device_list(list, 1);
  if (rc != 0) {
    error = std::string("cannot open the USB device: ") + usb->libusb_strerror(rc);
    return false;
  }
  // A string descriptor: length, type 3, then UTF-16LE text.
  unsigned char buffer[255];
  // wValue holds the descriptor type in its high byte and the index in its low byte: index 2 gives
  // 0x0302. wIndex carries the language.
  const int length = usb->libusb_control_transfer(
      handle, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
      std::uint16_t((LIBUSB_DT_STRING << 8) | index), kLanguageUsEnglish, buffer, sizeof buffer,
      kTimeoutMs);
  // Closed right after the single request, so each call opens the device once.
  usb->libusb_close(handle);
  if (length < 2 || buffer[1] != LIBUSB_DT_STRING) {
    error = length < 0 ? std::string("no answer: ") + usb->libusb_strerror(length)
                       : "the answer is no string descriptor";
    return false;
  }
  // Takes the smaller of the received and declared lengths, rounded down to even: 10 received with
  // buffer[0] = 9 gives 8, which is three characters from bytes 2 to 7.
  const int end = std::min<int>(length, buffer[0]) & ~1;
  text.clear();
  for (int i = 2; i + 1 < end; i += 2)
    text.push_back(char16_t(buffer[i] | (buffer[i + 1] << 8)));
  return true;
}

}  // namespace platform::hid
