// The driver's request catalogue on its own state, and the emulated light controller behind it.
#include "audio_driver/driver_core.h"

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "sim/light_controller/emulated_light_controller.h"

using namespace audio_driver;

namespace {

// Packs each value into four bytes with bytes::PutU32, in the given order, so {30, 70} becomes an
// 8-byte payload.
std::vector<std::uint8_t> U32s(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::uint8_t* at = out.data();
  for (auto v : values) {
    bytes::PutU32(at, v);
    at += 4;
  }
  return out;
}

// Builds a 272-byte light record: address at offset 0, sub at offset 1, data from offset 2, the
// stated size at 260 and 20 at 264. The data must fit below offset 260, and the size field need
// not match the data length, as the 257 case below shows.
std::vector<std::uint8_t> LightRecord(std::uint8_t address, std::uint8_t sub,
                                      std::vector<std::uint8_t> data, std::uint32_t size) {
  std::vector<std::uint8_t> record(272, 0);
  record[0] = address;
  record[1] = sub;
  std::copy(data.begin(), data.end(), record.begin() + 2);
  bytes::PutU32(&record[260], size);
  bytes::PutU32(&record[264], 20);
  return record;
}

TEST(DriverCore, MalformedRequestsFailAndChangeNothing) {
  OwnAudioState audio;
  light::EmulatedLightController controller;
  DriverCore core(audio, controller, 0x1209, 0x5A50);
  // Never cleared between cases, so it staying empty after each one shows that no failing request
  // so far added a reply.
  std::vector<DriverReply> replies;
  struct Case {
    std::uint32_t code;
    std::vector<std::uint8_t> payload;
  };
  // Each case breaks one rule at a time, so a kFailed result points at that rule alone.
  const Case cases[] = {
      {32, {1, 2}},                                        // short value
      {34, U32s({10})},                                    // one channel only
      {49, U32s({6})},                                     // no such preset
      {97, std::vector<std::uint8_t>(67, 0)},              // short virtual 7.1 record
      {3, LightRecord(0x33, 0x04, {1, 2, 3}, 3)},          // another device address
      {3, LightRecord(0x32, 0x04, {1, 2, 3}, 257)},        // more than 256 data bytes
      {4, std::vector<std::uint8_t>(271, 0)},              // short record
      {1, {0x09, 0x12}},                                   // half the identifiers
      {200, {}},                                           // unknown request
  };
  // The code is streamed into each failure message so that a failing case names itself.
  for (const Case& c : cases) {
    EXPECT_EQ(core.Handle(c.code, c.payload, replies), kFailed) << c.code;
    EXPECT_TRUE(replies.empty()) << c.code;
  }
  // Volume 50, preset 0 and light byte 255 are the values the state holds when no request has
  // succeeded, so these checks show that no failed case changed it.
  EXPECT_EQ(audio.Volume(), 50);
  EXPECT_EQ(core.Effects().preset, 0);
  EXPECT_EQ(controller.LightBlock()[2], 255);
}

TEST(EmulatedLightController, ProgrammingModeWritesAndReadsTheFlashInChunks) {
  light::EmulatedLightSettings settings;
  light::EmulatedLightController c(settings);
  const std::uint8_t entry1 = settings.entryFirst, entry2 = settings.entrySecond;
  std::uint8_t mode = 0;
  // Programming mode takes the two entry bytes in order; after the first alone, the mode register
  // reads it back.
  ASSERT_TRUE(c.Write(light::kProgramMode, {&entry1, 1}));
  ASSERT_TRUE(c.Read(light::kProgramMode, {&mode, 1}));
  EXPECT_EQ(mode, entry1);
  ASSERT_TRUE(c.Write(light::kProgramMode, {&entry2, 1}));
  EXPECT_TRUE(c.Programming());
  std::uint8_t ident[2];
  EXPECT_FALSE(c.Read(light::kIdent, ident));  // the application is not running

  const std::uint8_t erase = light::kModeErase, program = light::kModeProgram,
                     read = light::kModeRead;
  // Erase, then program; only then does the data register take chunks.
  ASSERT_TRUE(c.Write(light::kProgramMode, {&erase, 1}));
  ASSERT_TRUE(c.Write(light::kProgramMode, {&program, 1}));
  const std::uint8_t chunk1[8] = {1, 2, 3, 4, 5, 6, 7, 8}, chunk2[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(c.Write(light::kProgramData, chunk1));
  ASSERT_TRUE(c.Write(light::kProgramData, chunk2));
  // The chunks above are 8 bytes, and a 7-byte chunk is refused.
  EXPECT_FALSE(c.Write(light::kProgramData, std::vector<std::uint8_t>(7, 0)));
  // Read mode returns the chunks in the order they were written, one per read.
  ASSERT_TRUE(c.Write(light::kProgramMode, {&read, 1}));
  std::uint8_t back[8];
  ASSERT_TRUE(c.Read(light::kProgramData, back));
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 8), std::vector<std::uint8_t>(chunk1, chunk1 + 8));
  ASSERT_TRUE(c.Read(light::kProgramData, back));
  EXPECT_EQ(back[0], 9);
  // A third read is past the two chunks written, and it gives 0xFF.
  ASSERT_TRUE(c.Read(light::kProgramData, back));
  EXPECT_EQ(back[0], 0xFF);

  const std::uint8_t restart1 = settings.restartFirst, restart2 = settings.restartSecond;
  // The two restart bytes leave programming mode, so the identification register answers again.
  ASSERT_TRUE(c.Write(light::kProgramMode, {&restart1, 1}));
  ASSERT_TRUE(c.Write(light::kProgramMode, {&restart2, 1}));
  EXPECT_FALSE(c.Programming());
  ASSERT_TRUE(c.Read(light::kIdent, ident));
  EXPECT_EQ(bytes::GetU16(ident), settings.identification);

  // The fault hook makes any access fail.
  c.fault = [](std::uint8_t reg, bool write) { return reg == light::kIdent; };
  EXPECT_FALSE(c.Read(light::kIdent, ident));
}

}  // namespace
