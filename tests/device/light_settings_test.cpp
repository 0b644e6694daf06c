/*
 * Checks the light-synchronisation record in its fixed 50-byte file form, the load, save and reset
 * cycle around that file, and how SendLightSettings hands a record to the devices a DeviceManager
 * holds. Before each file test the roots point at a fresh temporary folder, and both the saved and
 * the working copies are reset to the defaults. A load keeps a valid file and adopts it into both
 * copies. A missing or damaged file is instead rewritten with the defaults, which the working copy
 * then takes. The device test builds four recording devices and compares, case by case, the calls
 * each one received.
 */
#include "device/light_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/device_manager.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/echo_device.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"

using namespace device;

namespace {

// The default file, computed by hand: breathing, random off, brightness 3, speed 1, no kinds,
// red, the nine swatches; checksum 0x5678 + 3702 (the byte sum) = 0x64EE.
const LightSyncFile kDefaultFile = {0x01, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00,
                                    0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00,
                                    0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                    0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00,
                                    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEE, 0x64};

// Copies the bytes one for one into a string, so a file form can be written with TempDir::Write or
// compared with what TempDir::Read returns.
std::string AsText(const LightSyncFile& file) { return std::string(file.begin(), file.end()); }

class LightSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Places the data folder below the temporary folder, so File() is where load and save read and
    // write, and each test starts with no file there.
    dir.UseAsRoots();
    // Both accessors return references; resetting them here keeps a record changed by an earlier
    // test from reaching this one.
    SavedLightSettings() = WorkingLightSettings() = DefaultLightSettings();
  }
  std::filesystem::path File() const { return dir / "data" / "config" / "lightSyncData.bin"; }
  TempDir dir;
};

}  // namespace

// Encoding the defaults must give the hand-computed bytes, and decoding those bytes then encoding
// again must give them back unchanged.
TEST_F(LightSettingsTest, DefaultsEncodeToTheFixedFile) {
  EXPECT_EQ(EncodeLightSyncFile(DefaultLightSettings()), kDefaultFile);
  auto decoded = DecodeLightSyncFile(kDefaultFile);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(EncodeLightSyncFile(*decoded), kDefaultFile);
}

TEST_F(LightSettingsTest, MissingFileIsCreatedWithTheDefaults) {
  LoadLightSettings();
  EXPECT_EQ(TempDir::Read(File()), AsText(kDefaultFile));
  // Colour 0x0000FF is stored as FF 00 00 00 at offset 8, the byte the file comment calls red.
  EXPECT_EQ(WorkingLightSettings().effect, kLightEffectBreathing);
  EXPECT_EQ(WorkingLightSettings().brightness, 3);
  EXPECT_EQ(WorkingLightSettings().speed, 1);
  EXPECT_EQ(WorkingLightSettings().color, 0x0000FFu);
}

TEST_F(LightSettingsTest, AValidFileIsKeptAsItIs) {
  LightSyncRecord custom = DefaultLightSettings();
  custom.effect = kLightEffectBlink;
  custom.randomMode = 1;
  custom.kindMask = 1u << kLightKindMouse | 1u << kLightKindHeadset;
  custom.color = 0x123456;
  custom.swatches[2] = 0xABCDEF;
  const LightSyncFile bytes = EncodeLightSyncFile(custom);
  // Offsets of the fields in the file.
  EXPECT_EQ(bytes[0], 2);
  // Offset 0 holds the effect code (breathing is 1 in the default file, blink is 2) and offset 1
  // holds the random flag.
  EXPECT_EQ(bytes[1], 1);
  // The kind mask sits at offset 4; the mouse and headset kinds give 0x0A, bits 1 and 3.
  EXPECT_EQ(bytes[4], 0x0A);
  // The colour occupies offsets 8–11, low byte first, so 0x123456 puts 0x56 at 8 and 0x12 at 10.
  EXPECT_EQ(bytes[8], 0x56);
  EXPECT_EQ(bytes[10], 0x12);
  // Swatch i starts at offset 12 + 4·i, so swatches[2] begins at 20; the nine swatches end at 47,
  // and the checksum is stored low byte first at 48–49.
  EXPECT_EQ(bytes[20], 0xEF);
  TempDir::Write(File(), AsText(bytes));

  LoadLightSettings();
  EXPECT_EQ(EncodeLightSyncFile(SavedLightSettings()), bytes);
  EXPECT_EQ(EncodeLightSyncFile(WorkingLightSettings()), bytes);
  EXPECT_EQ(TempDir::Read(File()), AsText(bytes));
}

TEST_F(LightSettingsTest, DamagedFilesAreReplacedByTheDefaults) {
  LightSyncRecord custom = DefaultLightSettings();
  custom.effect = kLightEffectFull;
  custom.color = 0x00FF00;
  const std::string good = AsText(EncodeLightSyncFile(custom));
  std::string wrongSum = good;
  // Flips one bit of the checksum's high byte while the fields stay intact.
  wrongSum[49] ^= 0x01;
  std::string flippedField = good;
  // Speed is 1 in this record, so writing 2 changes a field while the stored sum stays as it was.
  flippedField[3] = 2;  // the sum no longer matches
  // These cases cover two sum mismatches, 49 bytes, 51 bytes, 48 bytes and an empty file; each one
  // must be replaced by the 50 default bytes.
  const std::string cases[] = {wrongSum,    flippedField,       good.substr(0, 49),
                               good + '\0', good.substr(0, 48), ""};
  for (const std::string& content : cases) {
    TempDir::Write(File(), content);
    SavedLightSettings() = custom;
    LoadLightSettings();
    EXPECT_EQ(TempDir::Read(File()), AsText(kDefaultFile)) << "size " << content.size();
    EXPECT_EQ(EncodeLightSyncFile(WorkingLightSettings()), kDefaultFile);
  }
}

