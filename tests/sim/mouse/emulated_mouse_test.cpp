/*
 * Drives an emulated mouse on a simulated HID bus from the host side and checks its vendor
 * interface, its factory memory image, the command-frame protocol, the status it sends when its
 * own buttons are pressed, its feature reports, and start-up with given images or damaged
 * checksums. Start installs the bus data handler before the mouse is plugged in, processes the
 * plug-in, and then checks out the device handle. Command writes one 64-byte output report and
 * advances the pump. Tests then look both at the collected answers and at the mouse's memory,
 * reached directly through `mouse`.
 */
#include "sim/mouse/emulated_mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/plug_emulated_mouse.h"

namespace {

using platform::HidDevice;
using platform::HidReportType;
using sim::EmulatedMouse;
using sim::EmulatedMouseOptions;
using sim::MouseMemory;

// The host side, done by hand: claims the mouse interface, writes command frames and collects
// the answers.
class EmulatedMouseTest : public ::testing::Test {
 protected:
  void Start(EmulatedMouseOptions options = {}) {
    // The handler is installed before the mouse is plugged in, so no answer is lost. Every answer
    // must arrive on report ID 4, and only the bytes after the ID are kept.
    bus.SetDeviceDataHandler([this](HidDevice&, std::uint8_t id, const std::uint8_t* p,
                                    std::size_t n) {
      EXPECT_EQ(id, 4);
      answers.emplace_back(p, p + n);
    });
    mouse = &sim::PlugEmulatedMouse(bus, std::move(options));
    // The plug-in has to be processed before CheckOut can find the device. The predicate accepts
    // any device, so this relies on the mouse being the only one on this bus.
    pump.ProcessMessages();
    hid = bus.CheckOut([](HidDevice&) { return true; });
    ASSERT_NE(hid, nullptr);
  }
  // Sends one command frame and lets the USB latency pass.
  void Command(std::uint8_t code, std::uint16_t address, std::uint8_t length,
               std::vector<std::uint8_t> payload = {}) {
    // Frame layout: byte 0 is report ID 4, byte 1 the command code, bytes 2-3 the address low byte
    // first, byte 4 the length, and the payload from byte 5. For example, 0xBE30 goes out as 0x30,
    // 0xBE. A payload may hold at most 59 bytes (64 - 5), and unused bytes stay zero.
    std::vector<std::uint8_t> frame(64, 0);
    frame[0] = 4;
    frame[1] = code;
    frame[2] = std::uint8_t(address);
    frame[3] = std::uint8_t(address >> 8);
    frame[4] = length;
    std::copy(payload.begin(), payload.end(), frame.begin() + 5);
    std::size_t written = 0;
    ASSERT_TRUE(hid->WriteOutputReport(frame.data(), frame.size(), written));
    // Two ticks of simulated time let the answer arrive. Tests read `answers` right after Command
    // and depend on this wait.
    pump.Advance(2);
  }
  // Returns a copy, so a snapshot taken before some commands can be compared with the settings
  // afterwards.
  std::vector<std::uint8_t> Settings() const {
    return {mouse->Memory().Settings().begin(), mouse->Memory().Settings().end()};
  }

