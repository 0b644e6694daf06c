// Boot-loader kind 3: the light controller reprogrammed register by register, here reached
// directly (as the audio driver reaches it) on the virtual clock.
#include "device/firmware/register_boot_loader.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <vector>

#include "device/firmware/firmware_updater.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/light_controller/emulated_light_controller.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "tests/support/echo_device.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"

namespace {

using device::firmware::FirmwareImage;
using device::firmware::FirmwareProgress;
using device::firmware::FirmwareUpdater;
using device::firmware::RegisterBootLoader;
using light::ProgrammingFault;

// The controller's registers without a driver in between; every access is logged.
class DirectPort : public device::firmware::RegisterPort {
 public:
  // One logged register access; for a read, data holds what the controller left in the buffer.
  struct Access {
    bool write;
    std::uint8_t reg;
    std::vector<std::uint8_t> data;
  };
  explicit DirectPort(light::LightController& controller) : controller_(controller) {}
  // Logged before forwarding, so a write that the controller refuses still shows in the log and in
  // Count.
  bool WriteRegister(std::uint8_t reg, std::span<const std::uint8_t> data) override {
    log.push_back({true, reg, {data.begin(), data.end()}});
    return controller_.Write(reg, data);
  }
  // Logged after the read, whether or not the read succeeded.
  bool ReadRegister(std::uint8_t reg, std::span<std::uint8_t> out) override {
    const bool ok = controller_.Read(reg, out);
    log.push_back({false, reg, {out.begin(), out.end()}});
    return ok;
  }
  // Equals the product id 0x5A50 that LightDevice passes to its echo class device.
  std::uint16_t Identification() const override { return 0x5A50; }
  // Counts the writes or the reads of one register; the tests use it for the chunks on 0xF2 and
  // the entry attempts on 0xFC.
  int Count(bool write, std::uint8_t reg) const {
    int n = 0;
    for (const Access& a : log) n += a.write == write && a.reg == reg;
    return n;
  }
  std::vector<Access> log;

 private:
  light::LightController& controller_;
};

// An image with code bytes over the controller's whole flash.
std::unique_ptr<FirmwareImage> LightImage(std::uint8_t salt) {
  // Bytes 0xC000 to 0xDFFF, 8192 in all, get the low byte of a * 7 + salt; at 0xC000 with salt 1
  // that is 0x01. Different salts give different images, so a run after a failed one passes
  // FlashHolds only if it rewrote the flash.
  auto image = std::make_unique<FirmwareImage>();
  image->fill(0xFF);
  for (std::uint32_t a = 0xC000; a < 0xE000; ++a) (*image)[a] = std::uint8_t(a * 7 + salt);
  return image;
}

class RegisterBootLoaderTest : public ::testing::Test {
 protected:
  platform::SimPump pump{1000};
  RecordingMainWindow window;
  FirmwareProgress progress{window};
  light::EmulatedLightController controller;
  DirectPort port{controller};
  // The loader waits on this pump's virtual clock, so the entry test can measure its pauses
  // exactly.
  RegisterBootLoader loader{pump};

  // Compares the controller's whole flash with the image from 0xC000 on; image bytes outside that
  // window are not checked.
  bool FlashHolds(const FirmwareImage& image) const {
    return std::equal(controller.Flash().begin(), controller.Flash().end(),
                      image.begin() + 0xC000);
  }
  // Keeps, in call order, the text after the 19-character prefix "SetFirmwareCaption ".
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const std::string& call : window.calls)
      if (call.starts_with("SetFirmwareCaption ")) out.push_back(call.substr(19));
    return out;
  }
};

TEST_F(RegisterBootLoaderTest, FullProcedureProgramsVerifiesAndRestarts) {
  const auto image = LightImage(1);
  EXPECT_EQ(loader.Run(port, *image, progress), 293);
  EXPECT_TRUE(FlashHolds(*image));
  EXPECT_FALSE(controller.Programming());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Device initial\u2026", "Data written in ...",
                                                  "Data Verification ...", "Device reboot\u2026",
                                                  "Firmware update is successful."}));
  // Entry: first byte, read back, second byte; then erase and program; 1024 chunks each way;
  // restart bytes and the identification.
  const std::vector<std::uint8_t> modeWrites = [&] {
    std::vector<std::uint8_t> v;
    for (const auto& a : port.log)
      if (a.write && a.reg == 0xFC) v.push_back(a.data[0]);
    return v;
  }();
  EXPECT_EQ(modeWrites, (std::vector<std::uint8_t>{0xA5, 0x5A, 0x95, 0x59, 0x4D, 0x3C, 0xC3}));
  // 8192 bytes in chunks of 8 give 1024 program writes and 1024 verifying reads.
  EXPECT_EQ(port.Count(true, 0xF2), 1024);
  EXPECT_EQ(port.Count(false, 0xF2), 1024);
  EXPECT_EQ(port.Count(false, 0x80), 1);
  EXPECT_TRUE(window.Called("SetFirmwareProgressRange 0 8192 0"));
  EXPECT_TRUE(window.Called("SetFirmwareProgressRange 0 16384 0"));
  // 819 is 8192 / 10 rounded down; 16384 equals 0xE000 - 0xA000, the same offset base as the
  // positions checked below.
  EXPECT_EQ(window.Count("StepFirmwareProgress 819"), 10);
  EXPECT_TRUE(window.Called("SetFirmwareProgress 8192"));  // 0xC000 - 0xA000, the first chunk
  EXPECT_TRUE(window.Called("SetFirmwareProgress 15872"));  // 0xDE00 - 0xA000
}

