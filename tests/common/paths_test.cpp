/*
 * Checks where files land under the data and resource roots that UseAsRoots sets. A factory copy
 * from res is made only when the data file is missing, and the data root can come from
 * ZENTAK_DATA_ROOT.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

TEST(Paths, FactoryCopyNeverOverwritesAnExistingFile) {
  TempDir dir;
  dir.UseAsRoots();
  TempDir::Write(dir / "res" / "main_config-set.ini", "[Setting]\nLanguage=2\n");
  // The factory name puts -set before the extension.
  EXPECT_EQ(paths::FactoryName("main_config.ini"), "main_config-set.ini");

  ASSERT_TRUE(paths::EnsureFactoryCopy("main_config.ini"));
  EXPECT_EQ(TempDir::Read(dir / "data" / "main_config.ini"), "[Setting]\nLanguage=2\n");

  TempDir::Write(dir / "data" / "main_config.ini", "[Setting]\nLanguage=5\n");
  TempDir::Write(dir / "res" / "main_config-set.ini", "[Setting]\nLanguage=0\n");
  // An existing data file keeps Language=5 although res now differs, so a copy is never refreshed.
  ASSERT_TRUE(paths::EnsureFactoryCopy("main_config.ini"));
  EXPECT_EQ(TempDir::Read(dir / "data" / "main_config.ini"), "[Setting]\nLanguage=5\n");

  // Without a factory file nothing is made.
  EXPECT_FALSE(paths::EnsureFactoryCopy("headset_config.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "headset_config.ini"));
}

TEST(Paths, FoldersKeepTheirPlacesAndFileNamesTheirCase) {
  TempDir dir;
  dir.UseAsRoots();
  EXPECT_EQ(paths::ConfigFile("Default1.VYK"), dir / "data" / "config" / "Default1.VYK");
  EXPECT_EQ(paths::ImageDir(), dir / "res" / "skins" / "image");
  EXPECT_EQ(paths::FontDir(), dir / "res" / "font");
  EXPECT_EQ(paths::DataFile("vyk_mouse_config.ini"), dir / "data" / "vyk_mouse_config.ini");
}

TEST(Paths, DataRootComesFromTheEnvironment) {
  TempDir dir;
  setenv("ZENTAK_DATA_ROOT", dir.path().c_str(), 1);
  paths::InitFromEnvironment();
  unsetenv("ZENTAK_DATA_ROOT");
  // The variable is already unset here, so the root was taken when InitFromEnvironment ran.
  EXPECT_EQ(paths::DataRoot(), dir.path());
}
