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
  // Data files are the user's own: readable by others as a plain created file would be.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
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
  if (ok) tempPath_.clear();
  Discard();
  return ok;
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
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    out.append(buf, std::size_t(in.gcount()));
    if (out.size() > maxBytes) return false;
  }
  return !in.bad();
}
