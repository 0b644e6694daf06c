// Feeds arbitrary bytes to the profile file reader. Inputs are also laid over a valid profile
// (with a fresh checksum) so that accepted records with arbitrary field values reach the code
// that reads them: text fields, the derived fields and the repair of button blocks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/bytes.h"
#include "device/mouse/button_catalogue.h"
#include "device/mouse/mouse_profile.h"
#include "device/mouse/profile_defaults.h"
#include "device/mouse/profile_file.h"

namespace {

void Exercise(mouse::MouseProfile& profile) {
  (void)profile.Name();
  (void)profile.BoundProgram();
  for (int b = 0; b < mouse::kButtonCount; ++b) {
    (void)profile.LaunchPath(b);
    mouse::RepairButtonBlock(profile.Button(b).block);
  }
  mouse::RefreshDerived(profile);
  if (profile.checksum != mouse::ProfileChecksum(profile)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mouse::MouseProfile profile;
  std::memset(&profile, 0, sizeof profile);
  if (mouse::DecodeProfileFile({data, size}, profile)) {
    if (std::memcmp(profile.Bytes().data(), data, size) != 0) std::abort();
    Exercise(profile);
  }

  // The input's first two bytes choose where the rest lands in a valid record.
  if (size < 2) return 0;
  static std::vector<std::uint8_t> file(sizeof(mouse::MouseProfile));
  mouse::ResetProfile(profile, 0);
  std::memcpy(file.data(), profile.Bytes().data(), file.size());
  std::size_t body = offsetof(mouse::MouseProfile, checksum);
  std::size_t at = (std::size_t(data[0]) << 8 | data[1]) * body / 65536;
  std::size_t n = std::min(size - 2, body - at);
  std::memcpy(file.data() + at, data + 2, n);
  bytes::PutU16(file.data() + body,
                bytes::Sum16(mouse::kProfileChecksumStart, {file.data(), body}));
  if (!mouse::DecodeProfileFile(file, profile)) std::abort();
  Exercise(profile);
  return 0;
}
