// Installer names: the pattern, the order of versions, the own version.
#include <gtest/gtest.h>

#include "update/installer_version.h"
#include "update/update_names.h"

namespace {

using update::InstallerVersion;
using update::ReadInstallerVersion;

TEST(InstallerVersionTest, NamesReadWithThePattern) {
  // Each case pairs a name with the version the non-demo pattern must read, or std::nullopt where
  // the name must not match at all.
  const struct {
    const char* name;
    std::optional<InstallerVersion> version;
  } cases[] = {
      {"Zentak Game device integration 1.2.0.0 Setup.run", InstallerVersion{1, 2, 0, 0}},
      {"Zentak Game device integration 10.0.3.17 Setup.run", InstallerVersion{10, 0, 3, 17}},
      // At least one number read is enough; the rest count as 0.
      {"Zentak Game device integration 2 Setup.run", InstallerVersion{2, 0, 0, 0}},
      // The signature beside the installer, or anything else after the whole name, is none.
      {"Zentak Game device integration 1.2.0.0 Setup.run.sig", std::nullopt},
      {"Zentak Game device integration DEMO 1.2.0.0 Setup.run", std::nullopt},
      {"Zentak Game device integration 1.2.0.0 Setup.exe", InstallerVersion{1, 2, 0, 0}},
      {"VersionList.txt", std::nullopt},
  };
  // A name ending in Setup.exe still yields its version with this pattern, while a trailing .sig
  // or a DEMO word before the version yields none.
  for (const auto& c : cases)
    EXPECT_EQ(ReadInstallerVersion(update::kInstallerPattern, c.name), c.version) << c.name;
  EXPECT_EQ(ReadInstallerVersion(update::kDemoInstallerPattern,
                                 "Zentak Game device integration DEMO 1.2.0.0 Setup.run"),
            (InstallerVersion{1, 2, 0, 0}));
}

TEST(InstallerVersionTest, FirstNumbersDecideTheOrder) {
  EXPECT_TRUE(update::IsNewer({1, 2, 0, 0}, {1, 1, 5, 0}));
  EXPECT_FALSE(update::IsNewer({1, 1, 5, 0}, {1, 2, 0, 0}));
  EXPECT_TRUE(update::IsNewer({2, 0, 0, 0}, {1, 99, 99, 99}));
  EXPECT_TRUE(update::IsNewer({1, 0, 0, 1}, {1, 0, 0, 0}));
  EXPECT_FALSE(update::IsNewer({1, 0, 0, 0}, {1, 0, 0, 0}));
}

TEST(InstallerVersionTest, NamesAndVersionTexts) {
  // The flag chooses the demo form, which inserts the DEMO word before the version. False leaves
  // it out.
  EXPECT_EQ(update::InstallerName(false, {1, 2, 0, 0}),
            "Zentak Game device integration 1.2.0.0 Setup.run");
  EXPECT_EQ(update::InstallerName(true, {1, 2, 0, 0}),
            "Zentak Game device integration DEMO 1.2.0.0 Setup.run");
  EXPECT_EQ(update::ParseVersionText("1.0.0"), (InstallerVersion{1, 0, 0, 0}));
  EXPECT_EQ(update::ParseVersionText("3.4.5.6.7"), (InstallerVersion{3, 4, 5, 6}));
  EXPECT_EQ(update::VersionString({3, 4, 5, 6}), "3.4.5.6");
}

}  // namespace