  platform::SimPump pump;
  sim::SimHidBus bus{pump};
  EmulatedMouse* mouse = nullptr;
  HidDevice* hid = nullptr;
  // Answers in arrival order, each without its report ID byte, so a full 64-byte answer is stored
  // as 63 bytes.
  std::vector<std::vector<std::uint8_t>> answers;
};

// 59 bytes in all (5 + 15 + 15 + 7 + 15 + 2), which is exactly what one read of the settings area
// at 0xBE00 returns. The checksum is stored low byte first.
const std::vector<std::uint8_t> kFactorySettings = {
    1, 2, 0x84, 3, 4,                                      // rate, level, lighting, speed, bright
    1, 0, 255, 0, 0, 1, 1, 255, 127, 0, 1, 3, 255, 255, 0,  // DPI levels 0-2
    1, 5, 0, 255, 0, 1, 6, 0, 0, 255, 1, 8, 255, 0, 255,    // DPI levels 3-5
    0, 10, 10, 0, 0, 0, 20,                                 // device bytes, masks, delay
    255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,  // LEDs
    0x77, 0x8E};                                            // 0x8032 + sum of bytes 0-56

// The mouse must offer only report ID 4 for both input and output.
TEST_F(EmulatedMouseTest, PresentsTheVendorInterface) {
  Start();
  const platform::HidCaps caps = hid->Caps();
  EXPECT_EQ(caps.usagePage, 0xFF32);
  EXPECT_EQ(caps.usage, 0xFF32);
  EXPECT_EQ(caps.inputReportLength, 64);
  EXPECT_EQ(caps.outputReportLength, 64);
  EXPECT_EQ(caps.featureReportLength, 60);
  std::vector<std::uint8_t> ids;
  ASSERT_TRUE(hid->ValueCapReportIds(HidReportType::Input, ids));
  EXPECT_EQ(ids, std::vector<std::uint8_t>{4});
  ASSERT_TRUE(hid->ValueCapReportIds(HidReportType::Output, ids));
  EXPECT_EQ(ids, std::vector<std::uint8_t>{4});
  EXPECT_EQ(hid->Attributes().vendorId, 0x1209);
  EXPECT_EQ(hid->Attributes().productId, 0x0001);
  EXPECT_EQ(hid->Attributes().version, 0x0099);
}

// Button memory is made of 512-byte blocks, each with a two-byte checksum in its last two bytes,
// low byte first. The sum in the comment below adds up to 0x80B6, stored as 0xB6 then 0x80.
TEST_F(EmulatedMouseTest, FactoryMemoryHoldsValidSettingsAndButtons) {
  Start();
  EXPECT_EQ(Settings(), kFactorySettings);
  const auto buttons = mouse->Memory().Buttons();
  // Block 0: left click (kind 0, action 13, one event 0x2001), then button 9 turned off.
  const std::vector<std::uint8_t> head(buttons.begin(), buttons.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0, 13, 0, 1, 0x01, 0x20}));
  EXPECT_EQ(buttons[254], 7);
  EXPECT_EQ(buttons[255], 77);
  EXPECT_EQ(buttons[510], 0xB6);  // 0x8032 + 0 + 13 + 1 + 1 + 0x20 + 7 + 77 + 1
  EXPECT_EQ(buttons[511], 0x80);
  // All eight blocks must pass the validity check, which covers the first 4096 bytes of button
  // memory.
  for (std::size_t k = 0; k < 8; ++k) EXPECT_TRUE(mouse->Memory().ButtonBlockValid(k)) << k;
}

// A read answer echoes the code, the address (low byte, high byte) and the length, then the data.
// The second read asks for 70 bytes but gets 59. It starts at settings offset 0x30 = 48, so its
// data bytes 0-10 are settings bytes 48-58, and data byte 11 is address 0xBE3B, one past the
// settings area.
TEST_F(EmulatedMouseTest, ReadAnswersCarryAddressLengthAndData) {
  Start();
  Command(3, 0xBE00, 59);
  Command(3, 0xBE30, 70);  // more than one answer holds: 59
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_EQ(answers[0].size(), 63u);
  EXPECT_EQ(std::vector<std::uint8_t>(answers[0].begin(), answers[0].begin() + 4),
            (std::vector<std::uint8_t>{3, 0x00, 0xBE, 59}));
  EXPECT_EQ(std::vector<std::uint8_t>(answers[0].begin() + 4, answers[0].end()), kFactorySettings);
  EXPECT_EQ(answers[1][3], 59);
  EXPECT_EQ(answers[1][4], kFactorySettings[48]);
  EXPECT_EQ(answers[1][4 + 11], 0xFF);  // beyond the settings area: erased memory
}

