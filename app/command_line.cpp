/*
 * Maps each argument, matched whole and case-sensitively, to one CommandLine flag; arguments that
 * match nothing leave every flag false.
 */
#include "app/command_line.h"

namespace app {

CommandLine ParseCommandLine(std::span<const std::string> args) {
  CommandLine words;
  for (const std::string& arg : args) {
    // Order and repeats change nothing, since a flag is only ever set and never cleared.
    if (arg == "Destroy")
      words.destroy = true;
    else if (arg == "DestroyDelete")
      words.destroyDelete = true;
    else if (arg == "Hide")
      words.hide = true;
    else if (arg == "Demo")
      words.demo = true;
    else if (arg == "Beta")
      words.beta = true;
    else if (arg == "Simulate")
      words.simulate = true;
  }
  return words;
}

}  // namespace app
