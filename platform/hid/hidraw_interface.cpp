/*
 * Backs one hidraw node. While it is claimed, StartReading takes an already opened file descriptor
 * and a QSocketNotifier runs the given callback whenever the node is readable. StopReading
 * disables the notifier and closes the descriptor. Output and feature reports go through the
 * descriptor. String requests go to the shared UsbStringReader by USB bus and address, but only
 * while the node is open. AccessProblemText builds the sentence shown for a node that cannot be
 * opened.
 */
#include "platform/hid/hidraw_interface.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/utf16.h"
#include "platform/hid/usb_string_reader.h"

namespace platform::hid {
namespace {

// HIDIOCSFEATURE carries the length in the 14-bit size field of the request code.
constexpr std::size_t kMaxFeatureLength = (1u << _IOC_SIZEBITS) - 1;

}  // namespace

std::string AccessProblemText(const HidrawNode& node, int error) {
  char ids[32];
  // The IDs are printed as four uppercase hex digits each, so vendor 0x46D and product 0xC52B give
  // "046D:C52B".
  std::snprintf(ids, sizeof ids, "%04X:%04X", node.attributes.vendorId, node.attributes.productId);
  std::string text = "cannot open " + node.devnode + " (" + ids;
  if (!node.product.empty()) text += " \"" + utf16::ToUtf8(node.product) + "\"";
  text += "): " + std::string(std::strerror(error));
  // Only permission errors get the udev hint; any other errno ends the text with its strerror
  // message.
  if (error == EACCES || error == EPERM)
    text +=
        "; give the logged-in user access by installing the program's udev rules "
        "(scripts/install-udev-rules.sh), then plug the device in again";
  return text;
}

HidrawInterface::HidrawInterface(HidrawNode node, const std::vector<std::uint8_t>& descriptor,
                                 UsbStringReader& strings)
    : node_(std::move(node)), strings_(strings) {
  SetReportDescriptor(descriptor.data(), descriptor.size());
}

HidrawInterface::~HidrawInterface() { StopReading(); }

void HidrawInterface::StartReading(int fd, std::function<void()> readable) {
  // A notifier and descriptor from an earlier start are released first, so restarting leaks
  // neither.
  StopReading();
  fd_ = fd;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_,
                   [readable = std::move(readable)] { readable(); });
}

void HidrawInterface::StopReading() {
  if (notifier_) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();  // we may be inside its own signal
    notifier_ = nullptr;
  }
  // The descriptor is closed here, so StartReading takes ownership of the `fd` it is given.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool HidrawInterface::WriteOutputReport(const std::uint8_t* data, std::size_t length,
                                        std::size_t& written) {
  written = 0;
  if (fd_ < 0 || !data || length == 0) return false;
  ssize_t n;
  do n = ::write(fd_, data, length);
  while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  written = std::size_t(n);
  return true;
}

bool HidrawInterface::SetFeature(const std::uint8_t* data, std::size_t length) {
  // Lengths above the 14-bit size field, 16383 bytes, are refused because they cannot be encoded
  // in the request code.
  if (fd_ < 0 || !data || length == 0 || length > kMaxFeatureLength) return false;
  return ::ioctl(fd_, HIDIOCSFEATURE(length), data) >= 0;
}

bool HidrawInterface::GetIndexedString(int index, std::u16string& text) {
  // The string itself is read through `strings_`, not the descriptor; `error` is discarded, and
  // only the boolean result reaches the caller.
  if (fd_ < 0) return false;
  std::string error;
  return strings_.Read(node_.usbBus, node_.usbAddress, index, text, error);
}

}  // namespace platform::hid
