#include "app/main_config.h"

#include <gtest/gtest.h>

#include "app/data_files.h"
#include "app/language_choice.h"
#include "app/light_settings.h"
#include "common/ini_file.h"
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
  TempDir::Write(Res("main_config-set.ini"), "[Setting]\nWWW=https://zentak.example\nLanguage=2\n");
  std::vector<std::string> seen;
  bool created = LoadMainConfig(config, [&] {
    // Devices come last: the configuration and the light settings exist by then.
    seen.push_back(TempDir::Read(Data("main_config.ini")));
    seen.push_back(std::to_string(std::filesystem::file_size(Data("config/lightSyncData.bin"))));
    return true;
  });
  EXPECT_TRUE(created);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "[Setting]\nWWW=https://zentak.example\nLanguage=2\n", "50"}));
  EXPECT_EQ(config.www, "https://zentak.example");
  EXPECT_EQ(config.storedLanguage, 2);
  EXPECT_EQ(config.languageCode, 2);

  // An existing file is never overwritten; a missing "Language" is written back as -1.
  TempDir::Write(Data("main_config.ini"), "[Setting]\nWWW=\n");
  EXPECT_FALSE(LoadMainConfig(config, [] { return false; }));
  EXPECT_EQ(config.www, "");
  EXPECT_EQ(config.storedLanguage, -1);
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), "[Setting]\nWWW=\nLanguage=-1\n");
}

TEST_F(MainConfigTest, WithoutAnyFileNothingIsWrittenAndTheLanguageIsAutomatic) {
  ASSERT_TRUE(LoadMainConfig(config, [] { return true; }));
  EXPECT_FALSE(std::filesystem::exists(Data("main_config.ini")));
  EXPECT_EQ(config.www, "");
  EXPECT_EQ(config.storedLanguage, -1);
  EXPECT_EQ(config.languageCode, SystemTableCode(SystemLanguageId()));
  SaveLanguage(3);  // not created here
  EXPECT_FALSE(std::filesystem::exists(Data("main_config.ini")));

  TempDir::Write(Data("main_config.ini"), "[Setting]\nLanguage=0\n");
  SaveLanguage(5);
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), "[Setting]\nLanguage=5\n");
}

TEST_F(MainConfigTest, ALanguageThatIsNoNumberIsAConversionError) {
  TempDir::Write(Data("main_config.ini"), "[Setting]\nLanguage=english\n");
  bool devicesCreated = false;
  EXPECT_THROW(LoadMainConfig(config, [&] { return devicesCreated = true; }), ini::ConversionError);
  EXPECT_FALSE(devicesCreated);
}

TEST(LanguageChoice, StoredCodesWithATableWinElseTheSystemLanguage) {
  struct Case {
    int stored;
    std::uint16_t systemId;
    int expected;
  };
  const Case cases[] = {
      {0, 1041, 0}, {1, 0x0409, 1}, {2, 0x0409, 2}, {3, 0x0409, 3}, {5, 0x0409, 5},
      {6, 0x0409, 6},
      // -1, 4 (Korean has no table) and anything else follow the system language.
      {-1, 1041, 5}, {4, 1041, 5}, {7, 1031, 6}, {-1, 1028, 3}, {-1, 3076, 3}, {-1, 1036, 1},
      {-1, 2052, 2}, {-1, 0x0409, 0}, {-1, 0x0807, 0}, {4, 0x0412, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLanguageCode(c.stored, c.systemId), c.expected)
        << c.stored << " on " << c.systemId;
}

TEST(LanguageChoice, LocaleNamesMapToTheirLanguageIdentifiers) {
  EXPECT_EQ(LanguageIdForLocale("de_DE.UTF-8"), 1031);
  EXPECT_EQ(LanguageIdForLocale("fr_FR"), 1036);
  EXPECT_EQ(LanguageIdForLocale("ja_JP.UTF-8"), 1041);
  EXPECT_EQ(LanguageIdForLocale("zh_CN.UTF-8"), 2052);
  EXPECT_EQ(LanguageIdForLocale("zh-TW"), 1028);
  EXPECT_EQ(LanguageIdForLocale("zh_HK"), 3076);
  EXPECT_EQ(LanguageIdForLocale("C"), 0x0409);
  EXPECT_EQ(LanguageIdForLocale("de_CH"), 0x0409);
  EXPECT_EQ(LanguageIdForLocale(""), 0x0409);
}

TEST_F(MainConfigTest, DeletingDataFilesRemovesExactlyTheProgramsFiles) {
  for (const char* name : {"main_config.ini", "config/lightSyncData.bin",
                           "config/customDefineColor.txt", "config/macro.kiv", "config/mine.txt",
                           "vyk_mouse_config.ini", "notes.txt"})
    TempDir::Write(Data(name), "x");
  bool devicesAsked = false;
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
  DeleteDataFiles(nullptr);
  EXPECT_FALSE(std::filesystem::exists(Data("config")));
  EXPECT_TRUE(std::filesystem::exists(Data("notes.txt")));
}
