#include "app/program_version.h"

namespace app {

// ZENTAK_VERSION is set for this one file by the build, so that a new version recompiles only it.
std::string ProgramVersion() { return ZENTAK_VERSION; }

}  // namespace app
