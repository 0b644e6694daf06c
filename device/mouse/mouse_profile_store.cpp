/*
 * Keeps the five mouse profile records in one heap array and ties them to the files "Default1.VYK"
 * to "Default5.VYK" in the config folder. The active and current indexes are references owned by
 * the caller, so it sees every change made here. A file that cannot be read is replaced by factory
 * defaults and rewritten. Loads, saves and imports republish each profile's bound program into an
 * optional list, and a successful import runs an optional callback.
 */
#include "device/mouse/mouse_profile_store.h"

#include <string>
#include <system_error>

#include "common/ini_file.h"
#include "common/paths.h"
#include "device/mouse/profile_defaults.h"
#include "device/mouse/profile_file.h"

namespace fs = std::filesystem;

namespace mouse {

// Each record starts as its factory default, so it holds valid values before any file is loaded.
MouseProfileStore::MouseProfileStore(int& activeProfile, int& currentProfile)
    : profiles_(std::make_unique<std::array<MouseProfile, kProfileCount>>()),
      activeProfile_(activeProfile),
      currentProfile_(currentProfile) {
  for (int n = 0; n < kProfileCount; ++n) ResetProfile(Profile(n), n);
}

// A current index outside 0-4 reads as profile 0.
int MouseProfileStore::CurrentIndex() const {
  return (currentProfile_ >= 0 && currentProfile_ < kProfileCount) ? currentProfile_ : 0;
}

// Runs f(n) for profile n, or for all five when n < 0; nothing above 4.
template <typename F>
void MouseProfileStore::ForEach(int n, F&& f) {
  if (n >= kProfileCount) return;
  int first = n < 0 ? 0 : n;
  int last = n < 0 ? kProfileCount - 1 : n;
  for (int i = first; i <= last; ++i) f(i);
}

void MouseProfileStore::ResetProfileToDefaults(int n) {
  ForEach(n, [&](int i) { ResetProfile(Profile(i), i); });
}

void MouseProfileStore::RefreshDerivedFields() {
  for (MouseProfile& p : *profiles_) RefreshDerived(p);
}

macro::FunctionRecord* MouseProfileStore::ButtonRecord(int b) {
  if (b < 0 || b >= kButtonCount) return nullptr;
  return &Current().Button(b);
}

std::uint8_t* MouseProfileStore::ButtonLaunchPath(int b, int& index) {
  if (b < 0 || b >= kButtonCount) return nullptr;
  index = b;
  return Current().LaunchPathField(b);
}

// A negative n picks the current profile, e.g. -1 while profile 3 is current returns profile 3; n
// above 4 gives null.
MouseProfile* MouseProfileStore::ProfileRecord(int n) {
  if (n >= kProfileCount) return nullptr;
  return &Profile(n < 0 ? CurrentIndex() : n);
}

// The argument is ignored; the field always belongs to the current profile.
std::uint8_t* MouseProfileStore::SmartKeyDelayRecord(int) {
  return &Current().settings.smartKeyDelay;
}

fs::path MouseProfileStore::ProfileFilePath(int n) {
  // An index outside 0-4 yields the config folder itself, not a file; index 0 gives
  // "Default1.VYK".
  if (n < 0 || n >= kProfileCount) return paths::ConfigDir();
  return paths::ConfigFile("Default" + std::to_string(n + 1) + ".VYK");
}

void MouseProfileStore::LoadProfileFiles(int n) {
  ForEach(n, [&](int i) {
    if (ReadProfileFile(ProfileFilePath(i), Profile(i))) return;
    ResetProfile(Profile(i), i);
    WriteProfileFile(ProfileFilePath(i), Profile(i));
  });
  // With n above 4 nothing is loaded and nothing is published.
  if (n < kProfileCount) PublishBoundPrograms();
}

void MouseProfileStore::SaveProfileFiles(int n) {
  ForEach(n, [&](int i) { WriteProfileFile(ProfileFilePath(i), Profile(i)); });
  if (n < kProfileCount) PublishBoundPrograms();
}

bool MouseProfileStore::ExportProfile(int index, const fs::path& path) {
  MouseProfile* p = ProfileRecord(index);
  return p && WriteProfileFile(path, *p);
}

bool MouseProfileStore::ImportProfile(int index, const fs::path& path) {
  MouseProfile* p = ProfileRecord(index);
  if (!p || !ReadProfileFile(path, *p)) return false;
  PublishBoundPrograms();
  return true;
}

void MouseProfileStore::SaveActiveProfileIndex(int index) {
  // A negative index saves the current profile's index; the caller's active index changes before
  // the write, whatever its result.
  if (index < 0) index = CurrentIndex();
  if (index >= kProfileCount) return;
  activeProfile_ = index;
  ini::WriteIntKey(paths::DataFile(kConfigFile), "Setting", "ActiveProfile", index, false);
}

bool MouseProfileStore::IsForeignFile(const fs::path& path) {
  for (int n = 0; n < kProfileCount; ++n) {
    fs::path own = ProfileFilePath(n);
    if (path.native() == own.native()) return false;
    // Another spelling of the same file (a link, "..", a relative path) is still our own file.
    std::error_code ec;
    // When either path does not exist, equivalent reports an error and the pair counts as
    // different.
    if (fs::equivalent(path, own, ec) && !ec) return false;
  }
  return true;
}

// The import callback runs only after a successful import.
bool MouseProfileStore::TransferProfile(bool import, int index, const fs::path& path) {
  if (!import) return ExportProfile(index, path);
  if (!ImportProfile(index, path)) return false;
  if (imported_) imported_();
  return true;
}

void MouseProfileStore::DeleteDataFiles() {
  // Errors are ignored, so files that are already missing stop nothing.
  std::error_code ec;
  fs::remove(paths::DataFile(kConfigFile), ec);
  for (int n = 0; n < kProfileCount; ++n) fs::remove(ProfileFilePath(n), ec);
}

void MouseProfileStore::PublishBoundPrograms() {
  if (!boundPrograms_) return;
  // List slot n always holds profile n's bound program.
  for (int n = 0; n < kProfileCount; ++n)
    (*boundPrograms_)[std::size_t(n)] = Profile(n).BoundProgram();
}

}  // namespace mouse
