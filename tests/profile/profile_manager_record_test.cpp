/*
 * Tests ProfileManagerRecord's fixed byte layout and the limits of its text fields. Also covers
 * how BoundProgramPath stores existing programs in canonical form and other text as typed. Names,
 * bound programs and the selected profile go from a mouse device into the record and back.
 */
#include "profile/profile_manager_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/utf16.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"
#include "tests/support/temp_dir.h"

namespace profile {
namespace {

TEST(ProfileManagerRecord, FieldsSitAtTheirOffsetsAndKeepTheirTerminatingZero) {
  ProfileManagerRecord record{};
  record.selected = 3;
  record.SetName(1, u"AB");
  record.SetName(0, u"ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters: cut to 20
  record.SetPath(4, u"/g");
  // Index 5 lies past the record's slots (selected 9 reads as 4 below), so this write is dropped
  // and Name(5) reads empty.
  record.SetName(5, u"ignored");

  const auto* b = reinterpret_cast<const std::uint8_t*>(&record);
  // Bytes 0-3 hold selected; the names follow at 4, each 21 UTF-16 units, that is 42 bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(b, b + 4), (std::vector<std::uint8_t>{3, 0, 0, 0}));
  // Name 0: "A".."T" in bytes 4-43, the zero slot at byte 40 of the field.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(b[4 + 2 * i], 'A' + i);
    EXPECT_EQ(b[4 + 2 * i + 1], 0);
  }
  // Byte 40 of the field is unit 20, the terminating zero that cutting to 20 characters keeps.
  EXPECT_EQ(b[4 + 40], 0);
  EXPECT_EQ(b[4 + 41], 0);
  // Name 1 starts at byte 46.
  EXPECT_EQ(std::vector<std::uint8_t>(b + 46, b + 52), (std::vector<std::uint8_t>{'A', 0, 'B', 0, 0, 0}));
  // Path 4 starts at 214 + 4 * 1042 = 4382.
  EXPECT_EQ(std::vector<std::uint8_t>(b + 4382, b + 4388), (std::vector<std::uint8_t>{'/', 0, 'g', 0, 0, 0}));
  EXPECT_EQ(record.Name(0), u"ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(record.Name(5), u"");

  // A longer text overwritten by a shorter leaves nothing of the old one behind.
  record.SetName(0, u"Z");
  EXPECT_EQ(b[4], 'Z');
  // Every byte after 'Z' up to the next name is zero again.
  for (int i = 6; i < 46; ++i) EXPECT_EQ(b[i], 0) << i;

  std::u16string longPath(600, u'x');
  record.SetPath(0, longPath);
  // 600 characters are cut to 520, leaving unit 520 (bytes 1040-1041 of the field) as the
  // terminating zero.
  EXPECT_EQ(record.Path(0).size(), 520u);
  EXPECT_EQ(b[214 + 1040], 0);
  EXPECT_EQ(b[214 + 1041], 0);

  record.selected = 9;
  // Selected clamps the raw value 9 to the last slot, 4.
  EXPECT_EQ(record.Selected(), 4);
}

TEST(BoundProgramPath, AnExistingProgramIsStoredCanonicalOtherTextAsTyped) {
  TempDir temp;
  TempDir::Write(temp / "games" / "run.sh", "#!/bin/sh\n");
  std::filesystem::create_directory_symlink(temp / "games", temp / "link");
  const std::u16string real = utf16::FromUtf8(
      std::filesystem::canonical(temp / "games" / "run.sh").native());
  // A symlinked folder and a path with .. both resolve to the same canonical file.
  EXPECT_EQ(BoundProgramPath(utf16::FromUtf8((temp / "link" / "run.sh").native())), real);
  EXPECT_EQ(BoundProgramPath(utf16::FromUtf8((temp / "games" / ".." / "games" / "run.sh").native())),
            real);
  // A program that does not exist is kept exactly as typed, case included.
  EXPECT_EQ(BoundProgramPath(u"/no/such/Game.exe"), u"/no/such/Game.exe");
  EXPECT_EQ(BoundProgramPath(utf16::FromUtf8((temp / "games").native())),
            utf16::FromUtf8((temp / "games").native()));  // a folder is no program
  EXPECT_EQ(BoundProgramPath(u""), u"");
}

class DeviceRecordTest : public mouse_test::VykMouseTest {};

TEST_F(DeviceRecordTest, TheRecordComesFromTheDevicesProfilesAndGoesBackWithItsBindings) {
  Attach();
  device->Profiles().Profile(1).SetBoundProgram(u"/usr/games/one");
  device->SelectProfile(1);
  ProfileManagerRecord record = RecordFromDevice(*device);
  EXPECT_EQ(record.Selected(), 1);
  EXPECT_EQ(record.Path(1), u"/usr/games/one");
  const device::ProfileRecordRef ref = device->ProfileRecord(0);
  // The record's first name is the same 42 bytes as the start of the device's profile record 0.
  EXPECT_EQ(std::memcmp(record.names[0], ref.record.data(), 42), 0);

  record.SetName(3, u"Raid night");
  record.SetPath(3, u"/opt/game/bin/game");
  record.SetPath(1, u"");
  record.selected = 3;
  // Sets the selection, the name of profile 3 and the bindings of profiles 3 and 1 on the device
  // in one call.
  ApplyRecordToDevice(record, *device);
  EXPECT_EQ(device->currentProfile, 3);
  // The device field is read as 21 UTF-16 units, the same size as a record name.
  EXPECT_EQ(utf16::ReadField(device->ProfileRecord(3).record.data(), 21), u"Raid night");
  EXPECT_EQ(device->Profiles().Profile(3).BoundProgram(), u"/opt/game/bin/game");
  EXPECT_EQ(device->Profiles().Profile(1).BoundProgram(), u"");
  // The watcher matches the new bindings at once, before anything is saved.
  EXPECT_EQ(device->ProfileMatchesApplication(3, u"/opt/game/bin/game"), 3);
  // Profile 1's old binding no longer matches, giving -1, because its path was emptied.
  EXPECT_EQ(device->ProfileMatchesApplication(1, u"/usr/games/one"), -1);
}

}  // namespace
}  // namespace profile
