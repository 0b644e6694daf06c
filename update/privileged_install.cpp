/*
 * Reads and verifies the signed manifest, makes a private mkdtemp folder below the staging root,
 * copies the installer there while hashing the bytes written, and runs the copy only when its size
 * and SHA-256 match the manifest. Fd closes each descriptor on every return path, and the folder
 * is removed whatever the outcome.
 */
#include "update/privileged_install.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "update/installer_launch.h"
#include "update/manifest_checks.h"
#include "update/update_names.h"

extern char** environ;

namespace update {
namespace {

struct Fd {
  int fd = -1;
  explicit Fd(int value) : fd(value) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// O_NOFOLLOW refuses a symbolic link as the last path component, interrupted reads are retried,
// and a file longer than `limit` fails instead of being truncated.
bool ReadSmallFile(const std::filesystem::path& path, std::string& out, std::size_t limit) {
  Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.fd < 0) return false;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(file.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, std::size_t(n));
    if (out.size() > limit) return false;
  }
}

// Copies `from` into the new file `to` (0600) and hashes what was written.
bool CopyAndHash(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::uint64_t& size, Sha256& digest) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  // O_EXCL makes this open fail when `to` already exists, so the copy is always a file this
  // process created.
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (in.fd < 0 || out.fd < 0) return false;
  Sha256Stream hash;
  std::vector<char> block(64 * 1024);
  size = 0;
  for (;;) {
    const ssize_t n = ::read(in.fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    // A short write loops on the remainder; a write of zero bytes counts as failure so the loop
    // cannot spin.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.fd, block.data() + done, std::size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    hash.Add(std::string_view(block.data(), std::size_t(n)));
    size += std::uint64_t(n);
  }
  digest = hash.Finish();
  // The copy must reach the disk before it is compared and run; a failed fsync fails the whole
  // copy.
  return ::fsync(out.fd) == 0;
}

int Run(const std::vector<std::string>& command) {
  const pid_t pid = SpawnWithoutInput(command, false);
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal gives -1, like a failed spawn or wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::filesystem::path HelperPrefix(const std::filesystem::path& executable) {
  return executable.parent_path().parent_path();
}

int RunPrivilegedInstall(const PrivilegedInstall& request, std::string& error) {
  std::string text;
  if (!ReadSmallFile(request.manifest, text, std::size_t(kSignatureLimit))) {
    error = "the manifest cannot be read";
    return -1;
  }
  const std::optional<Manifest> manifest = ReadSignedManifest(text, request.key);
  if (!manifest) {
    error = "the manifest is not signed by the key of this program";
    return -1;
  }
  error = InstallerRefusal(*manifest, request.installer.filename().string(), request.ownVersion);
  if (!error.empty()) return -1;

  // mkdtemp replaces the six X's in place, so `folder` holds the created name afterwards.
  std::string folder = (request.stagingRoot / "zentak-update-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    error = "no private folder below " + request.stagingRoot.string();
    return -1;
  }
  const std::filesystem::path copy = std::filesystem::path(folder) / manifest->file;
  std::uint64_t size = 0;
  Sha256 digest{};
  // result stays -1 unless the installer actually ran, so copy and hash failures return -1 while
  // the installer's own nonzero exit status is returned as is.
  int result = -1;
  if (!CopyAndHash(request.installer, copy, size, digest))
    error = "the installer cannot be copied";
  else if (size != manifest->size || digest != manifest->sha256)
    error = "the installer's size or SHA-256 differs from its signed manifest";
  else if ((result = Run(InstallerArguments(copy, request.prefix))) != 0)
    error = result < 0 ? "the installer did not run" : "the installer failed";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return result;
}

}  // namespace update
