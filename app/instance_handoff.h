#pragma once
// What a start does when another instance of the program runs: it hands its words over and ends.
#include <filesystem>
#include <optional>

#include "app/command_line.h"
#include "platform/pump.h"

namespace app {

// The running instance's socket in the private runtime folder.
inline constexpr char kInstanceSocketName[] = "instance.sock";

// How long a "Destroy" start waits for the running instance before ending it, how long a plain
// second start lingers after asking it to show its window, and how long "Destroy" gives an
// instance that is still starting up to read its request (the wait for its end starts once it
// has).
inline constexpr platform::Tick kDestroyWaitMs = 5000;
inline constexpr platform::Tick kShowRequestLingerMs = 200;
inline constexpr platform::Tick kRequestTakenWaitMs = 10000;

// "Destroy" asks the instance listening in `runtimeDir` to close (and to delete its data files
// with "DestroyDelete") and ends it when it has not ended within kDestroyWaitMs; any other
// start asks it to show its window.
void HandToRunningInstance(platform::Pump& pump, const std::filesystem::path& runtimeDir,
                           const CommandLine& words);

// The runtime folder when another instance holds the instance lock there now; nothing when none
// does or there is no folder (a start then goes the whole way and finds out for itself).
std::optional<std::filesystem::path> RunningInstanceFolder();

}  // namespace app
