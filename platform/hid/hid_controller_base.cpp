/*
 * Keeps the shared list of interfaces and moves each one through three flags: plugged in, checked
 * out and open. CheckOut claims an interface and asks the realisation's Open; CheckIn and
 * MarkUnplugged both close it through Close. Whichever of the two comes second removes the
 * interface from the list. DeliverInput hands reports on only while the interface is open. Holding
 * a shared pointer keeps an interface alive across handlers that pump messages, even after it has
 * been removed from the list.
 */
#include "platform/hid/hid_controller_base.h"

#include <algorithm>

namespace platform::hid {

bool HidInterface::ValueCapReportIds(HidReportType type, std::vector<std::uint8_t>& ids) const {
  // An unparsable descriptor gives false and leaves `ids` untouched.
  if (!descriptor_.parsable) return false;
  ids = descriptor_.ValueCapReportIds(type);
  return true;
}

HidControllerBase::~HidControllerBase() = default;

std::vector<HidDevice*> HidControllerBase::Devices() {
  std::vector<HidDevice*> list;
  list.reserve(interfaces_.size());
  for (auto& device : interfaces_) list.push_back(device.get());
  return list;
}

HidDevice* HidControllerBase::CheckOut(const Predicate& accept) {
  // A snapshot: the predicate may pump messages, during which interfaces come and go.
  const auto candidates = interfaces_;
  for (const auto& device : candidates) {
    auto claimable = [&] {
      return device->plugged_ && !device->checkedOut_ && device->AccessProblem().empty();
    };
    // Claimability is checked again after `accept`, because the predicate may pump messages during
    // which the interface is unplugged or claimed by a nested CheckOut.
    if (!claimable() || !accept(*device) || !claimable()) continue;
    // When Open refuses, no flag changes and the next candidate is tried.
    if (!Open(*device)) continue;
    device->checkedOut_ = true;
    device->open_ = true;
    return device.get();
  }
  return nullptr;
}

void HidControllerBase::CheckIn(HidDevice* device) {
  auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                         [device](const auto& d) { return d.get() == device; });
  // Unknown pointers and interfaces that are not checked out are ignored, so a second CheckIn does
  // nothing.
  if (it == interfaces_.end() || !(*it)->checkedOut_) return;
  HidInterface& own = **it;
  if (own.open_) {
    own.open_ = false;
    Close(own);
  }
  own.checkedOut_ = false;
  // An interface unplugged while checked out was kept only for its borrower; it is removed now.
  if (!own.plugged_) Drop(own);
}

void HidControllerBase::AddInterface(std::shared_ptr<HidInterface> device) {
  interfaces_.push_back(std::move(device));
}

void HidControllerBase::MarkUnplugged(HidInterface& device) {
  if (!device.plugged_) return;
  const auto keep = device.shared_from_this();  // Close may still use it after the drop below
  device.plugged_ = false;
  if (device.open_) {
    device.open_ = false;
    Close(device);
  }
  // A checked-out interface stays listed, reading as unplugged, until CheckIn removes it.
  if (!device.checkedOut_) Drop(device);
}

void HidControllerBase::Drop(HidInterface& device) {
  std::erase_if(interfaces_, [&device](const auto& d) { return d.get() == &device; });
}

void HidControllerBase::CloseAll() {
  for (auto& device : interfaces_)
    if (device->open_) {
      device->open_ = false;
      Close(*device);
    }
}

void HidControllerBase::DeliverInput(HidInterface& device, std::uint8_t reportId,
                                     const std::uint8_t* data, std::size_t size) {
  if (!device.open_) return;
  // The handler may pump messages, during which the interface may be checked in and dropped.
  const auto keep = device.shared_from_this();
  const std::uint16_t length = device.Caps().inputReportLength;
  // With an input report length of 9, `wanted` is 8: a 5-byte report gets 3 zero bytes appended
  // and a 12-byte report is cut to 8. With length 0, the report passes as it came.
  const std::size_t wanted = length ? length - 1u : size;
  if (size == wanted) {
    NotifyData(device, reportId, data, size);
    return;
  }
  std::vector<std::uint8_t> fitted(wanted, 0);
  std::copy_n(data, std::min(size, wanted), fitted.begin());
  NotifyData(device, reportId, fitted.data(), fitted.size());
}

}  // namespace platform::hid
