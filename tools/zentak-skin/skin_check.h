#pragma once
// `zentak-skin check`: loads every skin file of a set through the skin runtime's loader and
// reports, per file, its size, its control count, pictures that are missing or of the wrong
// size, and every control name the program expects there but the file lacks.
#include <filesystem>
#include <ostream>

namespace skin_tool {

// True when the set is complete.
bool CheckSkinSet(const std::filesystem::path& skinFolder, std::ostream& out);

}  // namespace skin_tool
