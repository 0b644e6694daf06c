#pragma once
// Whether this process maps a file whose path holds `part`: a library loaded, a plugin, a font.
#include <fstream>
#include <string>
#include <string_view>

inline bool MappedHere(std::string_view part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(part) != std::string::npos) return true;
  return false;
}
