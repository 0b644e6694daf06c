// Ed25519 over the installer's bytes, against the configured key.
#include <gtest/gtest.h>

#include "sim/update_server/update_signing.h"
#include "update/installer_signature.h"
#include "update/update_settings.h"

namespace {

// Each negative check changes one input of the case that verifies: a key from another seed, one
// appended byte, one flipped bit in the signature, a signature one byte short, and an empty
// signature. Each of these must make verification fail.
TEST(InstallerSignatureTest, OnlyTheRightKeyOverTheSameBytesVerifies) {
  const sim::SigningSeed seed = sim::SeedFrom(1);
  const auto key = update::ParsePublicKey(sim::PublicKeyHex(seed));
  const auto otherKey = update::ParsePublicKey(sim::PublicKeyHex(sim::SeedFrom(2)));
  ASSERT_TRUE(key && otherKey);
  const std::string data = "#!/bin/sh\nexit 0\n";
  const std::string signature = sim::Sign(seed, data);
  // An Ed25519 signature is 64 bytes, so the 63-byte prefix used below is exactly one byte short.
  ASSERT_EQ(signature.size(), 64u);
  EXPECT_TRUE(update::VerifySignature(*key, data, signature));
  EXPECT_FALSE(update::VerifySignature(*otherKey, data, signature));
  EXPECT_FALSE(update::VerifySignature(*key, data + " ", signature));
  std::string flipped = signature;
  flipped[10] ^= 1;
  EXPECT_FALSE(update::VerifySignature(*key, data, flipped));
  EXPECT_FALSE(update::VerifySignature(*key, data, signature.substr(0, 63)));
  EXPECT_FALSE(update::VerifySignature(*key, data, ""));
}

// The default key must parse. 63 digits are one too few, and the last case has the right length of
// 64 but ends in two characters that are not hex.
TEST(InstallerSignatureTest, KeysAreSixtyFourHexDigits) {
  EXPECT_TRUE(update::ParsePublicKey(update::kDefaultPublicKeyHex));
  EXPECT_FALSE(update::ParsePublicKey(std::string(63, 'a')));
  EXPECT_FALSE(update::ParsePublicKey(std::string(62, 'a') + "zz"));
  EXPECT_FALSE(update::ParsePublicKey(""));
}

TEST(UpdateSettingsTest, ServerIsAHostWithAnOptionalPort) {
  for (const char* good : {"updates.example.com", "127.0.0.1:8080", "host-1:1", "h:65535"})
    EXPECT_TRUE(update::IsValidServer(good)) << good;
  // The accepted port range is 1 to 65535. Schemes, paths, user parts, an empty, zero, too large
  // or non-numeric port, a missing host, a space and a leading hyphen are all rejected.
  for (const char* bad : {"", "http://host", "host/path", "host:", "host:0", "host:65536",
                          "user@host", "host:80x", ":80", "host name", "-host"})
    EXPECT_FALSE(update::IsValidServer(bad)) << bad;
  // ServerHost drops a trailing port after the colon and returns a name without a port unchanged.
  const std::pair<const char*, const char*> hosts[] = {
      {"127.0.0.1:8080", "127.0.0.1"}, {"updates.example.com", "updates.example.com"},
      {"h:65535", "h"}};
  for (const auto& [server, host] : hosts) EXPECT_EQ(update::ServerHost(server), host) << server;
}

}  // namespace
