#pragma once
// Ed25519 signatures of the update: a signed manifest (update/signed_manifest.h) is checked
// against the update public key (32 bytes, written as 64 hexadecimal digits in the settings).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace update {

using PublicKey = std::array<std::uint8_t, 32>;

// The key the program trusts unless "UpdatePublicKey" names another.
inline constexpr char kDefaultPublicKeyHex[] =
    "7fd7578bbbadae6c8cb659644406a8c3b0a59f145dc76ebfa9a520b35058fdb2";

// 64 hexadecimal digits, or nothing.
std::optional<PublicKey> ParsePublicKey(std::string_view hex);

// True only when `signature` is a valid Ed25519 signature of `data` by `key`.
bool VerifySignature(const PublicKey& key, std::string_view data, std::string_view signature);

}  // namespace update
