#pragma once
// The program's private folder for run-time files (the instance lock and socket, the audio
// driver link): "zentak" inside $XDG_RUNTIME_DIR, or "zentak/run" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache) when there is no usable runtime folder. Only a real folder owned by this user with no access for others is
// accepted, so that no other user can plant a socket there or redirect it through a link.
#include <filesystem>
#include <optional>

namespace platform {

// Creates `dir` with mode 0700 when missing. True when it is then a folder (not a link) owned by
// the effective user with no access for group or others; a folder of ours with looser access is
// tightened first.
bool EnsurePrivateDir(const std::filesystem::path& dir);

// The first usable of the two places; nothing when neither can be made private.
std::optional<std::filesystem::path> PrivateRuntimeDir();

}  // namespace platform
