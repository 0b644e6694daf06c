// The mouse class's side of the protocol: interface match, transfers in pieces, the answers it
// takes and the fields they fill, what a write sends, the live settings and the desktop settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/light_sync_record.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"

namespace mouse_test {
namespace {

using mouse::protocol::kAnswerSize;
using platform::PointerSetting;

// An interface with the mouse's identifiers but its own descriptor.
sim::EmulatedIdentity IdentityWith(std::vector<std::uint8_t> descriptor, std::uint16_t vid = 0x1209) {
  sim::EmulatedIdentity id;
  id.attributes = {vid, 0x0001, 0x0099};
  id.reportDescriptor = std::move(descriptor);
  return id;
}

// The mouse's descriptor with one byte pair changed (usage page, report counts, report ID).
std::vector<std::uint8_t> MouseDescriptorWith(std::size_t at, std::uint8_t a, std::uint8_t b) {
  auto d = sim::EmulatedMouse::ReportDescriptor();
  d[at] = a;
  d[at + 1] = b;
  return d;
}

TEST_F(VykMouseTest, MatchesOnlyTheMousesVendorInterface) {
  CreateDevice();
  struct Case {
    const char* what;
    sim::EmulatedIdentity identity;
    bool matches;
  };
  const Case cases[] = {
      {"the mouse", IdentityWith(sim::EmulatedMouse::ReportDescriptor()), true},
      {"usage page 0xFF00", IdentityWith(MouseDescriptorWith(1, 0x00, 0xFF)), false},
      {"65-byte input reports", IdentityWith(MouseDescriptorWith(17, 0x95, 0x40)), false},
      {"65-byte output reports", IdentityWith(MouseDescriptorWith(23, 0x95, 0x40)), false},
      {"report ID 5", IdentityWith(MouseDescriptorWith(15, 0x85, 0x05)), false},
      {"another vendor", IdentityWith(sim::EmulatedMouse::ReportDescriptor(), 0x1208), false},
  };
  for (const Case& c : cases) {
    sim::EmulatedHidDevice candidate(bus, c.what, c.identity);
    candidate.Plug();
    pump.ProcessMessages();
    EXPECT_EQ(device->IsUsable(), c.matches) << c.what;
    candidate.Unplug();
    pump.ProcessMessages();
    EXPECT_FALSE(device->IsUsable()) << c.what;
  }
}

TEST_F(VykMouseTest, ReadsTheButtonAreaIn70PiecesAndTheSettingsInOne) {
  Attach();
  emulated->ClearRequests();
  ASSERT_TRUE(device->ReadMemory(0xC000, 4096));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 70u);
  for (std::size_t i = 0; i < 69; ++i) EXPECT_EQ(frames[i], (Frame{3, std::uint16_t(0xC000 + 59 * i), 59}));
  EXPECT_EQ(frames[69], (Frame{3, 0xCFE7, 25}));
  EXPECT_EQ(device->ImageMirror()[4095], emulated->Memory().Buttons()[4095]);

  emulated->ClearRequests();
  ASSERT_TRUE(device->ReadMemory(0xBE00, 59));
  EXPECT_EQ(Frames(), (std::vector<Frame>{{3, 0xBE00, 59}}));
}

TEST_F(VykMouseTest, OnlyAnswersOf63DataBytesAreTakenAndEndAWait) {
  Attach();
  emulated->SetSilent(true);
  for (std::size_t size : {kAnswerSize - 1, kAnswerSize}) {
    std::vector<std::uint8_t> echo(size, 0);
    echo[0] = 3;
    bool accepted = false;
    pump.PostAfter(10, [&] { accepted = device->OfferInputReport(*device->hidInterface, 4, echo.data(), size); });
    const platform::Tick start = pump.Now();
    const bool echoed = device->SendCommand(3, 0xBE00, nullptr, 59);
    const platform::Tick waited = platform::Elapsed(start, pump.Now());
    if (size == kAnswerSize) {
      EXPECT_TRUE(accepted);
      EXPECT_TRUE(echoed);
      EXPECT_LT(waited, 20u);
    } else {
      EXPECT_FALSE(accepted);
      EXPECT_FALSE(echoed);
      EXPECT_GE(waited, 5000u);
    }
  }
  std::uint8_t other[kAnswerSize] = {3};
  EXPECT_FALSE(device->AcceptInputReport(5, other, kAnswerSize));
}

// Follows every read answer with a status answer, both due in the same frame.
class ChattyMouse : public sim::EmulatedMouse {
 public:
  using EmulatedMouse::EmulatedMouse;

