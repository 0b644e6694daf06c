// The headset profile record, its defaults, checksums and files.
#include <gtest/gtest.h>

#include <cstring>

#include "common/bytes.h"
#include "common/paths.h"
#include "device/headset/audio_requests.h"
#include "device/headset/headset_profile.h"
#include "device/headset/headset_profile_store.h"
#include "tests/support/temp_dir.h"

using namespace headset;

namespace {

TEST(HeadsetProfile, AResetProfileHasTheFactoryBytes) {
  HeadsetProfile p;
  std::memset(&p, 0xAB, sizeof p);
  ResetProfileToDefaults(p, 2);
  const std::uint8_t* raw = reinterpret_cast<const std::uint8_t*>(&p);

  // "PROFILE3" in UTF-16LE, zero-filled.
  const char name[] = "PROFILE3";
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(raw[2 * i], std::uint8_t(name[i]));
    EXPECT_EQ(raw[2 * i + 1], 0);
  }
  for (int i = 16; i < 1084; ++i) ASSERT_EQ(raw[i], 0) << i;

  // Light block 0x32 0x01 255 0 0 and 0x8032 + 0x32 + 0x01 + 0xFF = 0x8164.
  const std::uint8_t light[7] = {0x32, 0x01, 0xFF, 0x00, 0x00, 0x64, 0x81};
  EXPECT_EQ(0, std::memcmp(raw + 1084, light, 7));
  // Volumes 25, mutes, surround, preset and virtual 7.1 off, eight levels 8.
  const std::uint8_t audio[17] = {25, 25, 25, 0, 25, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8};
  EXPECT_EQ(0, std::memcmp(raw + 1091, audio, 17));

  std::uint32_t sum = 0x4A7F;
  for (int i = 0; i < 1108; ++i) sum += raw[i];
  EXPECT_EQ(bytes::GetU16(raw + 1108), std::uint16_t(sum));
}

TEST(HeadsetProfile, VirtualSurroundGainsAndAnglesGoOutChannelByChannel) {
  // Levels in record order Lb, Ls, L, C, Sub, R, Rs, Rb.
  const std::uint8_t levels[kChannelCount] = {1, 2, 3, 8, 5, 6, 7, 10};
  auto payload = VirtualSurroundPayload(levels);
  ASSERT_EQ(payload.size(), 68u);
  EXPECT_EQ(bytes::GetU32(payload.data()), 0u);
  auto floatAt = [&](int index) {
    float f;
    std::memcpy(&f, &payload[4 + 4 * index], 4);
    return f;
  };
  // Gains L, R, C, Sub, Ls, Rs, Lb, Rb: a level 8 on C is 0.8 in the third place.
  const float gains[8] = {0.3f, 0.6f, 0.8f, 0.5f, 0.2f, 0.7f, 0.1f, 1.0f};
  const double pi = 3.14159265358979323846;
  const float angles[8] = {float(3 * pi / 4), float(pi / 4), float(pi / 2), float(pi / 2),
                           float(pi), 0.0f, float(5 * pi / 4), float(7 * pi / 4)};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(floatAt(i), gains[i]) << i;
    EXPECT_EQ(floatAt(8 + i), angles[i]) << i;
  }
  const float c = 0.8f;
  EXPECT_EQ(0, std::memcmp(&payload[4 + 8], &c, 4));
}

TEST(HeadsetProfileFiles, BadFilesAreReplacedAndNeverImported) {
  TempDir dir;
  dir.UseAsRoots();
  HeadsetProfileStore store;
  store.Profile(1).micVolume = 77;
  store.SaveProfileFiles(-1);
  EXPECT_EQ(std::filesystem::file_size(HeadsetProfileStore::ProfileFilePath(1)), 1110u);

  // Valid files load back; a damaged one (wrong checksum) and a short one become factory profiles
  // and are written back.
  std::string raw = TempDir::Read(HeadsetProfileStore::ProfileFilePath(1));
  raw[1095] = 78;
  TempDir::Write(HeadsetProfileStore::ProfileFilePath(1), raw);
  TempDir::Write(HeadsetProfileStore::ProfileFilePath(2), std::string(1109, '\0'));
  HeadsetProfileStore reloaded;
  reloaded.Profile(0).micVolume = 1;
  reloaded.LoadProfileFiles(-1);
  EXPECT_EQ(reloaded.Profile(0).micVolume, 25);
  EXPECT_EQ(reloaded.Profile(1).micVolume, 25);
  EXPECT_EQ(reloaded.Profile(1).Name(), u"PROFILE2");
  EXPECT_EQ(std::filesystem::file_size(HeadsetProfileStore::ProfileFilePath(2)), 1110u);

  // Import takes only a valid record; export writes one.
  TempDir::Write(dir / "bad.HSET", std::string(1111, '\0'));
  EXPECT_FALSE(reloaded.TransferProfile(true, 3, dir / "bad.HSET"));
  reloaded.Profile(4).preset = 5;
  EXPECT_TRUE(reloaded.TransferProfile(false, 4, dir / "out.HSET"));
  EXPECT_TRUE(reloaded.TransferProfile(true, 3, dir / "out.HSET"));
  EXPECT_EQ(reloaded.Profile(3).preset, 5);

  EXPECT_FALSE(HeadsetProfileStore::IsForeignFile(HeadsetProfileStore::ProfileFilePath(0)));
  EXPECT_TRUE(HeadsetProfileStore::IsForeignFile(dir / "out.HSET"));
  HeadsetProfileStore::DeleteDataFiles();
  EXPECT_FALSE(std::filesystem::exists(HeadsetProfileStore::ProfileFilePath(0)));
}

}  // namespace
