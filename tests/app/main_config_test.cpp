/*
 * Tests LoadMainConfig, SaveLanguage and DeleteDataFiles. Loading first copies the configuration
 * from the resource folder if it is missing, then makes the light settings file, and calls the
 * device callback last. Loading returns what that callback returns. SaveLanguage only rewrites a
 * file that exists. DeleteDataFiles removes the program's own files, leaves the user's, and lets
 * the callback remove device files.
 */
#include "app/main_config.h"

#include <gtest/gtest.h>

#include "app/data_files.h"
#include "common/ini_file.h"
#include "device/light_settings.h"
#include "tests/support/temp_dir.h"

using namespace app;

namespace {

class MainConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.UseAsRoots(); }
  std::filesystem::path Data(const std::string& name) const { return dir / "data" / name; }
  std::filesystem::path Res(const std::string& name) const { return dir / "res" / name; }
  TempDir dir;
  MainConfig config;
};

}  // namespace

TEST_F(MainConfigTest, ReadsInOrderAndMakesTheFactoryCopyOnlyWhenMissing) {
  // The factory copy in the resource folder, copied to the data folder because that file is
  // missing there.
  TempDir::Write(Res("main_config-set.ini"), "[Setting]\nWWW=https://zentak.example\nLanguage=2\n");
  std::vector<std::string> seen;
  bool created = LoadMainConfig(config, [&] {
    // Devices come last: the configuration and the light settings exist by then.
    seen.push_back(TempDir::Read(Data("main_config.ini")));
    // The light settings file already exists, with its full size, by the time devices are created.
    seen.push_back(std::to_string(std::filesystem::file_size(Data("config/lightSyncData.bin"))));
    return true;
  });
  // True because the callback returned true; the second load below returns false for the same
  // reason.
  EXPECT_TRUE(created);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "[Setting]\nWWW=https://zentak.example\nLanguage=2\n", "50"}));
  EXPECT_EQ(config.www, "https://zentak.example");
  EXPECT_EQ(config.storedLanguage, 2);

  // An existing file is never overwritten; a missing "Language" is written back as -1.
  TempDir::Write(Data("main_config.ini"), "[Setting]\nWWW=\n");
  EXPECT_FALSE(LoadMainConfig(config, [] { return false; }));
  EXPECT_EQ(config.www, "");
  EXPECT_EQ(config.storedLanguage, -1);
  // The missing key is appended after the existing lines, with the rest of the file left as it
  // was.
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), "[Setting]\nWWW=\nLanguage=-1\n");
}

TEST_F(MainConfigTest, WithoutAnyFileNothingIsWrittenAndTheLanguageIsAutomatic) {
  // With no file in either folder, nothing is created and the language stays automatic at -1.
  ASSERT_TRUE(LoadMainConfig(config, [] { return true; }));
  EXPECT_FALSE(std::filesystem::exists(Data("main_config.ini")));
  EXPECT_EQ(config.www, "");
  EXPECT_EQ(config.storedLanguage, -1);
  SaveLanguage(3);  // not created here
  EXPECT_FALSE(std::filesystem::exists(Data("main_config.ini")));

  TempDir::Write(Data("main_config.ini"), "[Setting]\nLanguage=0\n");
  SaveLanguage(5);
  // Only the value is replaced in the existing file.
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), "[Setting]\nLanguage=5\n");
}

TEST_F(MainConfigTest, ALanguageThatIsNoNumberIsAConversionError) {
  TempDir::Write(Data("main_config.ini"), "[Setting]\nLanguage=english\n");
  bool devicesCreated = false;
  // The conversion error is thrown before the device callback could run.
  EXPECT_THROW(LoadMainConfig(config, [&] { return devicesCreated = true; }), ini::ConversionError);
  EXPECT_FALSE(devicesCreated);
}

TEST_F(MainConfigTest, DeletingDataFilesRemovesExactlyTheProgramsFiles) {
  for (const char* name : {"main_config.ini", "config/lightSyncData.bin",
                           "config/customDefineColor.txt", "config/macro.kiv", "config/mine.txt",
                           "vyk_mouse_config.ini", "notes.txt"})
    TempDir::Write(Data(name), "x");
  bool devicesAsked = false;
  // The callback runs during deletion and removes a device-specific file itself.
  DeleteDataFiles([&] {
    devicesAsked = true;
    std::filesystem::remove(Data("vyk_mouse_config.ini"));
  });
  EXPECT_TRUE(devicesAsked);
  for (const char* gone : {"main_config.ini", "config/lightSyncData.bin",
                           "config/customDefineColor.txt", "config/macro.kiv",
                           "vyk_mouse_config.ini"})
    EXPECT_FALSE(std::filesystem::exists(Data(gone))) << gone;
  // "config/" stays while it holds a file of the user's.
  EXPECT_TRUE(std::filesystem::exists(Data("config/mine.txt")));
  EXPECT_TRUE(std::filesystem::exists(Data("notes.txt")));

  std::filesystem::remove(Data("config/mine.txt"));
  TempDir::Write(Data("config/macro.kiv"), "x");
  // A null callback is allowed. With no user file left, the config folder itself is removed.
  DeleteDataFiles(nullptr);
  EXPECT_FALSE(std::filesystem::exists(Data("config")));
  EXPECT_TRUE(std::filesystem::exists(Data("notes.txt")));
}