 protected:
  bool HandleCommand(std::uint8_t code, std::uint16_t address, std::uint8_t length,
                     const std::uint8_t* payload) override {
    const bool answered = EmulatedMouse::HandleCommand(code, address, length, payload);
    if (code == kRead) SendStatus();
    return answered;
  }
};

TEST_F(VykMouseTest, AnEchoFollowedByAnotherReportInOneBatchStillEndsItsWait) {
  CreateDevice();
  emulated = std::make_unique<ChattyMouse>(bus);
  emulated->Plug();
  pump.Advance(1);
  ASSERT_TRUE(device->IsUsable());
  const platform::Tick start = pump.Now();
  EXPECT_TRUE(device->ReadMemory(0xBE00, 59));
  EXPECT_LT(platform::Elapsed(start, pump.Now()), 20u);
  EXPECT_EQ(device->answerCommand, 1);  // the status answer came after the echo
}

TEST_F(VykMouseTest, ReadAnswersFillTheMirrorOnlyWithinAnArea) {
  Attach();
  const auto settingsBefore = device->SettingsMirror();
  const auto imageBefore = device->ImageMirror();
  auto answer = [&](std::uint16_t address, std::uint8_t length, std::uint8_t fill,
                    std::uint8_t code = 3) {
    std::uint8_t a[kAnswerSize] = {code, std::uint8_t(address), std::uint8_t(address >> 8),
                                   length};
    std::fill(a + 4, a + kAnswerSize, fill);
    EXPECT_TRUE(device->AcceptInputReport(4, a, kAnswerSize));
  };
  answer(0xBE31, 11, 0xEE);  // would end past 0xBE3A: dropped
  answer(0xBDFF, 2, 0xEE);   // starts before the area: dropped
  answer(0xCFFF, 2, 0xEE);   // ends past 0xCFFF: dropped
  EXPECT_EQ(device->SettingsMirror(), settingsBefore);
  EXPECT_EQ(device->ImageMirror(), imageBefore);

  answer(0xBE30, 11, 0xAA);  // bytes 48-58
  for (std::size_t i = 0; i < 59; ++i)
    EXPECT_EQ(device->SettingsMirror()[i], i >= 48 ? 0xAA : settingsBefore[i]) << i;
  answer(0xCFC5, 200, 0xBB);  // length counts as 59: the last 59 bytes of the image
  EXPECT_EQ(device->ImageMirror()[4096 - 59], 0xBB);
  EXPECT_EQ(device->ImageMirror()[4095], 0xBB);
  EXPECT_EQ(device->ImageMirror()[4096 - 60], imageBefore[4096 - 60]);
  // Memory answers go to the general mirror, never to these two; what would lie past its end
  // is dropped.
  answer(0xBE00, 59, 0xCC, 0x82);
  answer(0xFFF0, 59, 0xCC, 0x82);
  EXPECT_EQ(device->SettingsMirror()[0], settingsBefore[0]);
}

TEST_F(VykMouseTest, StatusAnswerUpdatesTheActiveProfileFieldByField) {
  Attach();
  mouse::MouseSettingsBlock& s = device->Profiles().Profile(0).settings;
  s.dpiLevels[4].enabled = 0;
  const std::uint8_t rateBefore = s.reportRate;
  pages.statusParts = 0;
  const int liveBefore = emulated->LiveSettingsCount();

  std::uint8_t status[kAnswerSize] = {1, 3, 4};
  status[16] = 1;
  status[17] = 0x02;
  status[18] = 0x77;
  status[19] = 0xFF;  // a second table is ignored: the first one after attaching counts
  EXPECT_TRUE(device->AcceptInputReport(4, status, kAnswerSize));
  EXPECT_EQ(s.reportRate, rateBefore);  // code 3 is no report rate
  EXPECT_EQ(s.dpiLevel, 4);
  EXPECT_EQ(s.dpiLevels[4].enabled, 1);
  EXPECT_EQ(s.lightingMode, 0x02);
  EXPECT_EQ(device->SensorId(), 0x77);
  EXPECT_EQ((*device->DpiValues())[0], 400);
  EXPECT_EQ(device->SettingsMirror()[1], 4);
  EXPECT_EQ(device->SettingsMirror()[2], 0x02);
  EXPECT_EQ(pages.statusParts, 1);
  pump.Advance(5);
  EXPECT_EQ(emulated->LiveSettingsCount(), liveBefore + 1);

  status[1] = 8;
  status[2] = 6;     // no such level
  status[16] = 0;    // lighting byte not valid
  status[17] = 0x7F;
  device->AcceptInputReport(4, status, kAnswerSize);
  EXPECT_EQ(s.reportRate, 8);
  EXPECT_EQ(s.dpiLevel, 4);
  EXPECT_EQ(s.lightingMode, 0x02);
}

TEST_F(VykMouseTest, DpiTableIsReadOncePerAttachment) {
  Attach();
  EXPECT_EQ(pages.dpiTable, 1);
  ASSERT_TRUE(device->DpiValues());
  EXPECT_EQ((*device->DpiValues())[8], 6400);
  emulated->Unplug();
  pump.ProcessMessages();
  EXPECT_FALSE(device->DpiValues());
  emulated->Plug();
  pump.Advance(1);
  EXPECT_EQ(pages.dpiTable, 2);
}

TEST_F(VykMouseTest, UnchangedWriteSendsOnlyBeginAndEnd) {
  Attach();
  emulated->ClearRequests();
  window.busyEntered = 0;
  device->WriteDeviceProfile(true, false);
  EXPECT_EQ(Frames(), (std::vector<Frame>{{2, 0, 0}, {7, 0, 0}}));
  EXPECT_EQ(window.busyEntered, 1);
  EXPECT_EQ(window.depth, 0);
}

TEST_F(VykMouseTest, ForcedWriteSendsTheSettingsAndAllEightBlocks) {
  Attach();
  emulated->ClearRequests();
  device->WriteDeviceProfile(true, true);
  std::vector<Frame> expected = {{2, 0, 0}, {5, 0xBE00, 59}};
  for (std::uint16_t k = 0; k < 8; ++k) {
    const std::uint16_t block = std::uint16_t(0xC000 + 0x200 * k);
    expected.push_back({6, block, 0});
    for (std::uint16_t piece = 0; piece < 8; ++piece)
      expected.push_back({4, std::uint16_t(block + 59 * piece), 59});
    expected.push_back({4, std::uint16_t(block + 472), 40});
  }
  expected.push_back({7, 0, 0});
  EXPECT_EQ(Frames(), expected);
  EXPECT_EQ(MouseSettings(), SettingsOf(device->Profiles().Current()));
}

TEST_F(VykMouseTest, ChangedBlocksAloneAreWrittenAndAFailedWriteStillEndsTheSequence) {
  Attach();
  device->Profiles().Current().Button(10).block.action = 77;  // same block, new action ID
  device->Profiles().Current().Button(10).block.kind = 0;
  emulated->ClearRequests();
  device->CommitProfile(true);
  auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u + 1u + 9u);
  EXPECT_EQ(frames[1], (Frame{6, 0xC400, 0}));  // button 11 lives in block 2

