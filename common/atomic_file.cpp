#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  std::string pattern = target_.string() + ".tmp-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  fd_ = mkstemp(buf.data());
  if (fd_ < 0) {
    failed_ = true;
    return;
  }
  tempPath_ = buf.data();
  // A file that is replaced keeps its mode (a user's chmod 600 stays); a new one is readable by
  // others as a plain created file would be.
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd_, old.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool AtomicFile::Write(std::span<const std::uint8_t> data) {
  if (failed_ || fd_ < 0) return false;
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (failed_ || fd_ < 0) {
    Discard();
    return false;
  }
  bool ok = fsync(fd_) == 0;
  ok = (close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = std::rename(tempPath_.c_str(), target_.c_str()) == 0;
  if (ok) {
    tempPath_.clear();
    // The rename itself lives in the folder: synced too, so that after a crash the folder names
    // the new file and not the old one (or neither).
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  Discard();
  return ok;
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string name = it->path().filename().string();
    // "<name>.tmp-XXXXXX" as the constructor makes them.
    const std::size_t tmp = name.rfind(".tmp-");
    if (tmp == std::string::npos || tmp == 0 || name.size() - tmp != 11) continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

bool WriteFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> data) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  AtomicFile file(target);
  return file.Write(data) && file.Commit();
}

bool WriteFileAtomic(const std::filesystem::path& target, const std::string& text) {
  return WriteFileAtomic(
      target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool WriteFileIfChanged(const std::filesystem::path& target, std::span<const std::uint8_t> data) {
  std::string current;
  if (ReadWholeFile(target, current, data.size()) && current.size() == data.size() &&
      std::equal(data.begin(), data.end(), reinterpret_cast<const std::uint8_t*>(current.data())))
    return true;
  return WriteFileAtomic(target, data);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.clear();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec) out.reserve(std::size_t(std::min<std::uintmax_t>(size, maxBytes + 1)));
  // A small piece at a time: a large buffer here would leave its pages in the main thread's
  // stack for the life of the program.
  char buf[4096];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    out.append(buf, std::size_t(in.gcount()));
    if (out.size() > maxBytes) return false;
  }
  return !in.bad();
}
