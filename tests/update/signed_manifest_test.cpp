// The signed manifest: its exact text, what its signature covers, the one spelling it accepts,
// and the checks that tie it to an installer or to one device's firmware.
#include <gtest/gtest.h>

#include "sim/update_server/demo_site.h"
#include "sim/update_server/update_signing.h"
#include "tests/support/temp_dir.h"
#include "update/manifest_checks.h"
#include "update/signed_manifest.h"

namespace {

const sim::SigningSeed kSeed = sim::SeedFrom(1);
const update::PublicKey kKey = *update::ParsePublicKey(sim::PublicKeyHex(kSeed));

update::Manifest AbcManifest() {
  update::Manifest m;
  m.file = "Zentak Game device integration 1.2.0.0 Setup.run";
  m.version = "1.2.0.0";
  m.size = 3;
  m.sha256 = update::Sha256Of("abc");
  m.kind = "installer";
  return m;
}

TEST(SignedManifestTest, TextIsTheFieldsInOrderAndTheSignatureCoversAllBeforeIt) {
  const update::Manifest m = AbcManifest();
  // SHA-256 of "abc" from the FIPS 180-2 example.
  EXPECT_EQ(update::ManifestBody(m),
            "Zentak update manifest 1\n"
            "file=Zentak Game device integration 1.2.0.0 Setup.run\n"
            "version=1.2.0.0\n"
            "size=3\n"
            "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"
            "kind=installer\n");
  const std::string text = sim::SignedManifest(kSeed, m.file, "abc", m.version, m.kind);
  const std::string signature = sim::Sign(kSeed, update::ManifestBody(m));
  EXPECT_EQ(text, update::ManifestBody(m) + "signature=" +
                      update::HexText(reinterpret_cast<const std::uint8_t*>(signature.data()), 64) +
                      "\n");
  const auto read = update::ReadSignedManifest(text, kKey);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->file, m.file);
  EXPECT_EQ(read->version, m.version);
  EXPECT_EQ(read->size, 3u);
  EXPECT_EQ(read->sha256, m.sha256);
  EXPECT_EQ(read->kind, "installer");
}

TEST(SignedManifestTest, AnythingButTheSignedTextWithTheRightKeyIsRefused) {
  const update::Manifest m = AbcManifest();
  const std::string text = sim::SignedManifest(kSeed, m.file, "abc", m.version, m.kind);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  const std::string sigLine = text.substr(text.find("signature="));
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another version", replaced("version=1.2.0.0", "version=9.2.0.0")},
      {"another name", replaced("1.2.0.0 Setup", "9.2.0.0 Setup")},
      {"another kind", replaced("kind=installer", "kind=firmware X")},
      {"upper-case signature", replaced(sigLine, "signature=" + [&] {
         std::string upper = sigLine.substr(10, 128);
         for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
         return upper;
       }() + "\n")},
      {"no final newline", text.substr(0, text.size() - 1)},
      {"a line after the signature", text + "x=y\n"},
      {"fields out of order",
       replaced("version=1.2.0.0\nsize=3\n", "size=3\nversion=1.2.0.0\n")},
      {"carriage returns", replaced("kind=installer\n", "kind=installer\r\n")},
      {"another header", replaced("manifest 1", "manifest 2")},
      {"signature cut short", text.substr(0, text.size() - 3) + "\n"},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(update::ReadSignedManifest(c.text, kKey)) << c.what;
  EXPECT_FALSE(update::ReadSignedManifest(
      text, *update::ParsePublicKey(sim::PublicKeyHex(sim::SeedFrom(2)))));
  // Signed, yet spelt another way: a leading zero would give one size two spellings.
  std::string padded = update::ManifestBody(m);
  padded.replace(padded.find("size=3\n"), 7, "size=03\n");
  const std::string signature = sim::Sign(kSeed, padded);
  EXPECT_FALSE(update::ReadSignedManifest(
      padded + "signature=" +
          update::HexText(reinterpret_cast<const std::uint8_t*>(signature.data()), 64) + "\n",
      kKey));
}

TEST(SignedManifestTest, FilesAreHashedInBlocksAndCompareBySizeAndDigest) {
  TempDir dir;
  const std::string bytes(200 * 1024 + 7, 'z');  // several read blocks and a partial one
  TempDir::Write(dir / "f", bytes);
  update::Manifest m;
  m.size = bytes.size();
  m.sha256 = update::Sha256Of(bytes);
  EXPECT_EQ(update::Sha256OfFile(dir / "f"), m.sha256);
  EXPECT_TRUE(update::FileMatchesManifest(dir / "f", m));
  TempDir::Write(dir / "g", bytes.substr(1) + "y");  // same size, other bytes
  EXPECT_FALSE(update::FileMatchesManifest(dir / "g", m));
  m.size += 1;
  EXPECT_FALSE(update::FileMatchesManifest(dir / "f", m));
  EXPECT_FALSE(update::FileMatchesManifest(dir / "missing", m));
}

TEST(SignedManifestTest, FirmwareKindIsTheFixedBeginningOfTheClassFileMask) {
  EXPECT_EQ(update::FirmwareKind(R"(Zentak2in1-GamingMouse-ZT50KQR-??????-*.??-????-????)"),
            sim::kMouseFirmwareKind);
  EXPECT_EQ(update::FirmwareKind(R"(Olvane-LightCtrl-ZT50WLB-??????-*.??-????-????)"),
            sim::kLightFirmwareKind);
}

TEST(SignedManifestTest, AnInstallerManifestMustNameTheFileAndAVersionAboveTheProgram) {
  const update::InstallerVersion own{1, 0, 0, 0};
  update::Manifest m = AbcManifest();
  EXPECT_EQ(update::InstallerRefusal(m, m.file, own), "");
  const struct {
    const char* what;
    std::string version;
    std::string kind;
    std::string file;
  } cases[] = {
      {"older", "0.9.0.0", "installer", m.file},
      {"equal", "1.0.0.0", "installer", m.file},
      {"three numbers", "1.2.0", "installer", m.file},
      {"leading zero", "1.02.0.0", "installer", m.file},
      {"firmware", "1.2.0.0", sim::kMouseFirmwareKind, m.file},
      {"renamed", "1.2.0.0", "installer", "Zentak Game device integration 9.0.0.0 Setup.run"},
  };
  for (const auto& c : cases) {
    update::Manifest changed = m;
    changed.version = c.version;
    changed.kind = c.kind;
    EXPECT_NE(update::InstallerRefusal(changed, c.file, own), "") << c.what;
  }
}

}  // namespace
