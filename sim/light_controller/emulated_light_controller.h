#pragma once
// An emulated light controller: the light block with its checksum, the version and
// identification registers, the tick and marker registers, and a small flash (0xC000..0xDFFF)
// reprogrammed through the mode and data registers. Every access can be made to fail through
// the fault hook, for tests of the error paths.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "device/firmware/register_boot_loader.h"
#include "sim/light_controller/light_controller.h"

namespace light {

struct EmulatedLightSettings {
  std::uint16_t version = 0x0100;
  std::uint16_t identification = 0x5A50;
  // Programming-mode entry and restart bytes written to the mode register: the firmware's, as
  // the program's updater knows them.
  std::uint8_t entryFirst = device::firmware::RegisterBootLoader::kEntryFirst;
  std::uint8_t entrySecond = device::firmware::RegisterBootLoader::kEntrySecond;
  std::uint8_t restartFirst = device::firmware::RegisterBootLoader::kRestartFirst;
  std::uint8_t restartSecond = device::firmware::RegisterBootLoader::kRestartSecond;
};

// A step of the programming procedure that fails, for tests of its error paths.
enum class ProgrammingFault {
  None,
  NoAnswer,       // the mode register never reads back the entry byte
  WriteError,     // writing the chunk at the fault address fails
  WrongReadBack,  // reading the chunk at the fault address returns a flipped bit
  NoRestart,      // the restart bytes are ignored: the controller stays in programming mode
};

// Mode register commands while programming.
inline constexpr std::uint8_t kModeErase = 0x95;
inline constexpr std::uint8_t kModeProgram = 0x59;
inline constexpr std::uint8_t kModeRead = 0x4D;
inline constexpr std::uint32_t kFlashStart = 0xC000;
inline constexpr std::uint32_t kFlashSize = 0x2000;
inline constexpr std::size_t kProgramChunk = 8;

class EmulatedLightController : public LightController {
 public:
  explicit EmulatedLightController(EmulatedLightSettings settings = {});

  bool Write(std::uint8_t reg, std::span<const std::uint8_t> data) override;
  bool Read(std::uint8_t reg, std::span<std::uint8_t> out) override;

  // Return true to make an access fail (register, true for a write).
  std::function<bool(std::uint8_t reg, bool write)> fault;
  // `address` is an image address in the flash (WriteError, WrongReadBack).
  void SetProgrammingFault(ProgrammingFault f, std::uint32_t address = kFlashStart) {
    programmingFault_ = f;
    faultAddress_ = address;
  }

  const std::array<std::uint8_t, kLightBlockSize>& LightBlock() const { return block_; }
  void SetLightBlock(const std::array<std::uint8_t, kLightBlockSize>& block) { block_ = block; }
  std::uint16_t LastTick() const { return lastTick_; }
  int TickCount() const { return tickCount_; }
  // Marker values written to 0x99, oldest first.
  const std::vector<std::uint8_t>& Markers() const { return markers_; }
  bool Programming() const { return programming_; }
  const std::array<std::uint8_t, kFlashSize>& Flash() const { return flash_; }

 private:
  void StoreChecksum();
  bool WriteMode(std::uint8_t value);

  EmulatedLightSettings settings_;
  std::array<std::uint8_t, kLightBlockSize> block_{};
  std::uint16_t lastTick_ = 0;
  int tickCount_ = 0;
  std::vector<std::uint8_t> markers_;

  // Programming state.
  std::uint8_t modeRegister_ = 0;
  bool entryStarted_ = false;
  bool programming_ = false;
  std::uint8_t operation_ = 0;  // erase, program or read
  bool restartStarted_ = false;
  std::uint32_t pointer_ = 0;   // offset into the flash
  std::array<std::uint8_t, kFlashSize> flash_{};
  ProgrammingFault programmingFault_ = ProgrammingFault::None;
  std::uint32_t faultAddress_ = kFlashStart;
};

}  // namespace light
