#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a call on the UI thread, so that a session logout or a
// `kill` ends the program through its normal tear-down (profiles saved, audio driver stopped).
#include <functional>

namespace platform {

// Installs the handlers; `onSignal` runs on the UI thread once per signal received. Call once,
// after the QCoreApplication exists (the watch lives as long as it does). False when the handlers could not be installed.
bool WatchTerminationSignals(std::function<void()> onSignal);

}  // namespace platform
