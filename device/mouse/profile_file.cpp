#include "device/mouse/profile_file.h"

#include <cstring>
#include <string>

#include "common/atomic_file.h"
#include "common/bytes.h"

namespace mouse {

bool DecodeProfileFile(std::span<const std::uint8_t> data, MouseProfile& out) {
  if (data.size() != sizeof(MouseProfile)) return false;
  std::size_t body = offsetof(MouseProfile, checksum);
  if (bytes::GetU16(data.data() + body) != bytes::Sum16(kProfileChecksumStart, data.first(body)))
    return false;
  std::memcpy(&out, data.data(), sizeof out);
  return true;
}

bool ReadProfileFile(const std::filesystem::path& path, MouseProfile& out) {
  std::string content;
  // A longer file stops the read one chunk past the limit and is refused.
  if (!ReadWholeFile(path, content, sizeof(MouseProfile))) return false;
  return DecodeProfileFile({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                           out);
}

bool WriteProfileFile(const std::filesystem::path& path, MouseProfile& profile) {
  profile.checksum = ProfileChecksum(profile);
  // Every write to the mouse saves all five profiles; unchanged files stay as they are.
  return WriteFileIfChanged(path, profile.Bytes());
}

}  // namespace mouse