TEST_F(RegisterBootLoaderTest, OneByteAtTheStartWritesExactlyOneChunk) {
  auto image = std::make_unique<FirmwareImage>();
  image->fill(0xFF);
  (*image)[0xC000] = 0x12;
  // The last byte that is not 0xFF is 0xC000 itself, so one chunk of 8 is written, padded with
  // 0xFF.
  EXPECT_EQ(loader.Run(port, *image, progress), 293);
  ASSERT_EQ(port.Count(true, 0xF2), 1);
  for (const auto& a : port.log) {
    if (a.write && a.reg == 0xF2) {
      EXPECT_EQ(a.data,
                (std::vector<std::uint8_t>{0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
  }
  // The whole flash is verified nonetheless.
  EXPECT_EQ(port.Count(false, 0xF2), 1024);
  EXPECT_TRUE(FlashHolds(*image));
}

TEST_F(RegisterBootLoaderTest, EachFaultEndsWithItsStatusAndASecondRunSucceeds) {
  const struct {
    ProgrammingFault fault;
    int status;
  } cases[] = {
      {ProgrammingFault::NoAnswer, 286},
      {ProgrammingFault::WriteError, 288},
      {ProgrammingFault::WrongReadBack, 290},
      {ProgrammingFault::NoRestart, 292},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Each fault is armed before the failing run and cleared before the second run, which writes a
    // different image from the failed one.
    controller.SetProgrammingFault(c.fault, 0xD000);
    EXPECT_EQ(loader.Run(port, *LightImage(2), progress), c.status);
    // Whatever failed after the entry, the controller was told to leave programming mode.
    if (c.fault != ProgrammingFault::NoRestart) {
      EXPECT_FALSE(controller.Programming());
    }
    controller.SetProgrammingFault(ProgrammingFault::None);
    const auto image = LightImage(3);
    EXPECT_EQ(loader.Run(port, *image, progress), 293);
    EXPECT_TRUE(FlashHolds(*image));
  }
}

TEST_F(RegisterBootLoaderTest, EntryTriesThreeTimesWithItsPauses) {
  controller.SetProgrammingFault(ProgrammingFault::NoAnswer);
  const auto start = pump.Elapsed64();
  // Each attempt writes 0xFC once and reads it back once; none succeeds, so no chunk is sent and
  // the run returns 286.
  EXPECT_EQ(loader.Run(port, *LightImage(1), progress), 286);
  EXPECT_EQ(port.Count(true, 0xFC), 3);
  EXPECT_EQ(port.Count(false, 0xFC), 3);
  EXPECT_EQ(port.Count(true, 0xF2), 0);
  // Three read-backs after 500 ms, two pauses of 100 ms between the attempts.
  EXPECT_EQ(pump.Elapsed64() - start, 3 * 500u + 2 * 100u);
}

// A headset-like class whose light controller the test reaches directly.
class LightDevice : public testing_support::EchoClassDevice,
                    public device::firmware::RegisterProgrammable {
 public:
  LightDevice(const device::DeviceEnvironment& environment, DirectPort& port)
      : EchoClassDevice(environment, 0x1209, 0x5A50), port_(port) {}
  // Kind 3 is the register-by-register procedure, which FirmwareUpdater drives through
  // FirmwareRegisterPort.
  int BootLoaderKind() const override { return 3; }
  // The skipped fields take SIM001, X and 01 from the names fileFor writes, and the two %04x
  // fields read 0102 and the checksum.
  std::string FirmwareFilePattern() const override {
    return "Olvane-LightCtrl-ZT50WLB-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";
  }
  device::firmware::RegisterPort* FirmwareRegisterPort() override { return &port_; }

 private:
  DirectPort& port_;
};

TEST_F(RegisterBootLoaderTest, UpdaterRejectsDataOutsideTheFlashBeforeSendingAnything) {
  sim::SimHidBus bus{pump};
  device::firmware::FirmwareUpdater updater{bus, pump, window};
  LightDevice device({bus, pump, window}, port);
  TempDir dir;
  auto image = LightImage(4);
  // The name carries the checksum of the image as it stands, so the file passes the checksum check
  // and only its address range decides the outcome.
  const auto fileFor = [&](const FirmwareImage& img, std::uint32_t from) {
    char name[80];
    std::snprintf(name, sizeof name, "Olvane-LightCtrl-ZT50WLB-SIM001-X.01-0102-%04X.hex",
                  unsigned(device::firmware::ImageChecksum(img)));
    TempDir::Write(dir / name, sim::IntelHexText(img, from, 0xE000));
    window.firmwareFile = (dir / name).string();
  };

  (*image)[0xBFFF] = 0x00;  // one byte below the flash
  // Records start at 0xBFF0, so the byte at 0xBFFF, below the flash at 0xC000, is part of the
  // file.
  fileFor(*image, 0xBFF0);
  EXPECT_EQ(updater.UpdateFirmware(device, nullptr, false, nullptr),
            FirmwareUpdater::kFileRejected);
  EXPECT_TRUE(window.Called("MessageBox  | Firmware file error!"));
  // The file is rejected before any register is touched.
  EXPECT_TRUE(port.log.empty());

  (*image)[0xBFFF] = 0xFF;
  // With 0xBFFF erased again and the records starting at 0xC000, the same code bytes are accepted
  // and flashed.
  fileFor(*image, 0xC000);
  EXPECT_EQ(updater.UpdateFirmware(device, nullptr, false, nullptr), FirmwareUpdater::kDone);
  EXPECT_EQ(updater.LastStatus(), 293);
  EXPECT_TRUE(FlashHolds(*image));
}

}  // namespace
