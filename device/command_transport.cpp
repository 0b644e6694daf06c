// The transfer operations of TClassDevice: commands answered by an echo, feature reports, the
// tick report, and the routing of input reports to their owner. Every wait goes through the
// pump, so the UI keeps running (and may attach, detach or re-attach the device) meanwhile; the
// generation check and the usable test notice that.
#include <array>
#include <memory>

#include "common/bytes.h"
#include "device/class_device.h"

namespace device {

void TClassDevice::MarkTransferTime() { lastTransferTick = pump_.Now(); }

bool TClassDevice::WaitTransferGap() { return WaitTransferGap(transferGeneration); }

bool TClassDevice::WaitTransferGap(int generation) {
  auto stop = [this, generation] {
    return pump_.Terminating() || !IsUsable() || generation != attachGeneration ||
           platform::Elapsed(lastTransferTick, pump_.Now()) >= kTransferGapMs;
  };
  while (!stop()) {
    const platform::Tick passed = platform::Elapsed(lastTransferTick, pump_.Now());
    pump_.WaitFor(stop, kTransferGapMs - passed);
  }
  return generation == attachGeneration && IsUsable();
}

bool TClassDevice::SendCommand(std::uint8_t command, std::uint16_t address,
                               const std::uint8_t* payload, std::size_t length) {
  commandBusy = true;
  transferGeneration = attachGeneration;
  // The transfer keeps its own copy: a transfer started from inside the wait (the tick report of
  // a re-attach, say) overwrites the field, and the re-attach must still end this one.
  const int generation = transferGeneration;
  bool result = false;
  auto finish = [this, &result] {
    commandBusy = false;
    transferGeneration = attachGeneration;
    return result;
  };
  if (!hidInterface || length > kMaxCommandPayload || !IsUsable()) return finish();
  // The report goes out of the frame buffer, so it cannot be longer than the buffer.
  const std::size_t reportLength = hidInterface->Caps().outputReportLength;
  if (reportLength == 0 || reportLength > kCommandFrameSize) return finish();

  std::array<std::uint8_t, kCommandFrameSize> frame{};
  frame[0] = OutputReportId();
  frame[1] = command;
  bytes::PutU16(&frame[2], address);
  frame[4] = std::uint8_t(length);
  if (payload)
    for (std::size_t i = 0; i < length; ++i) frame[5 + i] = payload[i];

  answerCommand = -1;
  if (!WaitTransferGap(generation)) {
    MarkTransferTime();
    return finish();
  }
  // The gap wait ran the UI; its true result means the same interface is still attached.
  const std::uint32_t echoesBefore = answerCounts_[command];
  auto echoed = [this, command, echoesBefore] { return answerCounts_[command] != echoesBefore; };
  std::size_t written = 0;
  if (!hidInterface->WriteOutputReport(frame.data(), reportLength, written)) {
    MarkTransferTime();
    return finish();
  }
  MarkTransferTime();
  if (written != reportLength) return finish();

  pump_.WaitFor(
      [this, generation, &echoed] {
        return pump_.Terminating() || generation != attachGeneration || !IsUsable() || echoed();
      },
      kEchoTimeoutMs);
  result = generation == attachGeneration && echoed();
  return finish();
}

bool TClassDevice::SendFeatureReport(std::uint8_t reportId, const std::uint8_t* payload,
                                     std::uint16_t length) {
  transferGeneration = attachGeneration;
  const int generation = transferGeneration;
  bool result = false;
  if (length != 0 && payload && IsUsable()) {
    // Up to 1024 payload bytes go through a fixed buffer; longer reports allocate once.
    std::array<std::uint8_t, 1 + kFixedFeaturePayload> fixed;
    std::unique_ptr<std::uint8_t[]> allocated;
    std::uint8_t* buffer = fixed.data();
    if (length > kFixedFeaturePayload) {
      allocated = std::make_unique<std::uint8_t[]>(std::size_t(length) + 1);
      buffer = allocated.get();
    }
    buffer[0] = reportId;
    std::copy(payload, payload + length, buffer + 1);
    if (WaitTransferGap(generation))
      result = hidInterface->SetFeature(buffer, std::size_t(length) + 1);
    MarkTransferTime();
  }
  transferGeneration = attachGeneration;
  return result;
}

bool TClassDevice::SendTickReport() {
  const std::uint8_t id = TickReportId();
  std::uint8_t tick[4];
  bytes::PutU32(tick, pump_.Now());
  if (id == 0) return false;
  return SendFeatureReport(id, tick, sizeof tick);
}

bool TClassDevice::OfferInputReport(const platform::HidDevice& hid, std::uint8_t reportId,
                                    const std::uint8_t* data, std::size_t size) {
  if (pump_.Terminating() || &hid != hidInterface || !IsUsable()) return false;
  if (!AcceptInputReport(reportId, data, size)) return false;
  // An empty report carries no command code to record.
  if (size > 0) {
    answerCommand = data[0];
    ++answerCounts_[data[0]];
  }
  return true;
}

}  // namespace device
