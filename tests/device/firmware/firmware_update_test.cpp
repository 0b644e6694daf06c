// The update driver: choosing and checking the file, the question, and what is (not) sent.
#include <gtest/gtest.h>

#include "tests/device/firmware/firmware_fixture.h"
#include "tests/support/updatable_mouse.h"

namespace {

using device::firmware::FirmwareUpdater;

class RecordingFileField : public device::firmware::FirmwareFileField {
 public:
  std::vector<std::string> calls;
  void SetEnabled(bool enabled) override { calls.push_back(enabled ? "enabled" : "disabled"); }
  void ShowFileName(const std::u16string& file) override {
    calls.push_back("show " + utf16::ToUtf8(file));
  }
};

using FirmwareUpdateTest = FirmwareFixture;

// The file dialog with the class's filter and the default extension.
constexpr const char* kChooseFile =
    R"(ChooseFirmwareFile VYK FW file|Zentak2in1-GamingMouse-ZT50KQR-??????-*.??-????-???? .HEX)";

TEST_F(FirmwareUpdateTest, NoFileChosenReturnsMinusOneAndShowsNothing) {
  RecordingFileField field;
  EXPECT_EQ(updater.UpdateFirmware(*device, &field, false, nullptr), FirmwareUpdater::kNoFile);
  EXPECT_EQ(window.calls, (std::vector<std::string>{kChooseFile}));
  EXPECT_EQ(field.calls, (std::vector<std::string>{"disabled", "enabled"}));
  EXPECT_TRUE(mouse.Requests().empty());
  EXPECT_EQ(updater.UpdateDevice(), nullptr);
}

TEST_F(FirmwareUpdateTest, RejectedFilesShowTheFileErrorAndSendNothing) {
  const sim::FirmwareFile good = sim::MouseFirmwareFile(0x0099);
  std::string wrongChecksum = good.name;
  wrongChecksum.replace(wrongChecksum.size() - 8, 4, "0000");
  std::string mixedCase = good.name;
  mixedCase.replace(mixedCase.size() - 3, 3, "Hex");
  std::string noChecksum = good.name;
  noChecksum.erase(noChecksum.size() - 9, 5);
  // Sound records and a matching checksum, but data past the firmware's part of the flash.
  auto beyond = sim::MouseFirmwareImage(0x0099);
  beyond[0xF800] = 0x12;
  char beyondName[96];
  std::snprintf(beyondName, sizeof beyondName,
                "Zentak2in1-GamingMouse-ZT50KQR-SIM001-X.01-0099-%04X.hex",
                unsigned(device::firmware::ImageChecksum(beyond)));
  const struct {
    std::string name;
    std::string text;
  } cases[] = {
      {wrongChecksum, good.text},
      {mixedCase, good.text},
      {noChecksum, good.text},
      {"Olvane-LightCtrl-ZT50WLB-123456-AB.C1-0099-0000.hex", good.text},
      {good.name, ":0300300002337A1F\r\n"},  // a bad line checksum
      {beyondName, sim::IntelHexText(beyond, 0xC000, 0xF820)},
  };
  for (const auto& c : cases) {
    window.calls.clear();
    RecordingFileField field;
    const std::string path = Pick(c.name, c.text);
    EXPECT_EQ(updater.UpdateFirmware(*device, &field, false, nullptr),
              FirmwareUpdater::kFileRejected)
        << c.name;
    EXPECT_TRUE(window.Called("MessageBox GAMING MOUSE | Firmware file error!")) << c.name;
    EXPECT_EQ(field.calls, (std::vector<std::string>{"disabled", "show " + path, "enabled"}));
    EXPECT_TRUE(Captions().empty()) << c.name;
  }
  EXPECT_TRUE(mouse.Requests().empty());
}

TEST_F(FirmwareUpdateTest, DecliningReturnsZeroAndSendsNothing) {
  window.messageBoxAnswer = 2;
  Pick(sim::MouseFirmwareFile(0x0099));
  EXPECT_EQ(Update(), FirmwareUpdater::kDone);
  EXPECT_TRUE(window.Called(
      "MessageBox GAMING MOUSE | Are you sure to update the firmware?\n\n(FW: 0.99)"));
  EXPECT_TRUE(mouse.Requests().empty());
  EXPECT_TRUE(Captions().empty());
  EXPECT_FALSE(window.Called("EnableMainWindow false"));
  EXPECT_TRUE(FlashHolds(kOldVersion));
  EXPECT_EQ(updater.LastStatus(), 0);
}

TEST_F(FirmwareUpdateTest, OfferedFirmwareIsFlashedFromItsLinesWithoutQuestion) {
  const sim::FirmwareFile file = sim::MouseFirmwareFile(0x0099);
  device->offeredFirmwareFile = (dir / file.name).string();  // never written to disk
  device->firmwareFileLines = device::firmware::SplitFirmwareLines(file.text);
  EXPECT_EQ(updater.UpdateFirmware(*device, nullptr, true, nullptr), FirmwareUpdater::kDone);
  EXPECT_FALSE(window.Called(kChooseFile));
  for (const std::string& call : window.calls) EXPECT_FALSE(call.starts_with("MessageBox"));
  EXPECT_EQ(LastCaption(), "Firmware update is successful.");
  EXPECT_EQ(device->hidVersion, 0x0099);
}

TEST_F(FirmwareUpdateTest, KindWithoutProcedureRejectsTheFile) {
  testing_support::UpdatableMouse other({bus, pump, window}, 0x1209, 0x0001);
  other.kind = 1;
  Pick(sim::MouseFirmwareFile(0x0099));
  EXPECT_EQ(updater.UpdateFirmware(other, nullptr, false, nullptr), FirmwareUpdater::kFileRejected);
  EXPECT_TRUE(window.Called("MessageBox GAMING MOUSE | Firmware file error!"));
  EXPECT_TRUE(mouse.Requests().empty());
}

}  // namespace
