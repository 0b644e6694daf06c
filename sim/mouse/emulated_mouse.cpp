/*
 * Emulates the mouse firmware behind its HID interface. OnOutputReport decodes each command frame,
 * counts it against the silence limit and hands it to HandleCommand, which reads or writes
 * MouseMemory and replies through Answer; OnSetFeature stores the live-settings and tick reports.
 * The own-button methods change the settings area directly, then reseal its checksum and send a
 * status answer. ResetMemory rebuilds the memory from the factory image or the option images, and
 * LosePower also re-enumerates the device.
 */
#include "sim/mouse/emulated_mouse.h"

#include <algorithm>

#include "common/bytes.h"

namespace sim {

namespace {

EmulatedIdentity MouseIdentity(const EmulatedMouseOptions& options) {
  EmulatedIdentity identity;
  identity.attributes = {options.vendorId, options.productId, options.firmwareVersion};
  identity.product = options.product;
  identity.reportDescriptor = EmulatedMouse::ReportDescriptor();
  identity.strings = {{1, u"Zentak"}, {2, options.product}};
  return identity;
}

// Report rate codes in the order the mouse's report-rate button steps through them:
// 125, 250, 500, 1000 Hz.
constexpr std::uint8_t kRateCycle[] = {8, 4, 2, 1};
constexpr std::uint8_t kLightEffectCount = 5;  // off, lighted, breathing, blink, fluid

}  // namespace

EmulatedMouse::EmulatedMouse(SimHidBus& bus, EmulatedMouseOptions options)
    : EmulatedHidDevice(bus, "Emulated gaming mouse", MouseIdentity(options)),
      options_(std::move(options)) {
  ResetMemory();
}

void EmulatedMouse::ResetMemory() {
  memory_.Reset();  // in place: a fresh copy would be 64 KB on the stack
  writing_ = false;
  // An image is used only at its exact area size; any other size keeps the factory bytes.
  if (options_.settingsImage.size() == MouseMemory::kSettingsSize)
    std::copy(options_.settingsImage.begin(), options_.settingsImage.end(),
              memory_.Settings().begin());
  if (options_.buttonImage.size() == MouseMemory::kButtonSize)
    std::copy(options_.buttonImage.begin(), options_.buttonImage.end(), memory_.Buttons().begin());
  // Flipping bits of a stored checksum makes the area fail its check while its data stays intact;
  // 510 is the checksum offset in each 512-byte block.
  if (options_.damagedSettingsChecksum) memory_.Settings()[MouseMemory::kSettingsChecksum] ^= 0x5A;
  if (options_.damagedButtonChecksums)
    for (std::size_t k = 0; k < MouseMemory::kBlockCount; ++k)
      memory_.Buttons()[k * MouseMemory::kBlockSize + 510] ^= 0x5A;
}

void EmulatedMouse::LosePower(platform::Tick gapMs) {
  ResetMemory();
  // Re-enumerates only when plugged: an unplugged mouse just loses its memory.
  if (IsPlugged()) Reenumerate(Identity(), gapMs);
}

std::vector<std::uint8_t> EmulatedMouse::ReportDescriptor() {
  return {
      0x06, 0x32, 0xFF,  // usage page 0xFF32
      0x0A, 0x32, 0xFF,  // usage 0xFF32
      0xA1, 0x01,        // application collection
      0x15, 0x00,        //   logical minimum 0
      0x26, 0xFF, 0x00,  //   logical maximum 255
      0x75, 0x08,        //   8-bit fields
      0x85, 0x04,        //   report ID 4
      0x95, 0x3F,        //   63 bytes
      0x09, 0x01,        //   usage 1
      0x81, 0x02,        //   input: answers
      0x95, 0x3F,        //   63 bytes
      0x09, 0x02,        //   usage 2
      0x91, 0x02,        //   output: commands
      0x85, 0x20,        //   report ID 0x20
      0x95, 0x3B,        //   59 bytes
      0x09, 0x03,        //   usage 3
      0xB1, 0x02,        //   feature: live settings
      0x85, 0x3F,        //   report ID 0x3F
      0x95, 0x04,        //   4 bytes
      0x09, 0x04,        //   usage 4
      0xB1, 0x02,        //   feature: tick
      0xC0,              // end collection
  };
}

bool EmulatedMouse::OnOutputReport(const std::uint8_t* data, std::size_t size) {
  // Frame: report ID, command, address low and high, length, payload.
  if (size < 5 || data[0] != kReportId) return true;
  const std::uint8_t code = data[1];
  // Each frame is recorded before the silence check, so Commands also lists the ones left
  // unanswered.
  commands_.push_back(code);
  // With SetSilentAfter(2), the first two commands are answered (2 to 1, then 1 to 0). The third
  // finds 0 and silences the firmware until SetSilent(false), while -1 never reaches 0.
  if (answersLeft_ == 0) silent_ = true;
  if (answersLeft_ > 0) --answersLeft_;
  if (!silent_) HandleCommand(code, bytes::GetU16(data + 2), data[4], data + 5);
  return true;
}

bool EmulatedMouse::OnSetFeature(const std::uint8_t* data, std::size_t size) {
  // Only exact lengths are taken: the report ID plus 59 settings bytes, or plus a 32-bit tick.
  // Each live report replaces the last one.
  if (size == 1 + 59 && data[0] == kLiveSettingsReportId) {
    live_.emplace();
    std::copy(data + 1, data + size, live_->begin());
    ++liveCount_;
    return true;
  }
  if (size == 1 + 4 && data[0] == kTickReportId) {
    tick_ = bytes::GetU32(data + 1);
    return true;
  }
  return false;  // the interface has no such feature report
}

bool EmulatedMouse::HandleCommand(std::uint8_t code, std::uint16_t address, std::uint8_t length,
                                  const std::uint8_t* payload) {
  switch (code) {
    case kStatus:
      SendStatus();
      return true;
    case kBeginWrite:
      writing_ = true;
      Answer(code, address, 0);
      return true;
    case kRead: {
      // A read returns at most 59 bytes, and the address wraps at 16 bits, so a read from 0xFFFF
      // continues at 0.
      const std::uint8_t n = std::min<std::uint8_t>(length, kMaxPiece);
      std::uint8_t piece[kMaxPiece];
      for (std::uint8_t i = 0; i < n; ++i) piece[i] = *memory_.At(std::uint16_t(address + i));
      Answer(code, address, n, piece, n);
      return true;
    }
    case kWriteButtons:
      if (!Write(address, length, payload, MouseMemory::kButtonAddress, MouseMemory::kButtonSize))
        return false;
      Answer(code, address, length);
      return true;
    case kWriteSettings:
      if (!Write(address, length, payload, MouseMemory::kSettingsAddress,
                 MouseMemory::kSettingsSize))
        return false;
      Answer(code, address, length);
      return true;
    case kPrepareBlock: {
      // The range test on address comes first, so a wrapped offset is never used. For 0xC200 the
      // offset is 0x200 and block 1 is erased, while unaligned or past-the-end addresses go
      // unanswered.
      const unsigned offset = unsigned(address) - MouseMemory::kButtonAddress;
      if (address < MouseMemory::kButtonAddress || offset % MouseMemory::kBlockSize != 0 ||
          offset >= MouseMemory::kButtonSize)
        return false;
      memory_.EraseButtonBlock(offset / MouseMemory::kBlockSize);
      Answer(code, address, 0);
      return true;
    }
    case kEndWrite:
      // Only an end that follows a begin counts as a completed write sequence.
      if (writing_) ++completedWrites_;
      writing_ = false;
      Answer(code, address, 0);
      return true;
    default:
      return false;  // the firmware does not know the command and stays silent
  }
}

bool EmulatedMouse::Write(std::uint16_t address, std::uint8_t length, const std::uint8_t* payload,
                          std::uint16_t areaStart, std::size_t areaSize) {
  // Only whole pieces inside the command's own area are written.
  if (length == 0 || length > kMaxPiece || address < areaStart ||
      std::size_t(address - areaStart) + length > areaSize)
    return false;
  std::copy(payload, payload + length, memory_.At(address));
  return true;
}

void EmulatedMouse::Answer(std::uint8_t code, std::uint16_t address, std::uint8_t length,
                           const std::uint8_t* data, std::size_t dataSize) {
  std::uint8_t report[kReportDataSize] = {};
  report[0] = code;
  bytes::PutU16(report + 1, address);
  report[3] = length;
  if (data) std::copy(data, data + std::min(dataSize, kMaxPiece), report + 4);
  std::vector<std::uint8_t> sent(report, report + kReportDataSize);
  // An answerSize_ below 63 cuts the answer, and one above it pads it with zeros.
  sent.resize(answerSize_, 0);
  SendInput(kReportId, sent.data(), sent.size());
}

void EmulatedMouse::SendStatus() {
  if (silent_) return;
  auto settings = memory_.Settings();
  std::uint8_t status[kReportDataSize] = {};
  status[0] = kStatus;
  status[1] = settings[MouseMemory::kReportRate];
  status[2] = settings[MouseMemory::kDpiLevel];
  status[16] = 1;  // the lighting byte is valid
  status[17] = settings[MouseMemory::kLighting];
  status[18] = options_.sensorId;
  for (std::size_t i = 0; i < options_.dpiValues.size(); ++i)
    bytes::PutU16(status + 19 + 2 * i, options_.dpiValues[i]);
  std::vector<std::uint8_t> sent(status, status + kReportDataSize);
  sent.resize(answerSize_, 0);
  SendInput(kReportId, sent.data(), sent.size());
}

void EmulatedMouse::PressDpiUp() { MoveDpiLevel(+1); }
void EmulatedMouse::PressDpiDown() { MoveDpiLevel(-1); }

void EmulatedMouse::MoveDpiLevel(int step) {
  auto settings = memory_.Settings();
  // A stored level above 5 is treated as 5. The search takes the first level in the step direction
  // whose enabled byte is non-zero, and if none is found the level stays. Going up from level 2,
  // with level 3 disabled and 4 enabled, gives 4.
  int level = std::min<int>(settings[MouseMemory::kDpiLevel], 5);
  for (int next = level + step; next >= 0 && next < 6; next += step) {
    if (settings[MouseMemory::kDpiLevels + 5 * std::size_t(next)] != 0) {
      level = next;
      break;
    }
  }
  settings[MouseMemory::kDpiLevel] = std::uint8_t(level);
  SettingsChangedOnMouse();
}

void EmulatedMouse::PressReportRate() {
  std::uint8_t& rate = memory_.Settings()[MouseMemory::kReportRate];
  const auto* it = std::find(std::begin(kRateCycle), std::end(kRateCycle), rate);
  // Rates step 8, 4, 2, 1 and wrap, so after 1, and for any rate not in the list, the rate becomes
  // 8.
  rate = (it == std::end(kRateCycle) || it + 1 == std::end(kRateCycle)) ? kRateCycle[0] : it[1];
  SettingsChangedOnMouse();
}

void EmulatedMouse::PressLightEffect() {
  std::uint8_t& lighting = memory_.Settings()[MouseMemory::kLighting];
  // The high bit is kept and the low seven bits step through the five effects, so the factory
  // value 0x84 becomes 0x80.
  const std::uint8_t effect = std::uint8_t(((lighting & 0x7F) + 1) % kLightEffectCount);
  lighting = std::uint8_t((lighting & 0x80) | effect);
  SettingsChangedOnMouse();
}

void EmulatedMouse::SettingsChangedOnMouse() {
  // Resealing before the status answer keeps the settings checksum valid after a change made on
  // the mouse.
  memory_.SealSettings();
  SendStatus();
}

}  // namespace sim
