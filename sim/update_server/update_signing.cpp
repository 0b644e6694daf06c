/*
 * Makes Ed25519 keys from 32-byte seeds with the library object update::Crypto() returns, and uses
 * them to sign data and update manifests. KeyOf turns a seed into a private key. PublicKeyHex,
 * Sign and SignedManifest each build that key afresh, so no key is kept between calls. Every
 * library failure, including a missing library, throws std::runtime_error.
 */
#include "sim/update_server/update_signing.h"

#include <memory>
#include <stdexcept>

#include "update/crypto_library.h"
#include "update/signed_manifest.h"

namespace sim {
namespace {

// Throwing here instead of returning null lets every function below call into the library
// directly.
const update::CryptoLibrary& Crypto() {
  const update::CryptoLibrary* crypto = update::Crypto();
  if (!crypto) throw std::runtime_error("no libcrypto");
  return *crypto;
}

using Key = std::unique_ptr<EVP_PKEY, decltype(update::CryptoLibrary::EVP_PKEY_free)>;

// The seed is used as the raw Ed25519 private key. The deleter comes from the same library, so the
// library that made the key also frees it.
Key KeyOf(const SigningSeed& seed) {
  Key key(
      Crypto().EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()),
      Crypto().EVP_PKEY_free);
  if (!key) throw std::runtime_error("no Ed25519 key");
  return key;
}

}  // namespace

SigningSeed EmulatedServerSeed() { return SeedFrom(0x5A454E54); }

// Each of the 32 bytes comes from one linear congruential step on `number`, keeping the top byte
// of the new state. For 0, the first step gives 1013904223 (0x3C6EF35F), so seed[0] is 0x3C.
SigningSeed SeedFrom(std::uint32_t number) {
  SigningSeed seed{};
  for (std::size_t i = 0; i < seed.size(); ++i) {
    number = number * 1664525u + 1013904223u;
    seed[i] = std::uint8_t(number >> 24);
  }
  return seed;
}

std::string PublicKeyHex(const SigningSeed& seed) {
  auto key = KeyOf(seed);
  unsigned char raw[32];
  std::size_t size = sizeof raw;
  // Any public key that is not exactly 32 bytes is refused.
  if (Crypto().EVP_PKEY_get_raw_public_key(key.get(), raw, &size) != 1 || size != sizeof raw)
    throw std::runtime_error("no Ed25519 public key");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : raw) {
    // The high nibble comes first, so a byte 0xA7 becomes "a7".
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

std::string Sign(const SigningSeed& seed, std::string_view data) {
  auto key = KeyOf(seed);
  std::unique_ptr<EVP_MD_CTX, decltype(update::CryptoLibrary::EVP_MD_CTX_free)> ctx(
      Crypto().EVP_MD_CTX_new(), Crypto().EVP_MD_CTX_free);
  std::string signature(64, '\0');
  std::size_t size = signature.size();
  // Ed25519 takes no separate digest, so the digest argument is null and the whole data goes to
  // the one-shot EVP_DigestSign.
  if (!ctx || Crypto().EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      Crypto().EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()),
                              &size, reinterpret_cast<const unsigned char*>(data.data()),
                              data.size()) != 1)
    throw std::runtime_error("Ed25519 signing failed");
  // The signature is trimmed to the length the library reports.
  signature.resize(size);
  return signature;
}

std::string SignedManifest(const SigningSeed& seed, const std::string& name,
                           std::string_view body, const std::string& version,
                           const std::string& kind) {
  update::Manifest manifest;
  manifest.file = name;
  manifest.version = version;
  manifest.size = body.size();
  manifest.sha256 = update::Sha256Of(body);
  manifest.kind = kind;
  // The signature covers ManifestBody of this same manifest, so every field must be set before
  // signing.
  return update::SignedManifestText(manifest, Sign(seed, update::ManifestBody(manifest)));
}

}  // namespace sim
