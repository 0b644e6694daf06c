#pragma once
// The headset's five host profiles and their files: "config/Default1.HSET" to
// "config/Default5.HSET" in the data folder, export and import of single profiles.
#include <array>
#include <filesystem>
#include <span>

#include "device/headset/headset_profile.h"

namespace headset {

class HeadsetProfileStore {
 public:
  static constexpr const char* kConfigFile = "headset_config.ini";

  HeadsetProfileStore();

  HeadsetProfile& Profile(int n) { return profiles_[std::size_t(n)]; }
  const HeadsetProfile& Profile(int n) const { return profiles_[std::size_t(n)]; }

  // "config/Default<n+1>.HSET".
  static std::filesystem::path ProfileFilePath(int n);
  // A file is valid when it is exactly one record with a correct profile checksum.
  static bool DecodeProfile(std::span<const std::uint8_t> data, HeadsetProfile& out);
  static bool ReadProfileFile(const std::filesystem::path& path, HeadsetProfile& out);
  // Stores a fresh profile checksum and saves atomically.
  static bool WriteProfileFile(const std::filesystem::path& path, HeadsetProfile& profile);

  // Profile n, or all five when n < 0; a missing or invalid file is replaced by the factory
  // profile, which is written back at once.
  void LoadProfileFiles(int n);
  void SaveProfileFiles(int n);
  // False only for the path of one of the five profile files.
  static bool IsForeignFile(const std::filesystem::path& path);
  // Export always succeeds as far as the caller is concerned; import takes only valid files.
  bool TransferProfile(bool import, int index, const std::filesystem::path& path);
  // Deletes "headset_config.ini" and the five profile files.
  static void DeleteDataFiles();

 private:
  std::array<HeadsetProfile, kProfileCount> profiles_;
};

}  // namespace headset
