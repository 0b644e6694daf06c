#pragma once
// A file mapped read-only into memory: only the pages a reader touches are read, so looking at a
// large file's header and a few of its rows costs a few pages, not the whole file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

class MappedFile {
 public:
  // Nothing for a missing, unreadable or empty file, or one that is not a regular file.
  static std::optional<MappedFile> Open(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) = delete;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

 private:
  MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};
