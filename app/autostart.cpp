#include "app/autostart.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "common/atomic_file.h"

namespace app {

namespace fs = std::filesystem;

fs::path AutostartEntryPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (config && *config == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home ? home : "/") / ".config";
  }
  return base / "autostart" / "zentak.desktop";
}

namespace {

// The Exec key quotes its argument, with the characters the desktop entry format reserves
// escaped, so that a path with blanks still starts the program.
std::string QuotedExec(const fs::path& program) {
  std::string out = "\"";
  for (char c : program.string()) {
    // Inside the quotes these four take a backslash, and the entry's string escaping doubles
    // every backslash: "$" is written \\$ and "\" is written \\\\.
    if (c == '"' || c == '`' || c == '$') out += "\\\\";
    if (c == '\\') out += "\\\\\\";
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool SetAutostart(bool enabled, const fs::path& program) {
  const fs::path entry = AutostartEntryPath();
  std::error_code ec;
  if (!enabled) {
    fs::remove(entry, ec);
    return !fs::exists(entry, ec);
  }
  fs::create_directories(entry.parent_path(), ec);
  const std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Zentak Gaming AP integration\n"
      "Exec=" + QuotedExec(program) + " Hide\n"
      "Icon=zentak\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  std::string current;
  if (ReadWholeFile(entry, current) && current == text) return true;
  return WriteFileAtomic(entry, text);
}

bool AutostartEnabled() {
  std::error_code ec;
  return fs::exists(AutostartEntryPath(), ec);
}

}  // namespace app
