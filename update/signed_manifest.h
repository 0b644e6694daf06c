#pragma once
// The signed manifest that travels beside every file the update runs or flashes, as
// "<file>.sig". The signature binds what the file is for, not only its bytes: a signed installer
// renamed to a higher version, an old release offered again, or one device's firmware offered to
// another all fail here. Text, one "key=value" line each, in this order and nothing else:
//
//   Zentak update manifest 1
//   file=Zentak Game device integration 1.2.0.0 Setup.run
//   version=1.2.0.0
//   size=123456
//   sha256=<64 lowercase hexadecimal digits>
//   kind=installer                      (or "firmware <device tag>")
//   signature=<128 hexadecimal digits>
//
// The signature is Ed25519 over every byte before the "signature=" line, newlines included.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/installer_signature.h"

namespace update {

using Sha256 = std::array<std::uint8_t, 32>;

inline constexpr char kManifestHeader[] = "Zentak update manifest 1";
inline constexpr char kInstallerKind[] = "installer";

struct Manifest {
  std::string file;
  std::string version;
  std::uint64_t size = 0;
  Sha256 sha256{};
  std::string kind;
};

// "firmware <tag>": the kind of a firmware file for the device class whose file mask is `mask`
// (the mask's fixed beginning names the device, for example "Zentak2in1-GamingMouse-ZT50KQR").
std::string FirmwareKind(std::string_view fileMask);

// The lines the signature covers.
std::string ManifestBody(const Manifest& manifest);
// The body followed by its signature line.
std::string SignedManifestText(const Manifest& manifest, std::string_view signature);

// The manifest of `text` when it is well-formed and its signature verifies with `key`.
std::optional<Manifest> ReadSignedManifest(std::string_view text, const PublicKey& key);

// SHA-256 fed piece by piece, so that a large file never sits in memory whole.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;
  void Add(std::string_view data);
  Sha256 Finish();

 private:
  void* ctx_;
};

Sha256 Sha256Of(std::string_view data);
// Reads the file in small blocks; none when it cannot be read.
std::optional<Sha256> Sha256OfFile(const std::filesystem::path& file);
// From an open descriptor, read from its start (the privileged helper hashes what it will run).
std::optional<Sha256> Sha256OfDescriptor(int fd);

std::string HexText(const std::uint8_t* data, std::size_t size);

// True when the file has exactly the manifest's size and hash.
bool FileMatchesManifest(const std::filesystem::path& file, const Manifest& manifest);
bool BytesMatchManifest(std::string_view bytes, const Manifest& manifest);

}  // namespace update
