/*
 * Parses the hexadecimal update key and checks Ed25519 signatures through the libcrypto table
 * loaded on first use; without that library every check fails.
 */
#include "update/installer_signature.h"

#include <memory>

#include "update/crypto_library.h"

namespace update {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<PublicKey> ParsePublicKey(std::string_view hex) {
  PublicKey key{};
  // Two digits per byte, so only exactly 64 characters of either case parse; "a3" gives 10*16+3 =
  // 163.
  if (hex.size() != key.size() * 2) return std::nullopt;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int hi = HexDigit(hex[2 * i]);
    const int lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    key[i] = std::uint8_t(hi * 16 + lo);
  }
  return key;
}

bool VerifySignature(const PublicKey& key, std::string_view data, std::string_view signature) {
  const CryptoLibrary* crypto = Crypto();
  // An Ed25519 signature is always 64 bytes, so another length is refused before any key is built.
  if (signature.size() != 64 || !crypto) return false;
  std::unique_ptr<EVP_PKEY, decltype(crypto->EVP_PKEY_free)> pkey(
      crypto->EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
      crypto->EVP_PKEY_free);
  if (!pkey) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(crypto->EVP_MD_CTX_free)> ctx(
      crypto->EVP_MD_CTX_new(), crypto->EVP_MD_CTX_free);
  // Ed25519 signs the message itself, so no digest is named and EVP_DigestVerify checks all of
  // `data` in one call.
  if (!ctx || crypto->EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
    return false;
  return crypto->EVP_DigestVerify(
             ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

}  // namespace update
