#pragma once
// Which program a running process is, as the user would bind it: the canonical path of its
// executable, or, for a process run by a Wine loader, the Linux path of the Windows executable
// that the loader runs (Wine and Proton games show up as "wine64-preloader" otherwise).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names under which Wine's loader runs a Windows program.
bool IsWineLoaderName(std::string_view fileName);

// The Windows program among a Wine process's arguments: the first argument that is not the loader
// itself (Wine's loaders may appear there before the program), or empty when there is none.
std::string WineProgramArgument(const std::vector<std::string>& arguments);

// The Linux path of a program path as a Wine process names it. "X:\dir\game.exe" goes through the
// prefix's drive link "dosdevices/x:" (Z: is "/" when the prefix has no such link); a Unix path
// stays as it is; a path without a drive is taken from `workingDir`. Empty when the drive is not
// mapped in the prefix.
std::filesystem::path WindowsPathToLinux(std::string_view windowsPath,
                                         const std::filesystem::path& prefix,
                                         const std::filesystem::path& workingDir);

// The program of a process from /proc: the canonical path of /proc/PID/exe, or of the Windows
// program for a Wine loader (its prefix from the process's WINEPREFIX, else ~/.wine of the
// process's HOME). Nothing when the process is gone or not ours to read.
std::optional<std::filesystem::path> ProgramOfProcess(pid_t pid);

}  // namespace platform