// A full write sequence: 2 opens it, 5 writes three settings bytes at 0xBE00, 6 erases the button
// block at 0xC200, 4 writes 59 bytes into that block, and 7 closes the sequence. Each command is
// echoed with its own code.
TEST_F(EmulatedMouseTest, WriteSequenceEchoesEveryCommandAndStoresTheBytes) {
  Start();
  std::vector<std::uint8_t> piece(59, 0xAB);
  Command(2, 0, 0);
  Command(5, 0xBE00, 3, {8, 1, 0x02});
  Command(6, 0xC200, 0);
  Command(4, 0xC200, 59, piece);
  Command(7, 0, 0);
  ASSERT_EQ(answers.size(), 5u);
  std::vector<std::uint8_t> codes;
  for (auto& a : answers) codes.push_back(a[0]);
  EXPECT_EQ(codes, (std::vector<std::uint8_t>{2, 5, 6, 4, 7}));
  EXPECT_EQ(answers[3][1], 0x00);
  EXPECT_EQ(answers[3][2], 0xC2);
  EXPECT_EQ(answers[3][3], 59);
  EXPECT_EQ(Settings()[0], 8);
  EXPECT_EQ(Settings()[2], 0x02);
  // Button memory starts at 0xC000, so 0xC200 is offset 0x200 = 512, the start of block 1.
  const auto block1 = mouse->Memory().Buttons().subspan(512, 512);
  EXPECT_EQ(block1[0], 0xAB);
  EXPECT_EQ(block1[58], 0xAB);
  EXPECT_EQ(block1[59], 0xFF);  // command 6 erased the block
  EXPECT_EQ(mouse->CompletedWriteSequences(), 1);
  EXPECT_FALSE(mouse->InWriteSequence());
}

// 0xBE30 + 12 would end at 0xBE3C, past the last settings address 0xBE3A. 0xC100 is offset 256,
// halfway through block 0 and not on a 512-byte boundary. Rejected and unknown commands get no
// answer and change nothing, but Commands() still records their codes in the order they arrived.
TEST_F(EmulatedMouseTest, CommandsOutsideTheirAreaOrUnknownGoUnanswered) {
  Start();
  const auto before = Settings();
  Command(5, 0xBE30, 12, std::vector<std::uint8_t>(12, 9));  // runs past 0xBE3A
  Command(4, 0xBE00, 4, {1, 2, 3, 4});                      // button command on settings
  Command(6, 0xC100, 0);                                     // not a block start
  Command(9, 0, 0);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(mouse->Commands(), (std::vector<std::uint8_t>{5, 4, 6, 9}));
}

// Byte 1 of the status answer carries the factory rate, byte 2 the level and byte 17 the lighting
// byte. Byte 18 is the sensor ID. The DPI values follow from byte 19 as 16-bit values, low byte
// first, so the ninth value, 0x1234, sits at 19 + 2 * 8 = 35 (0x34) and 36 (0x12).
TEST_F(EmulatedMouseTest, StatusAnswerReportsRateLevelLightingSensorAndDpiTable) {
  EmulatedMouseOptions options;
  options.sensorId = 0x42;
  options.dpiValues = {100, 200, 300, 400, 500, 600, 700, 800, 0x1234};
  Start(options);
  Command(1, 0, 0);
  ASSERT_EQ(answers.size(), 1u);
  const auto& s = answers[0];
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(s[1], 1);
  EXPECT_EQ(s[2], 2);
  EXPECT_EQ(s[16], 1);
  EXPECT_EQ(s[17], 0x84);
  EXPECT_EQ(s[18], 0x42);
  EXPECT_EQ(s[19], 100);
  EXPECT_EQ(s[20], 0);
  EXPECT_EQ(s[35], 0x34);
  EXPECT_EQ(s[36], 0x12);
}

