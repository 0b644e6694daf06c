#pragma once
// Where the program's files live. The resource folder holds what installation brings (skins,
// images, fonts, language tables, the factory "-set" files, the driver executable); the data
// folder holds every file the program writes, at the same relative places ("main_config.ini",
// the class ini files, "config/..."). A portable copy keeps both in the executable's folder.
#include <filesystem>
#include <string>

namespace paths {

// Chooses the folders: ZENTAK_RESOURCE_ROOT and ZENTAK_DATA_ROOT override; otherwise a portable
// copy (a "skins" folder beside the executable) uses the executable's folder for both, and an
// installed one uses <prefix>/share/zentak and $XDG_DATA_HOME/zentak.
void InitFromEnvironment();
// Sets both folders directly (tests).
void SetRoots(std::filesystem::path resourceRoot, std::filesystem::path dataRoot);

const std::filesystem::path& ResourceRoot();
const std::filesystem::path& DataRoot();
std::filesystem::path ExecutableDir();

std::filesystem::path ResourceFile(const std::string& name);  // read-only installation file
std::filesystem::path DataFile(const std::string& name);      // e.g. "main_config.ini"
std::filesystem::path ConfigDir();                            // data folder's "config/"
std::filesystem::path ConfigFile(const std::string& name);    // e.g. "macro.kiv"
std::filesystem::path SkinsDir();                             // resource "skins/"
std::filesystem::path ImageDir();                             // resource "skins/image/"
std::filesystem::path FontDir();                              // resource "font/"

// The factory copy of "name.ext" is "name-set.ext" in the resource folder.
std::string FactoryName(const std::string& name);
// Copies the factory file onto the data file only when the data file does not exist yet.
// True when the data file exists afterwards.
bool EnsureFactoryCopy(const std::string& name);

}  // namespace paths