TEST_F(LightSettingsTest, SaveWritesTheSavedCopyAndResetRestoresDefaults) {
  // Brightness is stored at offset 2 and speed at offset 3, which the checks on written[2] and
  // written[3] below confirm.
  SavedLightSettings().speed = 2;
  SavedLightSettings().brightness = 0;
  ASSERT_TRUE(SaveLightSettings());  // also makes the missing "config/"
  const std::string written = TempDir::Read(File());
  EXPECT_EQ(written, AsText(EncodeLightSyncFile(SavedLightSettings())));
  EXPECT_EQ(written[2], 0);
  EXPECT_EQ(written[3], 2);

  // The reset is checked only through the saved copy; the file is not read again afterwards.
  ResetLightSettings();
  EXPECT_EQ(EncodeLightSyncFile(SavedLightSettings()), kDefaultFile);
}

namespace {

// A device that records what light synchronisation hands it: "preview", "permanent" or "none".
class SyncRecordingDevice : public testing_support::EchoClassDevice {
 public:
  using EchoClassDevice::EchoClassDevice;
  int kinds = 0;
  bool joins = true;
  std::vector<std::string> calls;
  int LightSyncKindMask() const override { return kinds; }
  bool JoinsLightSync() const override { return joins; }
  void ApplyLightSync(const LightSyncRecord* record, bool permanent) override {
    calls.push_back(!record ? "none" : permanent ? "permanent" : "preview");
  }
};

}  // namespace

TEST(SendLightSettingsTest, EachPresentJoiningDeviceFollowsOrEndsItsPreviewByItsKinds) {
  platform::SimPump pump{5000};
  sim::SimHidBus bus{pump};
  RecordingMainWindow window;
  DeviceManager devices{bus, pump, window};
  // A mouse and a headset (virtual, so present), a keyboard that does not join, and a second
  // mouse whose hardware is not plugged in.
  struct Made {
    int kinds;
    bool joins;
    bool present;
  };
  // Kind masks: 0x02 for a mouse, 0x08 for the headset and 0x01 for the keyboard. The fourth entry
  // is a second 0x02 mouse.
  const Made made[] = {
      {0x02, true, true}, {0x08, true, true}, {0x01, false, true}, {0x02, true, false}};
  std::vector<DeviceFactory> factories;
  for (const Made& m : made)
    factories.push_back([m](const device::DeviceEnvironment& environment) {
      // Devices marked present get -1 for both IDs. The absent one gets a vendor and product pair
      // that nothing on the bus answers.
      auto d = std::make_unique<SyncRecordingDevice>(environment, m.present ? -1 : 0x1234,
                                                     m.present ? -1 : 0x0009);
      d->kinds = m.kinds;
      d->joins = m.joins;
      return d;
    });
  ASSERT_TRUE(devices.CreateDevices(factories));
  // Swaps the recorded calls out, so each case sees only the calls its own SendLightSettings made.
  auto calls = [&](int i) {
    auto& d = static_cast<SyncRecordingDevice&>(*devices.DeviceAt(i));
    std::vector<std::string> out;
    out.swap(d.calls);
    return out;
  };
  using V = std::vector<std::string>;

  struct Case {
    const char* what;
    bool hasRecord;
    std::uint32_t mask;
    bool permanent;
    int kind;
    V mouse, headset;
  };
  // With kind -1 every joining, present device is called: a device whose kind bit is in the mask
  // gets the record, and the rest get null ("none"). A kind of 3 or 1 limits the call to devices
  // of bit 1 << kind. Kind 6, bit 0x40, matches no device, so nothing is called.
  const Case cases[] = {
      {"preview, mouse chosen", true, 0x02, false, -1, {"preview"}, {"none"}},
      {"apply, both chosen", true, 0x0A, true, -1, {"permanent"}, {"permanent"}},
      {"only the headset's kind", true, 0x0A, false, 3, {}, {"preview"}},
      {"the mouse's kind, unchosen", true, 0x08, false, 1, {"none"}, {}},
      {"a kind nobody has", true, 0xFF, false, 6, {}, {}},
      {"end of the preview", false, 0, false, -1, {"none"}, {"none"}},
  };
  for (const Case& c : cases) {
    LightSyncRecord record = DefaultLightSettings();
    record.kindMask = c.mask;
    SendLightSettings(devices, c.hasRecord ? &record : nullptr, c.permanent, c.kind);
    EXPECT_EQ(calls(0), c.mouse) << c.what;
    EXPECT_EQ(calls(1), c.headset) << c.what;
    // The keyboard does not join and the fourth mouse is absent, so neither is ever called.
    EXPECT_EQ(calls(2), V{}) << c.what;
    EXPECT_EQ(calls(3), V{}) << c.what;
  }
  // 0x02 | 0x08 | 0x01 = 0x0B: the keyboard counts as present even though it does not join.
  EXPECT_EQ(devices.PresentKindMask(), 0x0B);
  devices.DestroyDevices();
}