// DPI levels take five bytes each, starting at settings byte 5, so level 3's first byte is at 5 +
// 5 * 3 = 20. Setting it to zero disables that level.
TEST_F(EmulatedMouseTest, OwnButtonsChangeMemoryAndSendStatus) {
  std::vector<std::uint8_t> settings = kFactorySettings;
  settings[5 + 5 * 3] = 0;  // level 3 disabled
  EmulatedMouseOptions options;
  options.settingsImage = settings;
  Start(options);

  mouse->PressDpiUp();  // 2 -> 4, past the disabled level
  pump.Advance(2);
  EXPECT_EQ(Settings()[1], 4);
  mouse->PressDpiUp();
  // Trace: level 4, then up to 5, then a press at the top that stays at 5, then down back to 4.
  // Each of the six presses sends one status answer, and answers[0] shows level 4 after the very
  // first press.
  mouse->PressDpiUp();  // stays at the top level
  mouse->PressDpiDown();
  pump.Advance(2);
  EXPECT_EQ(Settings()[1], 4);
  mouse->PressReportRate();  // 1000 Hz -> 125 Hz
  mouse->PressLightEffect();  // fluid -> off, random colours kept
  pump.Advance(2);
  EXPECT_EQ(Settings()[0], 8);
  EXPECT_EQ(Settings()[2], 0x80);
  EXPECT_TRUE(mouse->Memory().SettingsValid());
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers.back()[0], 1);
  EXPECT_EQ(answers.back()[1], 8);
  EXPECT_EQ(answers.back()[2], 4);
  EXPECT_EQ(answers.back()[17], 0x80);
  EXPECT_EQ(answers[0][2], 4);
}

// Feature report 0x20 carries 60 bytes of live settings. Report 0x3F carries a 32-bit tick, low
// byte first, so 78 56 34 12 reads as 0x12345678. Any other report ID is refused.
TEST_F(EmulatedMouseTest, RecordsLiveSettingsAndTick) {
  Start();
  std::vector<std::uint8_t> live(60, 7);
  live[0] = 0x20;
  EXPECT_TRUE(hid->SetFeature(live.data(), live.size()));
  const std::uint8_t tick[] = {0x3F, 0x78, 0x56, 0x34, 0x12};
  EXPECT_TRUE(hid->SetFeature(tick, sizeof tick));
  const std::uint8_t other[] = {0x21, 0};
  EXPECT_FALSE(hid->SetFeature(other, sizeof other));
  ASSERT_TRUE(mouse->LiveSettings());
  EXPECT_EQ((*mouse->LiveSettings())[58], 7);
  EXPECT_EQ(mouse->LiveSettingsCount(), 1);
  EXPECT_EQ(mouse->LastTick(), 0x12345678u);
}

// A given 4096-byte button image replaces the factory blocks. A damaged settings checksum leaves
// the settings bytes themselves unchanged (byte 0 is still 1) but makes them invalid.
TEST_F(EmulatedMouseTest, StartsFromAGivenImageOrWithDamagedChecksums) {
  EmulatedMouseOptions options;
  options.buttonImage.assign(4096, 0x11);
  options.damagedSettingsChecksum = true;
  Start(options);
  EXPECT_FALSE(mouse->Memory().SettingsValid());
  EXPECT_EQ(mouse->Memory().Buttons()[4095], 0x11);
  EXPECT_EQ(Settings()[0], 1);

  sim::SimHidBus otherBus(pump);
  EmulatedMouseOptions damaged;
  damaged.damagedButtonChecksums = true;
  // This mouse is constructed directly on a second bus and never plugged in. Its memory can still
  // be inspected, and damaging the button checksums invalidates every block while the settings
  // stay valid.
  EmulatedMouse other(otherBus, damaged);
  EXPECT_TRUE(other.Memory().SettingsValid());
  for (std::size_t k = 0; k < 8; ++k) EXPECT_FALSE(other.Memory().ButtonBlockValid(k)) << k;
}

}  // namespace
