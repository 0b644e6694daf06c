/*
 * Checks that a file written through AtomicFile or WriteFileAtomic is either replaced whole or
 * left untouched. An abandoned save keeps the old contents and leaves no temporary file, and
 * missing folders are created. A failed write leaves existing files alone. A replaced file keeps
 * its permission bits while a new one follows the umask. RemoveStaleTemporaryFiles deletes
 * leftover temporaries, in subfolders too, but spares names that only look alike. Each test works
 * in a fresh TempDir, so counts of folder entries are exact.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

TEST(AtomicFile, SaveInterruptedBeforeRenameLeavesOldFileIntact) {
  TempDir dir;
  auto file = dir / "macro.kiv";
  TempDir::Write(file, "old contents");
  {
    // The writer is only opened and written to, never committed, so leaving this scope must
    // discard its temporary file rather than rename it over the target.
    AtomicFile save(file);
    std::string half = "new con";
    ASSERT_TRUE(save.Write(std::span(reinterpret_cast<const std::uint8_t*>(half.data()), half.size())));
    // Abandoned here, as a crash before the rename would.
  }
  EXPECT_EQ(TempDir::Read(file), "old contents");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, CommitReplacesAndCreatesFolders) {
  TempDir dir;
  auto file = dir / "config" / "lightSyncData.bin";
  ASSERT_TRUE(WriteFileAtomic(file, std::string("first")));
  ASSERT_TRUE(WriteFileAtomic(file, std::string("second")));
  EXPECT_EQ(TempDir::Read(file), "second");
  // One entry in config after two saves means the second save replaced the first file and neither
  // left a temporary beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"), {}), 1);
}

TEST(AtomicFile, UnwritableFolderFailsWithoutTouchingAnything) {
  TempDir dir;
  TempDir::Write(dir / "blocker", "a file, not a folder");
  // The folder cannot be made because a regular file sits at that path, so the write must report
  // false rather than remove or replace the blocker.
  EXPECT_FALSE(WriteFileAtomic(dir / "blocker" / "x.bin", std::string("data")));
  EXPECT_EQ(TempDir::Read(dir / "blocker"), "a file, not a folder");
}

TEST(AtomicFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  TempDir dir;
  const auto file = dir / "main_config.ini";
  const auto modeOf = [](const std::filesystem::path& p) {
    return std::filesystem::status(p).permissions();
  };
  using std::filesystem::perms;
  // A umask of 022 takes the group and other write bits from a new file's 0666, giving the 0644
  // checked next; the previous mask is put back at the end.
  const mode_t old = ::umask(022);
  ASSERT_TRUE(WriteFileAtomic(file, std::string("first")));
  EXPECT_EQ(modeOf(file), perms(0644));
  // The user made it private; a save keeps it so.
  std::filesystem::permissions(file, perms(0600));
  ASSERT_TRUE(WriteFileAtomic(file, std::string("second")));
  EXPECT_EQ(modeOf(file), perms(0600));
  // A second, different mode shows the mode is taken from the file at each save, not remembered
  // from an earlier one.
  std::filesystem::permissions(file, perms(0640));
  ASSERT_TRUE(WriteFileAtomic(file, std::string("third")));
  EXPECT_EQ(modeOf(file), perms(0640));
  ::umask(old);
  EXPECT_EQ(TempDir::Read(file), "third");
}

TEST(AtomicFile, TemporaryFilesOfAKilledRunAreRemovedAndNothingElse) {
  TempDir dir;
  TempDir::Write(dir / "main_config.ini.tmp-a1B2c3", "half");
  TempDir::Write(dir / "config" / "lightSyncData.bin.tmp-XyZ789", "half");
  // Names that only look alike stay.
  const std::vector<std::string> kept = {"main_config.ini", "notes.tmp-1", ".tmp-abcdef",
                                         "x.tmp-abcdefg"};
  // Both removed names have a base name and then six letters or digits after .tmp-, while
  // notes.tmp-1 has one, x.tmp-abcdefg seven and .tmp-abcdef nothing before it.
  for (const std::string& name : kept) TempDir::Write(dir / name, "keep");
  // The search reaches into the config subfolder, as the second removed file shows.
  RemoveStaleTemporaryFiles(dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir / "main_config.ini.tmp-a1B2c3"));
  EXPECT_FALSE(std::filesystem::exists(dir / "config" / "lightSyncData.bin.tmp-XyZ789"));
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}
