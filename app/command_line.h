#pragma once
// The words a start of the program accepts. Each argument is compared whole and case-sensitively;
// unknown words are ignored and several may be given.
#include <span>
#include <string>

namespace app {

struct CommandLine {
  bool destroy = false;        // "Destroy": only ask a running instance to exit, then end
  bool destroyDelete = false;  // "DestroyDelete": with "Destroy", also delete its data files
  bool hide = false;           // "Hide": start in the tray
  bool demo = false;           // "Demo": every device object is virtual
  bool beta = false;           // "Beta": look for updates in the beta folder
  bool simulate = false;       // "Simulate": plug the emulated devices into a simulated HID bus
};

// `args` without the program name.
CommandLine ParseCommandLine(std::span<const std::string> args);

}  // namespace app