  device->Profiles().Current().settings.lightSpeed = 1;
  device->Profiles().Current().Button(0).block.action = 14;
  emulated->SetSilent(true);
  emulated->ClearRequests();
  device->CommitProfile(true);
  frames = Frames();
  ASSERT_EQ(frames.size(), 1u);  // no echo to command 2: nothing more is sent
  emulated->SetSilent(false);
  emulated->ClearRequests();
  device->CommitProfile(true);
  EXPECT_EQ(Frames().front(), (Frame{2, 0, 0}));
  EXPECT_EQ(Frames()[1], (Frame{5, 0xBE00, 59}));
}

TEST_F(VykMouseTest, LiveSettingsCarryTheMarkerAndSendBrightness3As4) {
  Attach();
  mouse::MouseSettingsBlock& s = device->Profiles().Current().settings;
  s.lightBrightness = 3;
  device->SendLiveSettings(false, false);
  ASSERT_TRUE(emulated->LiveSettings());
  auto live = *emulated->LiveSettings();
  EXPECT_EQ(live[4], 4);
  EXPECT_EQ(live[57], 0x32);
  EXPECT_EQ(live[58], 0x32);
  EXPECT_EQ(live[0], s.reportRate);
  EXPECT_EQ(s.lightBrightness, 3);  // the profile keeps what it holds

  window.busyEntered = 0;
  device->OnMainWindowClosing(false);
  live = *emulated->LiveSettings();
  EXPECT_EQ(live[57], 0);
  EXPECT_EQ(live[58], 0);
  EXPECT_EQ(window.busyEntered, 1);
  device->OnMainWindowClosing(true);
  EXPECT_EQ(window.busyEntered, 1);
  EXPECT_EQ((*emulated->LiveSettings())[57], 0);
}

