#pragma once
// Saving data files so that a crash or a full disk never leaves a half-written file: the bytes go
// to a temporary file in the same folder, which is synced and renamed over the old file only once
// complete, and the folder is synced after the rename. The new file keeps the old one's mode.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();  // Discards the temporary file unless Commit succeeded.
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Write(std::span<const std::uint8_t> data);
  // Flushes, syncs and renames over the target. False (old file intact) on any failure.
  bool Commit();

 private:
  void Discard();
  std::filesystem::path target_;
  std::string tempPath_;
  int fd_ = -1;
  bool failed_ = false;
};

// Writes the whole file atomically; creates the folder when missing. False when it cannot.
bool WriteFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> data);
bool WriteFileAtomic(const std::filesystem::path& target, const std::string& text);
// As WriteFileAtomic, but a file that already holds exactly these bytes is left alone: saving a
// set of files where most did not change then costs no disk sync for those.
bool WriteFileIfChanged(const std::filesystem::path& target, std::span<const std::uint8_t> data);

// Removes the temporary files (".tmp-XXXXXX") that a run killed in the middle of a save left in
// `folder` and below it. Only while no save runs: at start-up, under the instance lock.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes = 64u << 20);
