/*
 * Drives the profile store's file handling against a temporary root: creating the five default
 * files on first load, saving and reloading, skipping writes whose file already matches, and
 * replacing invalid files with factory profiles. It also covers export and import, the
 * bound-program copies kept beside the store, the active index in the settings file, telling the
 * store's own files from foreign ones, and deleting data files. A last test checks the raw record
 * decoder on its own. Each fixture gets a fresh directory, and the store reads and writes the
 * fixture's active and current integers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/ini_file.h"
#include "common/paths.h"
#include "device/mouse/mouse_profile_store.h"
#include "device/mouse/profile_file.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using mouse::MouseProfileStore;

// One whole record: the checksum sits in the last two bytes, 43503 and 43504.
constexpr std::size_t kFileSize = 43505;

class ProfileFiles : public ::testing::Test {
 protected:
  // Points the path roots at the temporary directory, so ProfileFilePath resolves under dir as the
  // first test checks.
  void SetUp() override { dir.UseAsRoots(); }

  // n is zero-based while file names count from 1, so n = 2 gives Default3.VYK.
  fs::path ProfilePath(int n) {
    return dir / "data" / "config" / ("Default" + std::to_string(n + 1) + ".VYK");
  }
  std::string ConfigText() { return TempDir::Read(dir / "data" / "vyk_mouse_config.ini"); }

  TempDir dir;
  int active = 0;
  int current = 0;
  // The store keeps using these two integers after construction: tests set current and read active
  // later.
  MouseProfileStore store{active, current};
};

TEST_F(ProfileFiles, FirstLoadCreatesTheFolderWithFiveDefaultFiles) {
  ASSERT_FALSE(fs::exists(dir / "data" / "config"));
  // An index of -1 loads all five profiles; with no folder yet, each one gets a factory record
  // written to its file.
  store.LoadProfileFiles(-1);
  for (int n = 0; n < 5; ++n) {
    ASSERT_EQ(fs::file_size(ProfilePath(n)), kFileSize) << n;
    EXPECT_EQ(
        TempDir::Read(ProfilePath(n)),
        std::string(reinterpret_cast<const char*>(store.Profile(n).Bytes().data()), kFileSize));
  }
  EXPECT_EQ(store.Profile(4).Name(), u"PROFILE5");
  EXPECT_EQ(MouseProfileStore::ProfileFilePath(0), ProfilePath(0));
  // An index outside 0-4 gives the folder rather than a file.
  EXPECT_EQ(MouseProfileStore::ProfileFilePath(5), dir / "data" / "config");
  EXPECT_EQ(MouseProfileStore::ProfileFilePath(-1), dir / "data" / "config");
}

TEST_F(ProfileFiles, SavedProfilesLoadBack) {
  store.Profile(2).SetName(u"Sniper");
  store.Profile(2).settings.deviceBytes[1] = 0x77;
  store.SaveProfileFiles(2);
  store.Profile(2).SetName(u"changed");
  store.LoadProfileFiles(2);
  EXPECT_EQ(store.Profile(2).Name(), u"Sniper");
  EXPECT_EQ(store.Profile(2).settings.deviceBytes[1], 0x77);
  // Saving index 2 wrote no other file.
  EXPECT_FALSE(fs::exists(ProfilePath(0)));  // only the profile asked for
}

// Saving replaces a file by renaming a fresh one over it, so the file's inode tells whether it was
// rewritten.
TEST_F(ProfileFiles, SavingLeavesAFileThatAlreadyHoldsTheRecordAlone) {
  auto inode = [&](int n) {
    // Zeroed so a failed stat yields inode 0.
    struct stat st{};
    ::stat(ProfilePath(n).c_str(), &st);
    return st.st_ino;
  };
  store.SaveProfileFiles(-1);
  const auto before = inode(1);
  store.SaveProfileFiles(-1);
  // The file already held the record, so it was not replaced.
  EXPECT_EQ(inode(1), before);

  std::string damaged = TempDir::Read(ProfilePath(1));
  // Damages the file but not the record in memory, so the next save has to rewrite it.
  damaged[100] ^= 1;
  TempDir::Write(ProfilePath(1), damaged);
  store.SaveProfileFiles(1);
  EXPECT_EQ(TempDir::Read(ProfilePath(1)),
            std::string(reinterpret_cast<const char*>(store.Profile(1).Bytes().data()), kFileSize));
  store.Profile(1).settings.lightSpeed = 1;
  const auto unchanged = inode(1);
  store.SaveProfileFiles(1);
  // A changed record means a rename over the file, hence a new inode.
  EXPECT_NE(inode(1), unchanged);
}

// A file one byte too long or with one byte flipped is replaced by the factory profile, which is
// written back; the other profiles keep their files.
TEST_F(ProfileFiles, InvalidFilesAreReplacedByDefaultsOneProfileOnly) {
  for (int n = 0; n < 5; ++n) store.Profile(n).SetName(u"Custom");
  store.SaveProfileFiles(-1);

  // One byte longer than a record.
  std::string longer = TempDir::Read(ProfilePath(1)) + '\0';
  TempDir::Write(ProfilePath(1), longer);
  std::string flipped = TempDir::Read(ProfilePath(3));
  // Byte 50 of button 2's record lies in its block after the 46 header bytes; any flipped byte
  // breaks the checksum.
  flipped[1084 + 600 + 50] ^= 0x01;  // an event byte of button 2
  TempDir::Write(ProfilePath(3), flipped);
  // One byte short of a record.
  TempDir::Write(ProfilePath(4), TempDir::Read(ProfilePath(4)).substr(0, kFileSize - 1));

  store.LoadProfileFiles(-1);
  EXPECT_EQ(store.Profile(0).Name(), u"Custom");
  EXPECT_EQ(store.Profile(1).Name(), u"PROFILE2");
  EXPECT_EQ(store.Profile(2).Name(), u"Custom");
  EXPECT_EQ(store.Profile(3).Name(), u"PROFILE4");
  EXPECT_EQ(store.Profile(4).Name(), u"PROFILE5");
  // The too-long file was written back at the exact record size.
  EXPECT_EQ(fs::file_size(ProfilePath(1)), kFileSize);
  mouse::MouseProfile reread;
  ASSERT_TRUE(mouse::ReadProfileFile(ProfilePath(3), reread));
  // The factory profile reached the disk, not just memory.
  EXPECT_EQ(reread.Name(), u"PROFILE4");
}

TEST_F(ProfileFiles, ExportAndImportCarryTheWholeRecord) {
  current = 1;
  store.Profile(1).SetName(u"Exported");
  store.Profile(1).SetBoundProgram(u"/usr/bin/game");
  // A zero checksum would make the file invalid unless export recomputes it.
  store.Profile(1).checksum = 0;  // export stores a fresh one
  fs::path file = dir / "out" / "mine.VYK";
  // false means export, and -1 picks the current profile, here 1.
  EXPECT_TRUE(store.TransferProfile(false, -1, file));
  ASSERT_EQ(fs::file_size(file), kFileSize);

  MouseProfileStore::BoundPrograms bound;
  // The store writes each imported profile's bound program into this array.
  store.SetBoundProgramCopies(&bound);
  int refreshed = 0;
  store.SetImportedHandler([&] { ++refreshed; });
  EXPECT_TRUE(store.TransferProfile(true, 4, file));
  EXPECT_EQ(store.Profile(4).Name(), u"Exported");
  EXPECT_EQ(bound[4], u"/usr/bin/game");
  EXPECT_EQ(refreshed, 1);
  // Import changes only memory.
  EXPECT_FALSE(fs::exists(ProfilePath(4)));  // saved with the next SaveProfileFiles only

  // An invalid import changes nothing and refreshes nothing.
  std::string bad = TempDir::Read(file);
  // Flips a bit in the name bytes, so the checksum no longer matches.
  bad[10] ^= 0x40;
  TempDir::Write(file, bad);
  store.Profile(0).SetName(u"Kept");
  EXPECT_FALSE(store.TransferProfile(true, 0, file));
  EXPECT_FALSE(store.ImportProfile(0, dir / "missing.VYK"));
  // Index 5 is out of range even though the file is valid.
  EXPECT_FALSE(store.ImportProfile(5, dir / "out" / "mine.VYK"));
  EXPECT_EQ(store.Profile(0).Name(), u"Kept");
  // The handler ran only for the one successful import.
  EXPECT_EQ(refreshed, 1);
}

TEST_F(ProfileFiles, LoadAndSaveRefreshTheBoundProgramCopies) {
  MouseProfileStore::BoundPrograms bound;
  bound.fill(u"stale");
  store.SetBoundProgramCopies(&bound);
  store.Profile(0).SetBoundProgram(u"/opt/a");
  store.SaveProfileFiles(0);
  EXPECT_EQ(bound[0], u"/opt/a");
  // Profile 1 was not saved, yet its copy changed from stale to empty. Saving refreshes every copy
  // from the records.
  EXPECT_EQ(bound[1], u"");
  store.Profile(0).SetBoundProgram(u"/opt/unsaved");
  store.LoadProfileFiles(-1);
  // Loading replaces the unsaved program with the one on disk.
  EXPECT_EQ(bound[0], u"/opt/a");
}

TEST_F(ProfileFiles, AFileThatCannotBeWrittenIsSkippedAndTheRecordKept) {
  // A plain file where the folder belongs makes every write below fail.
  TempDir::Write(dir / "data" / "config", "a file where the folder belongs");
  store.Profile(0).SetName(u"InMemory");
  store.SaveProfileFiles(-1);
  EXPECT_EQ(store.Profile(0).Name(), u"InMemory");
  store.ExportProfile(0, dir / "data" / "config" / "x.VYK");
  // Neither the save nor the export replaced or removed the blocking file.
  EXPECT_EQ(TempDir::Read(dir / "data" / "config"), "a file where the folder belongs");
}

TEST_F(ProfileFiles, ActiveProfileIndexIsStoredForValidIndicesOnly) {
  TempDir::Write(dir / "data" / "vyk_mouse_config.ini",
                 "[Setting]\nVID=1209\nPID=0001\nActiveProfile=0\n");
  current = 2;
  // -1 stores the current profile's index.
  store.SaveActiveProfileIndex(-1);
  EXPECT_EQ(active, 2);
  EXPECT_EQ(ini::ReadValue(dir / "data" / "vyk_mouse_config.ini", "Setting", "ActiveProfile"), "2");
  store.SaveActiveProfileIndex(5);
  // Index 5 is ignored, and active keeps its last value.
  EXPECT_EQ(active, 2);
  store.SaveActiveProfileIndex(4);
  EXPECT_EQ(active, 4);
  // Only the ActiveProfile value changes; the other keys stay as they were.
  EXPECT_EQ(ConfigText(), "[Setting]\nVID=1209\nPID=0001\nActiveProfile=4\n");
}

TEST_F(ProfileFiles, OnlyTheFiveProfileFilesAreNotForeign) {
  store.LoadProfileFiles(-1);
  EXPECT_FALSE(MouseProfileStore::IsForeignFile(MouseProfileStore::ProfileFilePath(2)));
  EXPECT_FALSE(MouseProfileStore::IsForeignFile(ProfilePath(4)));
  EXPECT_TRUE(MouseProfileStore::IsForeignFile(dir / "data" / "config" / "Default6.VYK"));
  EXPECT_TRUE(MouseProfileStore::IsForeignFile(dir / "elsewhere" / "Default3.VYK"));
  // The folder itself is not one of the five files.
  EXPECT_TRUE(MouseProfileStore::IsForeignFile(dir / "data" / "config"));
  // The same file spelled another way is still one of ours.
  EXPECT_FALSE(
      MouseProfileStore::IsForeignFile(dir / "data" / "config" / ".." / "config" / "Default3.VYK"));
  fs::create_symlink(ProfilePath(0), dir / "link.VYK");
  // A link counts by the file it resolves to.
  EXPECT_FALSE(MouseProfileStore::IsForeignFile(dir / "link.VYK"));
}

TEST_F(ProfileFiles, DeleteDataFilesKeepsTheFactoryCopy) {
  TempDir::Write(dir / "res" / "vyk_mouse_config-set.ini", "[Setting]\nVID=1209\n");
  TempDir::Write(dir / "data" / "vyk_mouse_config.ini", "[Setting]\nVID=1209\n");
  store.LoadProfileFiles(-1);
  TempDir::Write(dir / "data" / "config" / "vyk_mouse_config.ini", "not ours");
  TempDir::Write(dir / "data" / "config" / "macro.kiv", "other data");

  // Removes the data-side settings file and the five profile files only. A same-named file inside
  // config, other files there and the factory copy in res all stay.
  MouseProfileStore::DeleteDataFiles();
  EXPECT_FALSE(fs::exists(dir / "data" / "vyk_mouse_config.ini"));
  for (int n = 0; n < 5; ++n) EXPECT_FALSE(fs::exists(ProfilePath(n))) << n;
  EXPECT_TRUE(fs::exists(dir / "res" / "vyk_mouse_config-set.ini"));
  EXPECT_TRUE(fs::exists(dir / "data" / "config" / "vyk_mouse_config.ini"));
  EXPECT_TRUE(fs::exists(dir / "data" / "config" / "macro.kiv"));
}

// The portable layout keeps resources and data in one folder: the factory copy survives there too.
TEST_F(ProfileFiles, DeleteDataFilesInAPortableFolder) {
  // Resources and data share one root here.
  paths::SetRoots(dir.path(), dir.path());
  TempDir::Write(dir / "vyk_mouse_config-set.ini", "[Setting]\nVID=1209\n");
  TempDir::Write(dir / "vyk_mouse_config.ini", "[Setting]\nVID=1209\n");
  MouseProfileStore::DeleteDataFiles();
  EXPECT_FALSE(fs::exists(dir / "vyk_mouse_config.ini"));
  EXPECT_TRUE(fs::exists(dir / "vyk_mouse_config-set.ini"));
}

TEST(ProfileFileFormat, DecodeAcceptsExactlyOneRecordWithItsChecksum) {
  std::vector<std::uint8_t> data(kFileSize, 0);
  data[0] = 'A';
  // The last byte the checksum covers.
  data[43502] = 0x01;
  // 0x4A61 + 0x41 + 0x01 = 0x4AA3, stored little-endian.
  data[43503] = 0xA3;
  data[43504] = 0x4A;
  mouse::MouseProfile p;
  ASSERT_TRUE(mouse::DecodeProfileFile(data, p));
  EXPECT_EQ(p.Name(), u"A");

  // A wrong checksum byte is rejected, and the target record stays unchanged.
  data[43504] = 0x4B;
  p.SetName(u"untouched");
  EXPECT_FALSE(mouse::DecodeProfileFile(data, p));
  EXPECT_EQ(p.Name(), u"untouched");
  data[43504] = 0x4A;
  // A valid record plus one extra byte is rejected, as is empty input.
  data.push_back(0);
  EXPECT_FALSE(mouse::DecodeProfileFile(data, p));
  EXPECT_FALSE(mouse::DecodeProfileFile({}, p));
}

}  // namespace
