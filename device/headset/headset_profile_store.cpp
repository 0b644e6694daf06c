/*
 * Keeps five in-memory profiles, one per index, and moves each as one packed record to and from
 * its own file. Reading goes through ReadWholeFile with a size cap and then DecodeProfile. Writing
 * stamps a fresh profile checksum into the caller's record, then writes only when the bytes
 * differ. Loading falls back to the factory profile and saves it straight away.
 */
#include "device/headset/headset_profile_store.h"

#include <cstring>
#include <string>
#include <system_error>

#include "common/atomic_file.h"
#include "common/bytes.h"
#include "common/paths.h"

namespace fs = std::filesystem;

namespace headset {

HeadsetProfileStore::HeadsetProfileStore() {
  // All five hold factory profiles before any load, so Profile(n) is always readable.
  for (int n = 0; n < kProfileCount; ++n) ResetProfileToDefaults(Profile(n), n);
}

fs::path HeadsetProfileStore::ProfileFilePath(int n) {
  return paths::ConfigFile("Default" + std::to_string(n + 1) + ".HSET");
}

bool HeadsetProfileStore::DecodeProfile(std::span<const std::uint8_t> data, HeadsetProfile& out) {
  if (data.size() != sizeof(HeadsetProfile)) return false;
  HeadsetProfile candidate;
  // Decoding into a copy leaves `out` untouched when the checksum fails; only the profile checksum
  // is compared.
  std::memcpy(&candidate, data.data(), sizeof candidate);
  if (ProfileChecksum(candidate) != candidate.checksum) return false;
  out = candidate;
  return true;
}

bool HeadsetProfileStore::ReadProfileFile(const fs::path& path, HeadsetProfile& out) {
  std::string data;
  // One byte more than a record tells a longer file apart.
  if (!ReadWholeFile(path, data, sizeof(HeadsetProfile) + 1)) return false;
  return DecodeProfile({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, out);
}

bool HeadsetProfileStore::WriteProfileFile(const fs::path& path, HeadsetProfile& profile) {
  // Only the profile checksum is restamped here, in the caller's record itself, so an export also
  // updates the in-memory profile.
  profile.checksum = ProfileChecksum(profile);
  // Every profile write saves all five; unchanged files stay as they are.
  return WriteFileIfChanged(path, bytes::Of(profile));
}

void HeadsetProfileStore::LoadProfileFiles(int n) {
  if (n >= kProfileCount) return;
  // n < 0 walks 0 to 4, and n from 0 to 4 walks only n; for example, n = 2 visits index 2 alone.
  for (int i = n < 0 ? 0 : n; i <= (n < 0 ? kProfileCount - 1 : n); ++i) {
    if (ReadProfileFile(ProfileFilePath(i), Profile(i))) continue;
    ResetProfileToDefaults(Profile(i), i);
    // The write's result is not checked; the factory profile stays in memory either way.
    WriteProfileFile(ProfileFilePath(i), Profile(i));
  }
}

void HeadsetProfileStore::SaveProfileFiles(int n) {
  if (n >= kProfileCount) return;
  for (int i = n < 0 ? 0 : n; i <= (n < 0 ? kProfileCount - 1 : n); ++i)
    WriteProfileFile(ProfileFilePath(i), Profile(i));
}

bool HeadsetProfileStore::IsForeignFile(const fs::path& path) {
  for (int n = 0; n < kProfileCount; ++n) {
    fs::path own = ProfileFilePath(n);
    if (path.native() == own.native()) return false;
    std::error_code ec;
    // This catches another spelling of the same file. When either path is missing, `ec` is set and
    // the pair counts as different.
    if (fs::equivalent(path, own, ec) && !ec) return false;
  }
  return true;
}

bool HeadsetProfileStore::TransferProfile(bool import, int index, const fs::path& path) {
  if (index < 0 || index >= kProfileCount) return false;
  if (!import) return WriteProfileFile(path, Profile(index));
  // A failed import leaves the profile as it was, because DecodeProfile assigns only on success.
  return ReadProfileFile(path, Profile(index));
}

void HeadsetProfileStore::DeleteDataFiles() {
  std::error_code ec;
  // The error code is ignored, so missing files do not stop the loop.
  fs::remove(paths::DataFile(kConfigFile), ec);
  for (int n = 0; n < kProfileCount; ++n) fs::remove(ProfileFilePath(n), ec);
}

}  // namespace headset
