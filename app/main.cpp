// Entry point of the configuration centre: the start-up words, then the program's parts run
// their life from the single running instance to the tear-down.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/instance_handoff.h"
#include "app/program_names.h"
#include "app/program_parts.h"
#include "common/paths.h"
#include "platform/qt_pump.h"
#include "platform/termination_signals.h"

namespace {

app::CommandLine Words(int argc, char** argv) {
  return app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

// A later start only hands its words to the running instance. It does so before it connects to
// the display and makes windows it would never show: the running instance's window then shows
// that much sooner. (If the running instance ends meanwhile, the start ends as it would have.)
int HandOver(int argc, char** argv, const std::filesystem::path& runtimeDir) {
  QCoreApplication qapp(argc, argv);
  platform::QtPump pump;
  app::HandToRunningInstance(pump, runtimeDir, Words(argc, argv));
  return 0;
}

int Run(int argc, char** argv) {
  if (const auto runtimeDir = app::RunningInstanceFolder()) return HandOver(argc, argv, *runtimeDir);
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("zentak");
  QApplication::setQuitOnLastWindowClosed(false);  // closing the window hides it to the tray
  paths::InitFromEnvironment();

  app::ProgramParts parts(Words(argc, argv));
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
