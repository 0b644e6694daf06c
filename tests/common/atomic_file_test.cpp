#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

TEST(AtomicFile, SaveInterruptedBeforeRenameLeavesOldFileIntact) {
  TempDir dir;
  auto file = dir / "macro.kiv";
  TempDir::Write(file, "old contents");
  {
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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"), {}), 1);
}

TEST(AtomicFile, UnwritableFolderFailsWithoutTouchingAnything) {
  TempDir dir;
  TempDir::Write(dir / "blocker", "a file, not a folder");
  EXPECT_FALSE(WriteFileAtomic(dir / "blocker" / "x.bin", std::string("data")));
  EXPECT_EQ(TempDir::Read(dir / "blocker"), "a file, not a folder");
}
