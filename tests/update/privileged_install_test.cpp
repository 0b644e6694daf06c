// The privileged side of an installation: it runs only its own copy of the installer, and only
// when the manifest, checked with the key it was given, vouches for that copy. The executable's
// "install" mode takes the key built into it, never the "UpdatePublicKey" setting.
#include "update/privileged_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "sim/update_server/update_signing.h"
#include "tests/support/temp_dir.h"
#include "update/installer_version.h"

namespace {

class PrivilegedInstallTest : public ::testing::Test {
 protected:
  TempDir dir;
  const sim::SigningSeed seed = sim::SeedFrom(5);
  const std::string name = update::InstallerName(false, {1, 2, 0, 0});

  // An installer that notes where it runs from and with which arguments.
  std::string Script() const {
    return "printf '%s|' \"$0\" \"$@\" > '" + (dir / "ran").string() + "'\n";
  }
  void Put(const std::string& body, const std::string& manifest) {
    TempDir::Write(dir / "user" / name, body);
    TempDir::Write(dir / "user" / (name + ".sig"), manifest);
  }
  update::PrivilegedInstall Request() const {
    update::PrivilegedInstall request;
    request.installer = dir / "user" / name;
    request.manifest = dir / "user" / (name + ".sig");
    request.prefix = dir / "prefix";
    request.stagingRoot = dir / "root-only";
    request.key = *update::ParsePublicKey(sim::PublicKeyHex(seed));
    request.ownVersion = {1, 0, 0, 0};
    std::filesystem::create_directories(request.stagingRoot);
    return request;
  }
};

TEST_F(PrivilegedInstallTest, RunsItsOwnVerifiedCopyOverThePrefixAndRemovesIt) {
  Put(Script(), sim::SignedManifest(seed, name, Script(), "1.2.0.0", "installer"));
  std::string error;
  EXPECT_EQ(update::RunPrivilegedInstall(Request(), error), 0) << error;
  const std::string ran = TempDir::Read(dir / "ran");
  // $0 is the copy in the private folder, not the user's file.
  EXPECT_EQ(ran.rfind((dir / "root-only" / "zentak-update-").string(), 0), 0u) << ran;
  EXPECT_NE(ran.find("/" + name + "|--prefix=" + (dir / "prefix").string() +
                     "|--skip-license|--exclude-subdir|"),
            std::string::npos)
      << ran;
  EXPECT_TRUE(std::filesystem::is_empty(dir / "root-only"));
}

TEST_F(PrivilegedInstallTest, NothingRunsUnlessTheManifestVouchesForTheCopy) {
  const std::string script = Script();
  const struct {
    const char* what;
    std::string body;
    std::string manifest;
  } cases[] = {
      // What the user's side checked, then changed before the helper read it.
      {"changed after the check", script + "id\n",
       sim::SignedManifest(seed, name, script, "1.2.0.0", "installer")},
      // Signed with the key a user could write into "UpdatePublicKey".
      {"another key", script, sim::SignedManifest(sim::SeedFrom(6), name, script, "1.2.0.0",
                                                  "installer")},
      {"renamed", script,
       sim::SignedManifest(seed, update::InstallerName(false, {0, 9, 0, 0}), script, "0.9.0.0",
                           "installer")},
      {"older than the program", script,
       sim::SignedManifest(seed, name, script, "0.9.0.0", "installer")},
      {"firmware", script,
       sim::SignedManifest(seed, name, script, "1.2.0.0", "firmware Zentak2in1")},
      {"a bare signature", script, sim::Sign(seed, script)},
  };
  for (const auto& c : cases) {
    Put(c.body, c.manifest);
    std::string error;
    EXPECT_EQ(update::RunPrivilegedInstall(Request(), error), -1) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "ran")) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "root-only")) << c.what;
  }
}

TEST_F(PrivilegedInstallTest, ALinkInPlaceOfTheInstallerIsNotFollowed) {
  Put(Script(), sim::SignedManifest(seed, name, Script(), "1.2.0.0", "installer"));
  std::filesystem::rename(dir / "user" / name, dir / "elsewhere");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "user" / name);
  std::string error;
  EXPECT_EQ(update::RunPrivilegedInstall(Request(), error), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

// The executable's install mode: a manifest signed by the key that "UpdatePublicKey" names (and
// the emulated server uses) is refused, since the helper trusts only its built-in key.
TEST_F(PrivilegedInstallTest, TheHelperModeIgnoresTheKeySetting) {
  const char* bin = std::getenv("ZENTAK_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  Put(Script(), sim::SignedManifest(seed, name, Script(), "99.0.0.0", "installer"));
  TempDir::Write(dir / "data" / "main_config.ini",
                 "[Setting]\nUpdatePublicKey=" + sim::PublicKeyHex(seed) + "\n");
  const std::string command = "ZENTAK_DATA_ROOT='" + (dir / "data").string() + "' '" +
                              std::string(bin) + "/zentak-update' install '" +
                              (dir / "user" / name).string() + "' '" +
                              (dir / "user" / (name + ".sig")).string() + "' 2>'" +
                              (dir / "err").string() + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(TempDir::Read(dir / "err").find("not signed by the key of this program"),
            std::string::npos)
      << TempDir::Read(dir / "err");
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

}  // namespace
