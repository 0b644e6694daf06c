// Where downloads wait: a private folder in the user's cache folder, one fresh folder per
// installer, and what a killed run left there removed at the next start.
#include "update/staging_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

class StagingFolderTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::optional<std::string> saved;
  void SetUp() override {
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) saved = cache;
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (saved)
      ::setenv("XDG_CACHE_HOME", saved->c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
  }
};

TEST_F(StagingFolderTest, EachInstallerGetsAFreshPrivateFolderInTheCacheFolder) {
  EXPECT_EQ(update::StagingRootPath(), dir / "cache" / "zentak");
  EXPECT_FALSE(std::filesystem::exists(dir / "cache"));  // only named, not made
  const std::filesystem::path first = update::MakeStagingFolder();
  const std::filesystem::path second = update::MakeStagingFolder();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), dir / "cache" / "zentak");
  EXPECT_EQ(first.filename().string().rfind("zentak-update-", 0), 0u);
  EXPECT_EQ(ModeOf(dir / "cache" / "zentak"), 0700u);
  EXPECT_EQ(ModeOf(first), 0700u);
}

TEST_F(StagingFolderTest, ACacheFolderOfAnotherKindIsNotUsed) {
  // A link in place of the folder (to a folder another user could read) is refused.
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::create_directories(dir / "cache");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "cache" / "zentak");
  EXPECT_TRUE(update::MakeStagingFolder().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
}

TEST_F(StagingFolderTest, LeftoversOfAKilledRunGoAndNothingElse) {
  const std::filesystem::path root = dir / "cache" / "zentak";
  TempDir::Write(root / "zentak-update-AbC123" / "Zentak Game device integration 9.0.0.0 Setup.run",
                 "x");
  TempDir::Write(root / "run" / "instance.lock", "");
  TempDir::Write(root / "zentak-update-notes.txt", "a file, not a folder");
  update::RemoveStaleStaging(root);
  EXPECT_FALSE(std::filesystem::exists(root / "zentak-update-AbC123"));
  EXPECT_TRUE(std::filesystem::exists(root / "run" / "instance.lock"));
  EXPECT_TRUE(std::filesystem::exists(root / "zentak-update-notes.txt"));
}

}  // namespace
