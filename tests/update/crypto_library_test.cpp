// libcrypto is loaded with the first verification, not at start; loaded so, it verifies as a
// linked one would. A binary of its own: the other update tests link the signing helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/process_maps.h"
#include "update/installer_signature.h"
#include "update/signed_manifest.h"

namespace {

bool CryptoMapped() { return MappedHere("/libcrypto.so"); }

std::string Bytes(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// RFC 8032, Ed25519 test 1: the empty message.
constexpr char kPublicKey[] = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
constexpr char kSignature[] =
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b4"
    "6bd25bf5f0595bbe24655141438e7a100b";

// 0 when libcrypto was not there at start and came with the first verification, which held.
[[noreturn]] void ExitWithCryptoMoments() {
  const bool atStart = CryptoMapped();
  const auto key = update::ParsePublicKey(kPublicKey);
  const bool parsed = CryptoMapped();
  const bool verified = key && update::VerifySignature(*key, "", Bytes(kSignature));
  std::_Exit((atStart ? 1 : 0) | (parsed ? 2 : 0) | (CryptoMapped() ? 0 : 4) |
             (verified ? 0 : 8));
}

TEST(CryptoLibraryTest, LoadedWithTheFirstVerificationNotAtStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithCryptoMoments(), ::testing::ExitedWithCode(0), "");
}

// A published vector, so that the loaded functions are checked against more than this program's
// own signing; a changed bit of the message, the signature or the key fails.
TEST(CryptoLibraryTest, VerifiesThePublishedVectorAndNothingElse) {
  const auto key = update::ParsePublicKey(kPublicKey);
  ASSERT_TRUE(key);
  const std::string signature = Bytes(kSignature);
  EXPECT_TRUE(update::VerifySignature(*key, "", signature));
  EXPECT_FALSE(update::VerifySignature(*key, "r", signature));
  std::string flipped = signature;
  flipped[63] ^= 0x01;
  EXPECT_FALSE(update::VerifySignature(*key, "", flipped));
  update::PublicKey other = *key;
  other[0] ^= 0x80;
  EXPECT_FALSE(update::VerifySignature(other, "", signature));
  // SHA-256 of "abc" (FIPS 180-2).
  const update::Sha256 abc = update::Sha256Of("abc");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(abc.data()), abc.size()),
            Bytes("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

}  // namespace
