/*
 * Finds hidraw nodes through libudev and describes each one as a HidrawNode. Enumerate scans the
 * "hidraw" subsystem once. The constructor sets up a netlink monitor, EventFd hands out its
 * descriptor for polling, and ReadEvents drains that monitor into add and remove events. Describe
 * takes the identity from the parent hid device (HID_ID, HID_NAME, the report_descriptor file) and
 * from the parent USB device. Setup failures do not stop construction: they become problem
 * messages, and the source then finds nothing or sees no events.
 */
#include "platform/hid/udev_hidraw_source.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/utf16.h"

namespace platform::hid {
namespace {

// Drops the reference of each udev_device when its DevicePtr goes out of scope.
struct DeviceUnref {
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
using DevicePtr = std::unique_ptr<udev_device, DeviceUnref>;

std::string Text(const char* value) { return value ? value : ""; }

// The whole string must be a number, apart from the newline that sysfs values end with, and it
// must lie in 0..0xFFFF. In base 16 "0210" gives 0x210, while "12abc" gives the fallback.
int Number(const char* value, int base, int fallback) {
  if (!value || !*value) return fallback;
  char* end = nullptr;
  const long n = std::strtol(value, &end, base);
  return (end && (*end == 0 || *end == '\n') && n >= 0 && n <= 0xFFFF) ? int(n) : fallback;
}

// A removed node carries only its syspath; devnode and identity stay empty.
HidrawNode RemovedNode(udev_device* device) {
  HidrawNode node;
  node.syspath = Text(udev_device_get_syspath(device));
  return node;
}

// Yields an empty vector when the file cannot be opened.
std::vector<std::uint8_t> ReadBinary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Read-write for reports, non-blocking for the socket notifier, closed on exec; -1 on failure, as
// open returns.
int HidrawSource::Open(const std::string& devnode) {
  return ::open(devnode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

UdevHidrawSource::UdevHidrawSource() : udev_(udev_new()) {
  if (!udev_) {
    problems_.push_back("udev is not available: no HID interface can be found");
    return;
  }
  // Without the udev daemon, listen to the kernel's own events: the nodes then come from
  // devtmpfs without rules, but arrival and removal are still seen.
  const bool daemon = ::access("/run/udev/control", F_OK) == 0;
  // "udev" events come after the daemon's rules have run; "kernel" events are the raw uevents.
  monitor_ = udev_monitor_new_from_netlink(udev_, daemon ? "udev" : "kernel");
  if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) >= 0 &&
      udev_monitor_enable_receiving(monitor_) >= 0)
    return;
  // Drops a monitor that was made but could not be filtered or started.
  if (monitor_) udev_monitor_unref(monitor_);
  monitor_ = nullptr;
  problems_.push_back(
      "device events are not available: HID interfaces plugged in or out later are not seen");
}

UdevHidrawSource::~UdevHidrawSource() {
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

HidrawNode UdevHidrawSource::Describe(udev_device* device) {
  HidrawNode node;
  node.devnode = Text(udev_device_get_devnode(device));
  node.syspath = Text(udev_device_get_syspath(device));
  // The parents belong to `device`; they are not released separately.
  if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
    // HID_ID is "bus:vendor:product" in hexadecimal, e.g. "0003:0000046D:0000C077".
    const std::string id = Text(udev_device_get_property_value(hid, "HID_ID"));
    // Starting the second search after the first colon gives "0003:0000046D:0000C077" vendor
    // 0x046D and product 0xC077, because strtoul stops at the next colon. With no first colon both
    // stay npos.
    const auto first = id.find(':');
    const auto second = id.find(':', first == std::string::npos ? first : first + 1);
    if (first != std::string::npos && second != std::string::npos) {
      // The cast keeps the low 16 bits.
      node.attributes.vendorId = std::uint16_t(std::strtoul(id.substr(first + 1).c_str(), nullptr, 16));
      node.attributes.productId = std::uint16_t(std::strtoul(id.substr(second + 1).c_str(), nullptr, 16));
    }
    // HID_NAME is the fallback; a USB product string below overrides it.
    node.product = utf16::FromUtf8(Text(udev_device_get_property_value(hid, "HID_NAME")));
    node.publishedDescriptor = ReadBinary(Text(udev_device_get_syspath(hid)) + "/report_descriptor");
  }
  // Only for USB devices. A missing or malformed attribute gives version 0, or bus and address -1.
  if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
    node.attributes.version =
        std::uint16_t(Number(udev_device_get_sysattr_value(usb, "bcdDevice"), 16, 0));
    if (const char* product = udev_device_get_sysattr_value(usb, "product"))
      node.product = utf16::FromUtf8(product);
    node.usbBus = Number(udev_device_get_sysattr_value(usb, "busnum"), 10, -1);
    node.usbAddress = Number(udev_device_get_sysattr_value(usb, "devnum"), 10, -1);
  }
  return node;
}

std::vector<HidrawNode> UdevHidrawSource::Enumerate() {
  std::vector<HidrawNode> nodes;
  if (!udev_) return nodes;
  udev_enumerate* enumerate = udev_enumerate_new(udev_);
  if (!enumerate) return nodes;
  udev_enumerate_add_match_subsystem(enumerate, "hidraw");
  udev_enumerate_scan_devices(enumerate);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
    DevicePtr device(udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry)));
    // Nodes without a device file are skipped, since they cannot be opened.
    if (device && udev_device_get_devnode(device.get())) nodes.push_back(Describe(device.get()));
  }
  udev_enumerate_unref(enumerate);
  return nodes;
}

// -1 when there is no monitor, so there is nothing to watch.
int UdevHidrawSource::EventFd() const { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }

std::vector<HidrawSource::Event> UdevHidrawSource::ReadEvents() {
  std::vector<Event> events;
  if (!monitor_) return events;
  // Drains every pending event; receiving stops at null once none is left.
  while (DevicePtr device{udev_monitor_receive_device(monitor_)}) {
    const std::string action = Text(udev_device_get_action(device.get()));
    // An add without a device node and every other action, such as "change", are dropped.
    if (action == "add" && udev_device_get_devnode(device.get()))
      events.push_back({true, Describe(device.get())});
    else if (action == "remove")
      events.push_back({false, RemovedNode(device.get())});
  }
  return events;
}

}  // namespace platform::hid
