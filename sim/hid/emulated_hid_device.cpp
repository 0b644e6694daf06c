/*
 * Keeps an emulated interface's plugged state and identity, and passes plug, unplug and input on
 * to the bus it registered with at construction. Requests that come from the bus's interfaces go
 * through the Receive methods, which log each one with the pump time before they call the
 * overridable hooks. Reenumeration runs as two chained pump timers, and every plug, unplug or
 * destruction first cancels a pending one. Once the bus is destroyed bus_ is null, and plug,
 * unplug, input and reenumeration do nothing.
 */
#include "sim/hid/emulated_hid_device.h"

#include "sim/hid/sim_hid_bus.h"

namespace sim {

EmulatedHidDevice::EmulatedHidDevice(SimHidBus& bus, std::string name, EmulatedIdentity identity)
    : bus_(&bus), name_(std::move(name)), identity_(std::move(identity)) {
  bus.Register(*this);
}

EmulatedHidDevice::~EmulatedHidDevice() {
  // Cancels a pending reenumeration so that its timer, which captures this, cannot run on a
  // destroyed object.
  StopReenumeration();
  if (bus_) bus_->Forget(*this);
}

void EmulatedHidDevice::Plug() {
  // An explicit plug overrides a pending reenumeration, so its timers cannot later unplug or plug
  // the device again.
  StopReenumeration();
  if (!bus_ || plugged_) return;
  plugged_ = true;
  bus_->Plug(*this);
}

void EmulatedHidDevice::Unplug() {
  StopReenumeration();
  if (!bus_ || !plugged_) return;
  plugged_ = false;
  bus_->Unplug(*this);
}

void EmulatedHidDevice::Reenumerate(EmulatedIdentity next, platform::Tick gapMs) {
  StopReenumeration();
  if (!bus_) return;
  // The zero delay defers the unplug to a later pump pass, so a hook that calls this returns
  // before its interface leaves the bus.
  reenumerateTimer_ = Pump().StartTimer(
      0,
      [this, next = std::move(next), gapMs]() mutable {
        // Cleared first because this timer has fired, so a later StopReenumeration does not stop a
        // spent id.
        reenumerateTimer_ = 0;
        if (plugged_) {
          plugged_ = false;
          bus_->Unplug(*this);
        }
        // The new identity is set even when the device was already unplugged; the following plug
        // makes it visible.
        identity_ = std::move(next);
        reenumerateTimer_ = Pump().StartTimer(
            gapMs,
            [this] {
              reenumerateTimer_ = 0;
              // Plugs whatever the earlier state was, e.g. a device unplugged before the call
              // still comes back gapMs later.
              plugged_ = true;
              bus_->Plug(*this);
            },
            false);
      },
      false);
}

void EmulatedHidDevice::StopReenumeration() {
  if (reenumerateTimer_ && bus_) Pump().StopTimer(reenumerateTimer_);
  reenumerateTimer_ = 0;
}

platform::Pump& EmulatedHidDevice::Pump() const { return bus_->Pump(); }

bool EmulatedHidDevice::OnStringRequest(int index, std::u16string& text) {
  auto it = identity_.strings.find(index);
  if (it == identity_.strings.end()) return false;
  text = it->second;
  return true;
}

void EmulatedHidDevice::SendInput(std::uint8_t reportId, const std::uint8_t* data,
                                  std::size_t size) {
  if (bus_ && plugged_) bus_->SendInput(*this, reportId, data, size);
}

bool EmulatedHidDevice::ReceiveOutput(const std::uint8_t* data, std::size_t size) {
  // Logged before the hook runs, so the request is recorded even when the hook fails it.
  requests_.push_back({Pump().Now(), RequestKind::OutputReport, {data, data + size}});
  return OnOutputReport(data, size);
}

bool EmulatedHidDevice::ReceiveFeature(const std::uint8_t* data, std::size_t size) {
  requests_.push_back({Pump().Now(), RequestKind::SetFeature, {data, data + size}});
  return OnSetFeature(data, size);
}

bool EmulatedHidDevice::ReceiveStringRequest(int index, std::u16string& text) {
  requests_.push_back({Pump().Now(), RequestKind::GetString, {}, index});
  return OnStringRequest(index, text);
}

}  // namespace sim
