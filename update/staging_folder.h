#pragma once
// Where downloads wait before they are checked and run: "zentak" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), private to the user (0700). Not /tmp: a folder there can be
// mounted noexec, and its names are open to every user. Each installer gets a fresh
// "zentak-update-XXXXXX" folder inside; what a killed run left behind is removed at the next
// start.
#include <filesystem>
#include <optional>

namespace update {

// Where the private cache folder is (or would be); none without a usable cache folder.
std::optional<std::filesystem::path> StagingRootPath();
// The private cache folder, created when missing; none when it cannot be made private.
std::optional<std::filesystem::path> StagingRoot();

// A fresh private folder for one installer; empty when none can be made.
std::filesystem::path MakeStagingFolder();

// Removes the "zentak-update-*" folders in `root` that a killed run left behind.
void RemoveStaleStaging(const std::filesystem::path& root);

}  // namespace update
