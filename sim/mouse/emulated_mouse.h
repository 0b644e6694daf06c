#pragma once
// The emulated gaming mouse on the emulated HID bus: a vendor interface (usage page 0xFF32,
// report ID 4 with 64-byte reports in and out, feature reports 0x20 and 0x3F) in front of its
// firmware. The firmware answers commands 1 to 7 through its memory (MouseMemory), records the
// live settings and tick feature reports, and has the mouse's own buttons: DPI up and down,
// report rate and light effect change its memory and send a status answer, as the real mouse
// does when a person presses them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/hid/emulated_hid_device.h"
#include "sim/mouse/mouse_memory.h"

namespace sim {

struct EmulatedMouseOptions {
  // The identifiers the factory "vyk_mouse_config-set.ini" names.
  std::uint16_t vendorId = 0x1209;
  std::uint16_t productId = 0x0001;
  std::uint16_t firmwareVersion = 0x0099;
  std::u16string product = u"ZT50KQR Gaming Mouse";
  // A memory image to start from instead of the factory one (59 and 4096 bytes; other sizes are
  // ignored). Taken as it is, checksums included.
  std::vector<std::uint8_t> settingsImage{};
  std::vector<std::uint8_t> buttonImage{};
  // Start with wrong checksums, as after an interrupted write.
  bool damagedSettingsChecksum = false;
  bool damagedButtonChecksums = false;
  // The nine DPI values of the sensor and its identifier, as the status answer reports them.
  std::array<std::uint16_t, 9> dpiValues = {400, 800, 1200, 1600, 2000, 2400, 3200, 4800, 6400};
  std::uint8_t sensorId = 0x51;
};

class EmulatedMouse : public EmulatedHidDevice {
 public:
  static constexpr std::uint8_t kReportId = 4;
  static constexpr std::uint8_t kLiveSettingsReportId = 0x20;
  static constexpr std::uint8_t kTickReportId = 0x3F;
  static constexpr std::size_t kReportDataSize = 63;  // after the report ID
  static constexpr std::size_t kMaxPiece = 59;        // data room of one answer or command

  enum Command : std::uint8_t {
    kStatus = 1,
    kBeginWrite = 2,
    kRead = 3,
    kWriteButtons = 4,
    kWriteSettings = 5,
    kPrepareBlock = 6,
    kEndWrite = 7,
  };

  EmulatedMouse(SimHidBus& bus, EmulatedMouseOptions options = {});

  // The report descriptor of the vendor interface.
  static std::vector<std::uint8_t> ReportDescriptor();

  MouseMemory& Memory() { return memory_; }
  const MouseMemory& Memory() const { return memory_; }
  const EmulatedMouseOptions& Options() const { return options_; }

  // Power loss: the memory returns to the state the mouse started with (the factory image, or
  // the images of the options), and a write in progress is forgotten. ResetMemory keeps the
  // mouse on the bus, as when the port lost power while the system slept; LosePower also makes
  // it leave the bus and come back `gapMs` later as a new interface.
  void ResetMemory();
  void LosePower(platform::Tick gapMs = 50);

  // The mouse's own buttons.
  void PressDpiUp();
  void PressDpiDown();
  void PressReportRate();
  void PressLightEffect();

  // The status answer of command 1, also sent after each own-button press.
  void SendStatus();

  // What the host sent besides commands.
  const std::optional<std::array<std::uint8_t, 59>>& LiveSettings() const { return live_; }
  int LiveSettingsCount() const { return liveCount_; }
  std::optional<std::uint32_t> LastTick() const { return tick_; }
  // Command codes in the order received (also those the firmware did not answer).
  const std::vector<std::uint8_t>& Commands() const { return commands_; }
  void ClearCommands() { commands_.clear(); }
  bool InWriteSequence() const { return writing_; }
  int CompletedWriteSequences() const { return completedWrites_; }

  // Fault injection: answers carry this many data bytes after the report ID (the HID layer pads
  // or cuts them to the interface's report length).
  void SetAnswerSize(std::size_t size) { answerSize_ = size; }
  // Fault injection: the firmware answers nothing at all.
  void SetSilent(bool silent) {
    silent_ = silent;
    answersLeft_ = -1;
  }
  // Fault injection: the firmware answers `count` more commands and then falls silent, as when
  // it hangs part-way through a write.
  void SetSilentAfter(int count) { answersLeft_ = count; }

 protected:
  bool OnOutputReport(const std::uint8_t* data, std::size_t size) override;
  bool OnSetFeature(const std::uint8_t* data, std::size_t size) override;

  // One command of the host; false leaves it unanswered. Kept virtual so that a firmware with a
  // boot-loader switch can add its commands.
  virtual bool HandleCommand(std::uint8_t code, std::uint16_t address, std::uint8_t length,
                             const std::uint8_t* payload);
  // Sends an answer: code, address, length and up to 59 data bytes.
  void Answer(std::uint8_t code, std::uint16_t address, std::uint8_t length,
              const std::uint8_t* data = nullptr, std::size_t dataSize = 0);

 private:
  bool Write(std::uint16_t address, std::uint8_t length, const std::uint8_t* payload,
             std::uint16_t areaStart, std::size_t areaSize);
  // Level moves to the next enabled one in `step` direction; stays at the last enabled one.
  void MoveDpiLevel(int step);
  // Own-button changes keep the settings checksum valid and tell the host.
  void SettingsChangedOnMouse();

  EmulatedMouseOptions options_;
  MouseMemory memory_;
  std::optional<std::array<std::uint8_t, 59>> live_;
  int liveCount_ = 0;
  std::optional<std::uint32_t> tick_;
  std::vector<std::uint8_t> commands_;
  bool writing_ = false;
  int completedWrites_ = 0;
  std::size_t answerSize_ = kReportDataSize;
  bool silent_ = false;
  int answersLeft_ = -1;  // below 0: no limit
};

}  // namespace sim
