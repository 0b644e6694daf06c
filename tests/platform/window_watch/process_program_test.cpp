/*
 * Tests the helpers that find the program behind a process. They recognise Wine loader names
 * exactly and pick the Windows program out of a Wine command line. They map Windows paths to Linux
 * through a prefix's dosdevices links. For a plain process they read the executable.
 */
#include "platform/window_watch/process_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(WineLoader, OnlyTheLoadersNamesCount) {
  for (const char* name : {"wine", "wine64", "wine-preloader", "wine64-preloader"})
    EXPECT_TRUE(IsWineLoaderName(name)) << name;
  for (const char* name : {"Wine64", "winecfg", "wineserver", "wine64-preloader.exe", ""})
    EXPECT_FALSE(IsWineLoaderName(name)) << name;
}

TEST(WineLoader, TheProgramIsTheFirstArgumentThatIsNoLoader) {
  struct Case {
    std::vector<std::string> arguments;
    std::string program;
  } cases[] = {
      {{"/usr/bin/wine64-preloader", "Z:\\tmp\\game.exe"}, "Z:\\tmp\\game.exe"},
      {{"/usr/lib/wine/wine64-preloader", "/usr/lib/wine/wine64", "C:\\Games\\x.exe", "-windowed"},
       "C:\\Games\\x.exe"},
      // Wine names the Windows program as the process's first argument once it runs.
      {{"C:\\windows\\system32\\explorer.exe", "/desktop"}, "C:\\windows\\system32\\explorer.exe"},
      {{"wine"}, ""},
      {{}, ""},
  };
  // Loader names are skipped wherever they appear first; a list holding only a loader, or nothing
  // at all, gives empty text.
  for (const Case& c : cases) EXPECT_EQ(WineProgramArgument(c.arguments), c.program);
}

TEST(WineLoader, WindowsPathsGoThroughThePrefixsDrives) {
  TempDir temp;
  const fs::path prefix = temp / "pfx";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c");
  // c: is a relative link and d: an absolute one; the expected results keep the link inside the
  // path rather than resolving it.
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_directory_symlink("/opt", prefix / "dosdevices" / "d:");
  // Never created, so this prefix has no dosdevices links at all.
  const fs::path noLinks = temp / "empty-prefix";

  struct Case {
    std::string windows;
    fs::path prefix;
    fs::path linux;
  } cases[] = {
      {"C:\\Games\\Run.exe", prefix, prefix / "dosdevices" / "c:" / "Games/Run.exe"},
      {"c:/Games/Run.exe", prefix, prefix / "dosdevices" / "c:" / "Games/Run.exe"},
      {"D:\\x\\y.exe", prefix, prefix / "dosdevices" / "d:" / "x/y.exe"},
      {"Z:\\tmp\\game.exe", noLinks, "/tmp/game.exe"},  // Z: is the root without its link
      {"E:\\game.exe", prefix, ""},                     // a drive the prefix does not map
      {"/home/u/game.exe", prefix, "/home/u/game.exe"},
      {"game.exe", prefix, "/work/dir/game.exe"},
      {"", prefix, ""},
  };
  // Forward slashes and lower-case drive letters map like backslashes. Z: falls back to the root
  // when the prefix has no link, and an unmapped drive gives empty text. A Linux path passes
  // through unchanged, a bare name is joined to the working directory "/work/dir", and empty input
  // gives empty output.
  for (const Case& c : cases)
    EXPECT_EQ(WindowsPathToLinux(c.windows, c.prefix, "/work/dir"), c.linux) << c.windows;
}

TEST(ProgramOfProcess, IsTheExecutableOfAPlainProcess) {
  // For the test's own process the result is the canonical executable; pid 0 has none and gives
  // nullopt.
  EXPECT_EQ(ProgramOfProcess(getpid()), fs::canonical("/proc/self/exe"));
  EXPECT_EQ(ProgramOfProcess(0), std::nullopt);
}
