// The opt-in autostart entry: written where the desktop looks, starting the program in the tray,
// and removed again.
#include "app/autostart.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

class AutostartTest : public ::testing::Test {
 protected:
  // Setting XDG_CONFIG_HOME in the constructor puts each test's entry under its temporary folder.
  // The destructor unsets it again for later tests.
  AutostartTest() { ::setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1); }
  ~AutostartTest() override { ::unsetenv("XDG_CONFIG_HOME"); }
  // Reads the whole entry file; the result is empty when the file does not exist.
  std::string Entry() {
    std::ifstream in(app::AutostartEntryPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempDir temp;
};

TEST_F(AutostartTest, TheEntryStartsTheProgramHiddenAndGoesWhenTurnedOff) {
  EXPECT_EQ(app::AutostartEntryPath(), temp / "config" / "autostart" / "zentak.desktop");
  EXPECT_FALSE(app::AutostartEnabled());
  // The path contains spaces, quotes, a percent sign, a dollar sign and a backslash, so every
  // escaping rule in the Exec line below is exercised. The Hide argument starts the program in the
  // tray.
  ASSERT_TRUE(app::SetAutostart(true, "/opt/My \"Apps\"/100%/a$b\\c/zentak"));
  EXPECT_TRUE(app::AutostartEnabled());
  EXPECT_EQ(Entry(),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Zentak Gaming AP integration\n"
            // Quoting escapes, then the string's backslashes doubled.
            "Exec=\"/opt/My \\\\\"Apps\\\\\"/100%%/a\\\\$b\\\\\\\\c/zentak\" Hide\n"
            "Icon=zentak\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  ASSERT_TRUE(app::SetAutostart(false, "/usr/bin/zentak"));
  EXPECT_FALSE(app::AutostartEnabled());
  // Turning autostart off when it is already off still reports success.
  EXPECT_TRUE(app::SetAutostart(false, "/usr/bin/zentak"));  // already off
}

TEST_F(AutostartTest, WithoutXdgConfigHomeTheEntryLivesInTheHomeConfigFolder) {
  ::unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  ::setenv("HOME", temp.path().c_str(), 1);
  EXPECT_EQ(app::AutostartEntryPath(), temp / ".config" / "autostart" / "zentak.desktop");
  // HOME is put back, so later tests see the original home folder.
  if (home) ::setenv("HOME", home, 1);
}

}  // namespace
