#pragma once
// The opt-in start at login: an XDG autostart entry, "$XDG_CONFIG_HOME/autostart/zentak.desktop"
// (~/.config when unset), that starts the program in the tray with the word "Hide". The key
// "Autostart" in section "Setting" of "main_config.ini" turns it on (1) or off (0); without the
// key the entry is left as the user's desktop keeps it.
#include <filesystem>

namespace app {

std::filesystem::path AutostartEntryPath();
// Writes the entry for `program` or removes it; true when the entry is as asked afterwards.
bool SetAutostart(bool enabled, const std::filesystem::path& program);
bool AutostartEnabled();

}  // namespace app
