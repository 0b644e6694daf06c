#include "platform/pointer/x11_pointer_acceleration.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

using namespace platform;

namespace {

// A private X server for the test: Xvfb on a display number it chooses itself.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string fd = std::to_string(fds[1]);  // the child inherits the write end
    char arg0[] = "Xvfb", displayfd[] = "-displayfd", nolisten[] = "-nolisten", tcp[] = "tcp";
    char* argv[] = {arg0, displayfd, fd.data(), nolisten, tcp, nullptr};
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // Xvfb writes its display number and a newline once it accepts connections; it stops when
    // the pipe closes before the whole line was taken.
    std::string number;
    char c;
    while (pid_ && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace

TEST(X11PointerAcceleration, SwitchesTheServersAccelerationAndRestoresItsFactor) {
  PrivateXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb not available";
  setenv("DISPLAY", server.Display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_SESSION_TYPE", "x11", 1);

  auto x11 = X11PointerAcceleration::Open();
  ASSERT_TRUE(x11) << server.Display();
  EXPECT_EQ(x11->Read(PointerSetting::kPointerSpeed), std::nullopt);
  EXPECT_EQ(x11->Read(PointerSetting::kAcceleration), 1);  // the server starts at 2/1
  EXPECT_TRUE(x11->Write(PointerSetting::kAcceleration, 0));
  EXPECT_EQ(x11->Read(PointerSetting::kAcceleration), 0);
  EXPECT_TRUE(x11->Write(PointerSetting::kAcceleration, 1));
  EXPECT_EQ(x11->Read(PointerSetting::kAcceleration), 1);

  setenv("XDG_SESSION_TYPE", "wayland", 1);
  EXPECT_EQ(X11PointerAcceleration::Open(), nullptr);
}
