/*
 * Tests the private runtime folder and the single-instance lock kept in it. EnsurePrivateDir
 * accepts only a real folder, creating it or tightening it to owner-only access. PrivateRuntimeDir
 * places the folder under XDG_RUNTIME_DIR or, when that is unset, under the cache folder. The lock
 * admits one holder at a time and comes free when its holder's process dies.
 */
#include "app/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/runtime_dir.h"
#include "tests/support/temp_dir.h"

using app::InstanceLock;

namespace {

// lstat reports on a link itself rather than its target. The mask keeps the permission bits
// together with the setuid, setgid and sticky bits.
mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

}  // namespace

TEST(RuntimeDir, OnlyAPrivateFolderOfOursIsAccepted) {
  TempDir dir;
  const auto fresh = dir / "fresh";
  ASSERT_TRUE(platform::EnsurePrivateDir(fresh));
  EXPECT_EQ(ModeOf(fresh), 0700u);

  // A folder of ours that others could enter is tightened.
  const auto loose = dir / "loose";
  std::filesystem::create_directory(loose);
  ::chmod(loose.c_str(), 0777);
  // A loose folder that belongs to us is accepted, but only after its mode is brought down to
  // 0700.
  ASSERT_TRUE(platform::EnsurePrivateDir(loose));
  EXPECT_EQ(ModeOf(loose), 0700u);

  // A link (even to a private folder) or a plain file is refused.
  const auto link = dir / "link";
  std::filesystem::create_directory_symlink(fresh, link);
  // A link is refused even though its target is private.
  EXPECT_FALSE(platform::EnsurePrivateDir(link));
  TempDir::Write(dir / "file", "x");
  EXPECT_FALSE(platform::EnsurePrivateDir(dir / "file"));
  // A missing parent is not created, so the call fails.
  EXPECT_FALSE(platform::EnsurePrivateDir(dir / "missing" / "deeper"));
}

TEST(RuntimeDir, LivesInTheUsersRuntimeFolder) {
  TempDir dir;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied, because setenv below may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  auto runtime = platform::PrivateRuntimeDir();
  if (old)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(runtime.has_value());
  EXPECT_EQ(*runtime, dir / "zentak");
}

// Without a runtime folder the folder lies in the user's cache folder, never at a fixed name in
// /tmp that another user could make first.
TEST(RuntimeDir, WithoutARuntimeFolderItLivesInTheUsersCacheFolder) {
  TempDir dir;
  const auto saved = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto runtimeBefore = saved("XDG_RUNTIME_DIR");
  const auto cacheBefore = saved("XDG_CACHE_HOME");
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  };
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  auto runtime = platform::PrivateRuntimeDir();
  restore("XDG_RUNTIME_DIR", runtimeBefore);
  restore("XDG_CACHE_HOME", cacheBefore);
  ASSERT_TRUE(runtime.has_value());
  // In the fallback, both levels are created with owner-only access.
  EXPECT_EQ(*runtime, dir / "cache" / "zentak" / "run");
  EXPECT_EQ(ModeOf(*runtime), 0700u);
  EXPECT_EQ(ModeOf(dir / "cache" / "zentak"), 0700u);
}

TEST(InstanceLock, OneHolderAtATimeAndTheLockDiesWithItsProcess) {
  TempDir dir;
  InstanceLock first, second;
  ASSERT_EQ(first.Acquire(dir.path()), InstanceLock::Result::Acquired);
  // A second holder in the same process is refused while the first still holds the lock.
  EXPECT_EQ(second.Acquire(dir.path()), InstanceLock::Result::HeldElsewhere);
  first.Release();
  ASSERT_EQ(second.Acquire(dir.path()), InstanceLock::Result::Acquired);
  second.Release();

  // A child takes the lock and is killed without any chance to clean up.
  int ready[2];
  // The child reports through the pipe, so the parent checks the lock only once the child really
  // holds it.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock held;
    char ok = held.Acquire(dir.path()) == InstanceLock::Result::Acquired ? 1 : 0;
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(first.Acquire(dir.path()), InstanceLock::Result::HeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child was killed without releasing anything, yet the lock comes free with its process.
  EXPECT_EQ(first.Acquire(dir.path()), InstanceLock::Result::Acquired);
  ::close(ready[0]);
  ::close(ready[1]);

  // A folder that does not exist yields Failed, which is distinct from HeldElsewhere.
  EXPECT_EQ(second.Acquire(dir / "missing"), InstanceLock::Result::Failed);
}
