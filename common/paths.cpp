/*
 * Finds the resource folder and the data folder once and builds every file path from them. The
 * folders are found on first use, unless SetRoots ran before. InitFromEnvironment picks a portable
 * or an installed layout, lets environment variables override either folder, and stores the result
 * through SetRoots. EnsureFactoryCopy uses FactoryName and the two roots to seed a data file from
 * its installed factory copy.
 */
#include "common/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "common/atomic_file.h"

namespace fs = std::filesystem;

namespace paths {
namespace {

fs::path g_resource;
fs::path g_data;
// Only SetRoots sets this. When SetRoots runs before the first path lookup, as tests do, the
// environment is never read.
bool g_init = false;

void EnsureInit() {
  if (!g_init) InitFromEnvironment();
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset. So XDG_DATA_HOME="" falls through to HOME.
  return (v && *v) ? v : nullptr;
}

}  // namespace

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // This is for when /proc/self/exe cannot be read: the current directory stands in for the
  // executable's folder.
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

void InitFromEnvironment() {
  fs::path exeDir = ExecutableDir();
  std::error_code ec;
  // Example: /usr/bin has no "skins" folder, so resources resolve to /usr/share/zentak.
  bool portable = fs::is_directory(exeDir / "skins", ec);
  fs::path resource = portable ? exeDir : exeDir.parent_path() / "share" / "zentak";
  fs::path data;
  if (portable) {
    data = exeDir;
  } else if (const char* xdg = Env("XDG_DATA_HOME")) {
    data = fs::path(xdg) / "zentak";
  } else if (const char* home = Env("HOME")) {
    data = fs::path(home) / ".local" / "share" / "zentak";
  } else {
    data = exeDir;
  }
  // The overrides are applied after the layout is chosen, so they win in both layouts.
  if (const char* r = Env("ZENTAK_RESOURCE_ROOT")) resource = r;
  if (const char* d = Env("ZENTAK_DATA_ROOT")) data = d;
  SetRoots(resource, data);
}

void SetRoots(fs::path resourceRoot, fs::path dataRoot) {
  g_resource = std::move(resourceRoot);
  g_data = std::move(dataRoot);
  g_init = true;
}

const fs::path& ResourceRoot() {
  EnsureInit();
  return g_resource;
}
const fs::path& DataRoot() {
  EnsureInit();
  return g_data;
}

fs::path ResourceFile(const std::string& name) { return ResourceRoot() / name; }
fs::path DataFile(const std::string& name) { return DataRoot() / name; }
fs::path ConfigDir() { return DataRoot() / "config"; }
fs::path ConfigFile(const std::string& name) { return ConfigDir() / name; }
fs::path SkinsDir() { return ResourceRoot() / "skins"; }
fs::path ImageDir() { return SkinsDir() / "image"; }
fs::path FontDir() { return ResourceRoot() / "font"; }

std::string FactoryName(const std::string& name) {
  // The split is at the last dot. "main_config.ini" becomes "main_config-set.ini", "a.b.c" becomes
  // "a.b-set.c", and "macro" becomes "macro-set".
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return name + "-set";
  return name.substr(0, dot) + "-set" + name.substr(dot);
}

bool EnsureFactoryCopy(const std::string& name) {
  std::error_code ec;
  fs::path target = DataFile(name);
  // An existing data file is never overwritten, so the user's edits survive. A filesystem error
  // makes exists report false.
  if (fs::exists(target, ec)) return true;
  std::string content;
  // When the factory file cannot be read, this returns false and writes nothing.
  if (!ReadWholeFile(ResourceFile(FactoryName(name)), content)) return false;
  return WriteFileAtomic(target, content);
}

}  // namespace paths
