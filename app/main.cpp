// Entry point of the configuration centre: the start-up words, then the program's parts run
// their life from the single running instance to the tear-down.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_names.h"
#include "app/program_parts.h"
#include "common/paths.h"
#include "platform/termination_signals.h"

namespace {

int Run(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("zentak");
  QApplication::setQuitOnLastWindowClosed(false);  // closing the window hides it to the tray
  paths::InitFromEnvironment();

  const std::vector<std::string> args(argv + 1, argv + argc);
  app::ProgramParts parts(app::ParseCommandLine(args));
  // A logout or `kill` ends the program like "Exit" does.
  platform::WatchTerminationSignals([&] { parts.program.ExitClick(); });
  return parts.Run();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (...) {
    std::fprintf(stderr, "%s\n", app::kInitFailText);
    return 1;
  }
}
