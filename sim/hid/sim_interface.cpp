#include "sim/hid/sim_interface.h"

#include <cstdint>

#include "sim/hid/sim_hid_bus.h"

namespace sim {

SimInterface::SimInterface(SimHidBus& bus, EmulatedHidDevice& device, std::string path)
    : bus_(bus), device_(&device), identity_(device.Identity()), path_(std::move(path)) {
  SetReportDescriptor(identity_.reportDescriptor.data(), identity_.reportDescriptor.size());
}

SimInterface::~SimInterface() { DropInput(); }

bool SimInterface::WriteOutputReport(const std::uint8_t* data, std::size_t length,
                                     std::size_t& written) {
  written = 0;
  if (!Usable() || !data || length == 0 || length != Caps().outputReportLength) return false;
  if (!device_->ReceiveOutput(data, length)) return false;
  written = length;
  return true;
}

bool SimInterface::SetFeature(const std::uint8_t* data, std::size_t length) {
  return Usable() && data && length > 0 && device_->ReceiveFeature(data, length);
}

bool SimInterface::GetIndexedString(int index, std::u16string& text) {
  return Usable() && device_->ReceiveStringRequest(index, text);
}

void SimInterface::Disconnect() {
  device_ = nullptr;
  DropInput();
}

void SimInterface::QueueInput(std::uint8_t reportId, std::vector<std::uint8_t> data,
                              platform::Tick latencyMs) {
  pending_.push_back({platform::Tick(bus_.Pump().Now() + latencyMs), reportId, std::move(data)});
  if (!timer_) Arm();
}

void SimInterface::DropInput() {
  pending_.clear();
  if (timer_) bus_.Pump().StopTimer(timer_);
  timer_ = 0;
}

void SimInterface::Arm() {
  // Input arrives at the start of a USB frame (the millisecond boundary at which the clock
  // reaches the due tick), not a fixed time after the request that caused it.
  timer_ = bus_.Pump().StartTimerAt(pending_.front().due, [this] { DeliverNext(); });
}

void SimInterface::DeliverNext() {
  // Every report due by now goes out in this one call, one after the other, as the hidraw reader
  // takes all reports queued up in one wake-up. The next one is armed before each delivery, so
  // that a data handler that waits for a further report gets it from inside its wait.
  const auto keep = shared_from_this();
  timer_ = 0;
  auto due = [this] {
    return !pending_.empty() && std::int32_t(pending_.front().due - bus_.Pump().Now()) <= 0;
  };
  while (due()) {
    Pending report = std::move(pending_.front());
    pending_.pop_front();
    if (!pending_.empty() && !timer_) Arm();
    bus_.Deliver(*this, report.reportId, report.data);
  }
  // A real clock may wake us early; then the front is armed again.
  if (!pending_.empty() && !timer_) Arm();
}

}  // namespace sim
