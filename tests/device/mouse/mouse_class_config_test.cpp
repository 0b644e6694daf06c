// The mouse's class configuration file as a device object reads it at construction: the factory
// copy shipped in the resource folder, the IDs, the active profile and their write-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ini_file.h"
#include "common/paths.h"
#include "device/class_device.h"
#include "device/mouse/mouse_profile_store.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The smallest device class that reads the mouse's configuration file.
class ConfigProbe : public device::TClassDevice {
 public:
  // The configuration is loaded in the constructor, so the ID and profile fields are already
  // filled when Construct() returns.
  explicit ConfigProbe(const device::DeviceEnvironment& env) : TClassDevice(env) {
    LoadClassConfig(mouse::MouseProfileStore::kConfigFile);
  }
  // The remaining overrides return fixed values; these tests read only the fields that the
  // constructor's load sets.
  std::uint8_t OutputReportId() const override { return 4; }
  void DeleteDataFiles() override {}
  std::string DeviceImageFile() const override { return {}; }
  int DisplayNameTextIndex() const override { return 127; }
  int LightSyncKindMask() const override { return 2; }
  std::uint16_t MinFirmwareVersion() const override { return 0x0001; }
  std::uint16_t MaxFirmwareVersion() const override { return 0x0099; }
  std::string ProfileFileExtension() const override { return ".VYK"; }
  std::string ProfileFileTitle() const override { return "VYK Profile"; }
  bool SupportsFirmwareUpdate() const override { return true; }
  int BootLoaderKind() const override { return 2; }
  std::string FirmwareFileMask() const override { return {}; }
  std::string FirmwareFilePattern() const override { return {}; }
  int BootLoaderParameter() const override { return 0; }
};

class MouseClassConfig : public ::testing::Test {
 protected:
  // Places res/ and data/ below the temporary folder, where the two paths below look for the
  // factory copy and the working copy.
  void SetUp() override { dir.UseAsRoots(); }
  ConfigProbe& Construct() {
    probe = std::make_unique<ConfigProbe>(device::DeviceEnvironment{bus, pump, window});
    return *probe;
  }
  fs::path Factory() { return dir / "res" / "vyk_mouse_config-set.ini"; }
  fs::path Config() { return dir / "data" / "vyk_mouse_config.ini"; }

  TempDir dir;
  platform::SimPump pump;
  sim::SimHidBus bus{pump};
  device::NullMainWindowPort window;
  std::unique_ptr<ConfigProbe> probe;
};

// No working copy exists yet, so it is made from the factory copy. An empty PID reads as -1 and is
// written back as FFFFFFFF, and ActiveProfile 3 also sets currentProfile.
TEST_F(MouseClassConfig, HexIdsAreReadAndEmptyOnesWrittenBackAsMinusOne) {
  TempDir::Write(Factory(), "[Setting]\nVID=1A2C\nPID=\nActiveProfile=3\n");
  ConfigProbe& mouse = Construct();
  EXPECT_EQ(mouse.vendorId, 0x1A2C);
  EXPECT_EQ(mouse.productId, -1);
  EXPECT_EQ(mouse.activeProfile, 3);
  EXPECT_EQ(mouse.currentProfile, 3);
  EXPECT_EQ(TempDir::Read(Config()), "[Setting]\nVID=1A2C\nPID=FFFFFFFF\nActiveProfile=3\n");
}

// An existing working copy is used instead of the factory copy. ActiveProfile 9 lies outside 0–4
// and becomes 0 in memory, but the file keeps its 9.
TEST_F(MouseClassConfig, AnExistingFileSurvivesAChangedFactoryCopy) {
  TempDir::Write(Factory(), "[Setting]\nVID=0001\nPID=0002\n");
  TempDir::Write(Config(), "[Setting]\nVID=1A2C\nPID=0102\nActiveProfile=9\n");
  ConfigProbe& mouse = Construct();
  EXPECT_EQ(mouse.vendorId, 0x1A2C);
  EXPECT_EQ(mouse.productId, 0x0102);
  EXPECT_EQ(mouse.activeProfile, 0);  // outside 0-4
  EXPECT_EQ(TempDir::Read(Config()), "[Setting]\nVID=1A2C\nPID=0102\nActiveProfile=9\n");
}

// The factory file that ships with the program names the emulated mouse.
TEST_F(MouseClassConfig, ShippedFactoryFileNamesTheEmulatedMouse) {
  // Resources are read from the source data folder, while the working copy goes below the
  // temporary folder.
  paths::SetRoots(ZENTAK_SOURCE_DATA_DIR, dir / "data");
  ConfigProbe& mouse = Construct();
  EXPECT_EQ(mouse.vendorId, 0x1209);
  EXPECT_EQ(mouse.productId, 0x0001);
  EXPECT_EQ(mouse.activeProfile, 0);
  // The working copy is created from the shipped factory file.
  EXPECT_TRUE(fs::exists(Config()));
}

}  // namespace