TEST_F(VykMouseTest, PointerSettingsAreAppliedWithinTheirRangesOnly) {
  Attach();
  mouse::MouseHostSettings& host = device->Profiles().Profile(0).host;
  struct Case {
    int speed, doubleClick, lines;
    bool onePage;
    int wantSpeed, wantDoubleClick, wantWheel;
  };
  const Case cases[] = {
      {20, 900, 3, true, 20, 900, platform::kWheelOnePage},
      {0, 199, 12, true, 20, 900, platform::kWheelOnePage},  // all out of range: unchanged
      {1, 200, 11, false, 1, 200, 11},
      {21, 901, 0, false, 1, 200, 11},
  };
  for (const Case& c : cases) {
    host.pointerSpeed = c.speed;
    host.doubleClickTime = c.doubleClick;
    host.scrollLines = c.lines;
    host.scrollOnePage = c.onePage;
    device->ApplyWindowsMouseSettings(0);
    EXPECT_EQ(pointer->Read(PointerSetting::kPointerSpeed), c.wantSpeed);
    EXPECT_EQ(pointer->Read(PointerSetting::kDoubleClickTime), c.wantDoubleClick);
    EXPECT_EQ(pointer->Read(PointerSetting::kWheelLines), c.wantWheel);
  }
  // The factory profile turned acceleration off when the mouse attached.
  EXPECT_EQ(pointer->Read(PointerSetting::kAcceleration), 0);
  pointer->ClearWrites();
  device->ApplyWindowsMouseSettings(0);
  EXPECT_TRUE(pointer->Writes().empty());  // nothing differs: nothing written
}

TEST_F(VykMouseTest, PointerSettingsStayAloneWithoutAUsableMouseInRange) {
  CreateDevice();
  device->ApplyWindowsMouseSettings(0);
  EXPECT_TRUE(pointer->Writes().empty());
  sim::EmulatedMouseOptions old;
  old.firmwareVersion = 0x0100;
  PlugMouse(old);
  ASSERT_TRUE(device->IsUsable());
  EXPECT_FALSE(device->firmwareInRange);
  EXPECT_TRUE(pointer->Writes().empty());
}

