/*
 * Tests the boot loader's flash model on its own and the switch of a bootable mouse into
 * boot-loader mode. MouseFlashTest passes 37-byte requests straight to MouseFlash::Handle with no
 * bus: command 0xF0 writes to register addresses, 0xEF erases, 0xF1 reads and 0xBB restarts. The
 * BootableMouse test goes through the simulated bus. It reads the entry strings, waits for the
 * mouse to unplug, then checks the device that comes back with boot-loader IDs and 37-byte
 * reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"
#include "sim/mouse_bootloader/mouse_flash.h"

namespace {

using sim::MouseFlash;

// A 37-byte request: report ID 0, command, address, count, data.
std::vector<std::uint8_t> Request(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                                  std::vector<std::uint8_t> data = {}) {
  // Byte 0 stays 0 as the report ID and the address goes low byte first. Data starts at byte 5, so
  // at most 32 bytes fit (37 - 5).
  std::vector<std::uint8_t> r(37, 0);
  r[1] = command;
  r[2] = std::uint8_t(address);
  r[3] = std::uint8_t(address >> 8);
  r[4] = count;
  std::copy(data.begin(), data.end(), r.begin() + 5);
  return r;
}

class MouseFlashTest : public ::testing::Test {
 protected:
  MouseFlash flash;
  // Handle fills this for answered requests. The read test takes the echoed header and the data
  // from it.
  MouseFlash::Answer answer{};
  MouseFlash::Outcome Send(const std::vector<std::uint8_t>& r) {
    return flash.Handle(r.data(), r.size(), answer);
  }
  // Writes one 16-bit register value, low byte first. The test stops if the write is not answered.
  void Registers(std::uint16_t reg, std::uint8_t lo, std::uint8_t hi) {
    ASSERT_EQ(Send(Request(0xF0, reg, 2, {lo, hi})), MouseFlash::Outcome::Answered);
  }
};

TEST_F(MouseFlashTest, ProgrammingNeedsTheUnlockValueAndTheProgramCommand) {
  const std::vector<std::uint8_t> chunk(32, 0x5A);
  // Image address 0xC020: low byte 0x20, high byte 0xC0 + 0x40 = 0x00.
  Registers(0x18CC, 0xE0, 0x01);
  Registers(0x18C8, 0x20, 0x00);
  Send(Request(0xF0, 0x18CA, 32, chunk));
  // Before the unlock value is written to 0x18CE, a 32-byte program leaves the flash erased.
  EXPECT_EQ(flash.Bytes()[0x20], 0xFF) << "locked flash";
  Registers(0x18CE, 0x5A, 0xA5);  // 0xA55A, little-endian
  Send(Request(0xF0, 0x18CA, 32, chunk));
  // The program lands exactly at flash offsets 0x20-0x3F, the image address minus 0xC000, and the
  // bytes on either side stay 0xFF.
  EXPECT_EQ(flash.Bytes()[0x1F], 0xFF);
  EXPECT_EQ(flash.Bytes()[0x20], 0x5A);
  EXPECT_EQ(flash.Bytes()[0x3F], 0x5A);
  EXPECT_EQ(flash.Bytes()[0x40], 0xFF);
  // Programming clears bits only.
  Send(Request(0xF0, 0x18CA, 32, std::vector<std::uint8_t>(32, 0xA5)));
  // 0x5A AND 0xA5 is 0x00, so programming over existing data can only clear bits.
  EXPECT_EQ(flash.Bytes()[0x20], 0x00);
}

// The chunk of zeros programmed at 0xC200 survives an erase of the block at 0xC000, so that block
// ends at 0xC1FF. In the read answer, data byte k is at address 0xC1F0 + k and sits at answer[4 +
// k]. Address 0xC200 is therefore at answer[4 + 16] = answer[20].
TEST_F(MouseFlashTest, EraseFillsOneBlockAndReadAnswersCarryTheBytesFromOffsetFour) {
  Registers(0x18CE, 0x5A, 0xA5);
  Registers(0x18CC, 0xE0, 0x01);
  Registers(0x18C8, 0x00, 0x02);  // image 0xC200
  Send(Request(0xF0, 0x18CA, 32, std::vector<std::uint8_t>(32, 0x00)));
  Registers(0x18CC, 0x53, 0x07);
  Registers(0x18C8, 0x00, 0x00);  // block 0xC000: the written chunk at 0xC200 stays
  ASSERT_EQ(Send(Request(0xEF, 0, 0)), MouseFlash::Outcome::Answered);
  EXPECT_EQ(flash.Erases(), 1);

  ASSERT_EQ(Send(Request(0xF1, 0xC1F0, 32)), MouseFlash::Outcome::Answered);
  const std::vector<std::uint8_t> head(answer.begin(), answer.begin() + 4);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0xF1, 0xF0, 0xC1, 32}));
  EXPECT_EQ(answer[4], 0xFF);   // 0xC1F0
  EXPECT_EQ(answer[19], 0xFF);  // 0xC1FF
  EXPECT_EQ(answer[20], 0x00);  // 0xC200
  EXPECT_EQ(answer[35], 0x00);  // 0xC20F
  // Outside the flash memory reads as erased.
  Send(Request(0xF1, 0xBFF0, 32));
  EXPECT_EQ(answer[4], 0xFF);
}

// A WriteError fault at 0xC000 fails a program to that address even without the unlock. NoRestart
// turns the restart into a plain answer, and None brings back Restart.
TEST_F(MouseFlashTest, FaultsStrikeTheirStep) {
  flash.SetFault(sim::BootLoaderFault::WriteError, 0xC000);
  Registers(0x18C8, 0x00, 0x00);
  EXPECT_EQ(Send(Request(0xF0, 0x18CA, 32)), MouseFlash::Outcome::Failed);
  flash.SetFault(sim::BootLoaderFault::NoRestart, 0);
  EXPECT_EQ(Send(Request(0xBB, 0, 0)), MouseFlash::Outcome::Answered);
  flash.SetFault(sim::BootLoaderFault::None, 0);
  EXPECT_EQ(Send(Request(0xBB, 0, 0)), MouseFlash::Outcome::Restart);
  // The same restart request is refused when it is one byte short of 37.
  EXPECT_EQ(flash.Handle(Request(0xBB, 0, 0).data(), 36, answer), MouseFlash::Outcome::Failed);
}

// The three entry string indices trigger the switch only in their given order. After the right
// order, the mouse unplugs within 10 ticks. The old handle has to be checked back in before the
// boot-loader device, with the boot loader's vendor and product IDs, usage 0 and 37-byte reports,
// can be checked out.
TEST(BootableMouse, ThreeEntryRequestsInOrderBringUpTheBootLoaderInterface) {
  platform::SimPump pump;
  sim::SimHidBus bus{pump};
  sim::BootableEmulatedMouse mouse{bus, {}, 50};
  mouse.Plug();
  pump.ProcessMessages();
  platform::HidDevice* hid = bus.CheckOut([](platform::HidDevice&) { return true; });
  ASSERT_NE(hid, nullptr);
  std::u16string text;
  const auto& entry = device::firmware::HidBootLoader::kEntryStringIndices;
  // Out of order nothing happens.
  for (int index : {entry[1], entry[0], entry[2]}) hid->GetIndexedString(index, text);
  pump.Advance(100);
  EXPECT_TRUE(hid->IsPluggedIn());
  for (int index : entry) hid->GetIndexedString(index, text);
  pump.Advance(10);
  EXPECT_FALSE(hid->IsPluggedIn());
  bus.CheckIn(hid);
  pump.Advance(50);

  platform::HidDevice* boot = bus.CheckOut([](platform::HidDevice&) { return true; });
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(boot->Attributes().vendorId, device::firmware::HidBootLoader::kVendorId);
  EXPECT_EQ(boot->Attributes().productId, device::firmware::HidBootLoader::kProductId);
  const platform::HidCaps caps = boot->Caps();
  EXPECT_EQ(caps.usagePage, 0xFF32);
  EXPECT_EQ(caps.usage, 0);
  EXPECT_EQ(caps.inputReportLength, 37);
  EXPECT_EQ(caps.outputReportLength, 37);
  EXPECT_TRUE(device::firmware::HidBootLoader::MatchesBootInterface(*boot));
  EXPECT_TRUE(mouse.InBootLoader());
}

}  // namespace
