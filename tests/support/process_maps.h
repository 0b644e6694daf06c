#pragma once
// The files this process maps: libraries loaded, plugins, fonts.
#include <fstream>
#include <set>
#include <string>
#include <string_view>

// The path of every file mapped, each once.
inline std::set<std::string> MappedFiles() {
  std::set<std::string> files;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos) files.insert(line.substr(path));
  }
  return files;
}

// Whether a mapped file's path holds `part`.
inline bool MappedHere(std::string_view part) {
  for (const std::string& file : MappedFiles())
    if (file.find(part) != std::string::npos) return true;
  return false;
}