TEST_F(VykMouseTest, LightSyncOverridesTheLightingUntilItEnds) {
  Attach();
  mouse::MouseSettingsBlock& s = device->Profiles().Current().settings;
  const auto original = SettingsOf(device->Profiles().Current());
  LightSyncRecord sync{};
  sync.effect = 2;
  sync.randomMode = 0;
  sync.brightness = 3;
  sync.speed = 1;
  sync.color = 0x00336699;  // red 0x99, green 0x66, blue 0x33
  device->ApplyLightSync(&sync, false);
  EXPECT_TRUE(device->LightSyncRunning());
  EXPECT_EQ(s.lightingMode, mouse::kBlink);
  EXPECT_EQ(s.lightSpeed, 2);
  EXPECT_EQ(s.lightBrightness, 4);
  EXPECT_EQ(s.leds[4].red, 0x99);
  EXPECT_EQ(s.leds[4].blue, 0x33);
  EXPECT_EQ((*emulated->LiveSettings())[2], mouse::kBlink);
  sync.effect = 7;  // unknown effect: the effect stays, the colour mode follows
  sync.randomMode = 1;
  device->ApplyLightSync(&sync, false);
  EXPECT_EQ(s.lightingMode, mouse::kBlink | device::LightMode::kRandomColours);

  device->ApplyLightSync(nullptr, false);
  EXPECT_FALSE(device->LightSyncRunning());
  EXPECT_EQ(SettingsOf(device->Profiles().Current()), original);
  EXPECT_EQ(pages.lighting, 3);

  device->ApplyLightSync(&sync, true);  // applied for good
  EXPECT_FALSE(device->LightSyncRunning());
  device->ApplyLightSync(nullptr, false);
  EXPECT_EQ(s.lightSpeed, 2);
}

TEST_F(VykMouseTest, LightSyncRestoresIntoTheProfileItCameFrom) {
  Attach();
  const auto profile0 = SettingsOf(device->Profiles().Profile(0));
  const auto profile1 = SettingsOf(device->Profiles().Profile(1));
  LightSyncRecord sync{};
  sync.color = 0x0000FF00;
  device->ApplyLightSync(&sync, false);
  device->SelectProfile(1);
  device->ApplyLightSync(nullptr, false);
  EXPECT_EQ(SettingsOf(device->Profiles().Profile(0)), profile0);
  EXPECT_EQ(SettingsOf(device->Profiles().Profile(1)), profile1);
}

TEST_F(VykMouseTest, ClassConstants) {
  CreateDevice();
  EXPECT_EQ(device->OutputReportId(), 4);
  EXPECT_EQ(device->TickReportId(), 0x3F);
  EXPECT_TRUE(device->HasSmartKeyMenu());
  EXPECT_FALSE(device->HasDpiShiftMenu());
  EXPECT_EQ(device->DeviceImageFile(), "vyk_mouse_image.jpg");
  EXPECT_EQ(device->DisplayNameTextIndex(), 127);
  EXPECT_EQ(device->LightSyncKindMask(), 2);
  EXPECT_EQ(device->FirmwareFileDescription(), "VYK FW file");
  EXPECT_EQ(device->FirmwareFileMask(), R"(Zentak2in1-GamingMouse-ZT50KQR-??????-*.??-????-????)");
  EXPECT_EQ(device->MinFirmwareVersion(), 0x0001);
  EXPECT_EQ(device->MaxFirmwareVersion(), 0x0099);
  EXPECT_EQ(device->BootLoaderKind(), 2);
  EXPECT_EQ(device->BootLoaderParameter(), 0);
  EXPECT_EQ(device->ProfileFileExtension(), ".VYK");
  EXPECT_EQ(device->ProfileFileTitle(), "VYK Profile");
  EXPECT_EQ(device->vendorId, 0x1209);
  EXPECT_EQ(device->productId, 0x0001);
}

}  // namespace
}  // namespace mouse_test
