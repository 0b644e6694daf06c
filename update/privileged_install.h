#pragma once
// The privileged side of an installation through pkexec (zentak-update's "install" mode). It
// trusts nothing the user's side checked: it copies the installer into a private folder of its
// own, verifies that copy against the signed manifest with the key it was given (the key built
// into the executable, never a setting the user can write), and only then runs the copy through
// /bin/sh over the prefix. Without pkexec the same steps run as the user.
#include <filesystem>
#include <string>

#include "update/installer_version.h"
#include "update/signed_manifest.h"

namespace update {

struct PrivilegedInstall {
  std::filesystem::path installer;
  std::filesystem::path manifest;
  std::filesystem::path prefix;       // where the installation goes
  std::filesystem::path stagingRoot;  // the private folder is made below it
  PublicKey key{};
  InstallerVersion ownVersion{};
};

// The installer's exit status (0 success); -1 when it was refused or could not run, with the
// reason in `error`. The private folder is removed again.
int RunPrivilegedInstall(const PrivilegedInstall& request, std::string& error);

// The prefix a helper at `executable` installs over: the folder above its "bin".
std::filesystem::path HelperPrefix(const std::filesystem::path& executable);

}  // namespace update
