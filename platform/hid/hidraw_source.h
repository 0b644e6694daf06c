#pragma once
// Where the hidraw backend learns of HID interfaces: the nodes present now, the nodes that come
// and go, and opening a node for traffic. udev in the program; a stand-in in tests.
#include <string>
#include <vector>

#include "platform/hid/hid_controller.h"

namespace platform::hid {

// One /dev/hidrawN node with what the system tells about the device behind it.
struct HidrawNode {
  std::string devnode;  // "/dev/hidraw3"
  std::string syspath;  // the node's identity while it exists
  HidAttributes attributes;
  std::u16string product;
  int usbBus = -1;      // the parent USB device, for string-descriptor requests; -1 when the
  int usbAddress = -1;  // interface is not on USB
  // The report descriptor as the system publishes it (readable without opening the node);
  // empty when unknown.
  std::vector<std::uint8_t> publishedDescriptor;
};

class HidrawSource {
 public:
  struct Event {
    bool added = false;  // else removed: only node.syspath is set
    HidrawNode node;
  };

  virtual ~HidrawSource() = default;
  virtual std::vector<HidrawNode> Enumerate() = 0;
  // Readable when events wait; -1 when arrival and removal cannot be watched.
  virtual int EventFd() const = 0;
  virtual std::vector<Event> ReadEvents() = 0;
  // Why the source sees less than it should (no udev, no hot-plug events); empty when it is fine.
  virtual std::vector<std::string> Problems() const = 0;
  // Opens a node for reading and writing without blocking: a file descriptor, or -1 with errno.
  virtual int Open(const std::string& devnode);
};

}  // namespace platform::hid
