#pragma once
// "main_config.ini", section "Setting": the help address "WWW" and the language code "Language".
#include <functional>
#include <string>

namespace app {

inline constexpr char kMainConfigFileName[] = "main_config.ini";

struct MainConfig {
  std::string www;           // opened by the main window's help buttons; empty: nothing
  int storedLanguage = -1;   // "Language" as stored, -1 when none
  int autostart = -1;        // "Autostart": 1 start at login in the tray, 0 not, -1 no key
};

// Reads the configuration at start-up, in this order: the factory copy of "main_config.ini",
// "WWW", the light settings, "Language", then `createDevices` (which chooses the table first). A
// missing file is no error. Returns what `createDevices` returns. A number that is not one
// throws ini::ConversionError.
bool LoadMainConfig(MainConfig& config, const std::function<bool()>& createDevices);

// Stores the user's language choice; a missing file is not created.
void SaveLanguage(int code);

}  // namespace app
