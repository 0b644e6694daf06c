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
  const auto ahead = std::int32_t(pending_.front().due - bus_.Pump().Now());
  timer_ = bus_.Pump().StartTimer(platform::Tick(ahead > 0 ? ahead : 0), [this] { DeliverNext(); },
                                  false);
}

void SimInterface::DeliverNext() {
  // One report per timer call, with the next one armed first, so that a data handler that waits
  // for a further report gets it delivered from inside its wait.
  timer_ = 0;
  if (pending_.empty()) return;
  const auto ahead = std::int32_t(pending_.front().due - bus_.Pump().Now());
  if (ahead > 0) {  // a real clock woke us early
    Arm();
    return;
  }
  Pending report = std::move(pending_.front());
  pending_.pop_front();
  if (!pending_.empty()) Arm();
  bus_.Deliver(*this, report.reportId, report.data);
}

}  // namespace sim
