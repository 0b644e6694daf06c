// Whether this copy came from the Debian package: read from dpkg's file lists, as dpkg writes
// them (one absolute path a line).
#include "update/package_owner.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

TEST(PackageOwner, OnlyOurPackagesFileListMakesTheProgramPackageManaged) {
  TempDir dir;
  const fs::path info = dir / "info";
  struct Case {
    const char* listName;
    const char* listed;
    bool owned;
  };
  const Case cases[] = {
      {"zentak.list", "/.\n/usr\n/usr/bin\n/usr/bin/zentak\n", true},
      {"zentak:amd64.list", "/usr/bin/zentak\n", true},  // a Multi-Arch: same package
      {"zentak.list", "/usr/bin\n/usr/bin/zentakctl\n", false},
      {"zentak-tools.list", "/usr/bin/zentak\n", false},  // another package of a similar name
      {"zentak.md5sums", "/usr/bin/zentak\n", false},     // not a file list
  };
  for (const Case& c : cases) {
    fs::remove_all(info);
    TempDir::Write(info / c.listName, c.listed);
    EXPECT_EQ(update::OwnedByDebianPackage("/usr/bin/zentak", info), c.owned) << c.listName;
  }
  EXPECT_FALSE(update::OwnedByDebianPackage("/usr/bin/zentak", dir / "no-dpkg"));
}

// With /bin a link to /usr/bin, the program may run as /bin/zentak while dpkg lists it under
// /usr/bin.
TEST(PackageOwner, AProgramReachedThroughALinkedFolderIsFoundUnderItsRealPath) {
  TempDir dir;
  fs::create_directories(dir / "usr" / "bin");
  TempDir::Write(dir / "usr" / "bin" / "zentak", "");
  fs::create_directory_symlink(dir / "usr" / "bin", dir / "bin");
  TempDir::Write(dir / "info" / "zentak.list", (dir / "usr" / "bin" / "zentak").string() + "\n");
  EXPECT_TRUE(update::OwnedByDebianPackage(dir / "bin" / "zentak", dir / "info"));
  EXPECT_FALSE(update::OwnedByDebianPackage(dir / "bin" / "other", dir / "info"));
}
