#pragma once
// Names and fixed texts of the program that several parts share.

namespace app {

// The running instance's name: also the main window's caption while it runs and the name under
// which the audio driver link is known.
inline constexpr char kSemaphoreName[] = "Zentak Game device integration Semaphore";
// Application title and tray tooltip.
inline constexpr char kApplicationTitle[] = "Zentak Gaming AP integration";

// Start-up failures, the only fixed English texts the user sees.
inline constexpr char kInitFailText[] = "Application Init Fail!!";
inline constexpr char kCreateDevicesFailText[] = "CreateClassDevice...Fail!!";

}  // namespace app
