#pragma once
// Ed25519 signing for the emulated update server and for tests: a key made from a 32-byte seed
// (a throw-away key; the release key never leaves its owner's machine).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

using SigningSeed = std::array<std::uint8_t, 32>;

// The fixed seed of the emulated server's key.
SigningSeed EmulatedServerSeed();
// A seed from a number, for tests that need a second, different key.
SigningSeed SeedFrom(std::uint32_t number);

// The public key of `seed` as 64 hexadecimal digits.
std::string PublicKeyHex(const SigningSeed& seed);
// The 64-byte signature of `data`.
std::string Sign(const SigningSeed& seed, std::string_view data);

// The signed manifest ("<file>.sig") of the file `name` holding `body`, of `kind` ("installer"
// or "firmware <device tag>") and `version` as the manifest writes it.
std::string SignedManifest(const SigningSeed& seed, const std::string& name,
                           std::string_view body, const std::string& version,
                           const std::string& kind);

}  // namespace sim
