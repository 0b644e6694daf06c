#pragma once
// The program's version as the build names it (the CMake project version): the "SW" text of the
// main window's header and the version an update is compared with.
#include <string>

namespace app {

std::string ProgramVersion();

}  // namespace app
