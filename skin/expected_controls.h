#pragma once
// What the program expects of its skin set: every skin file it loads, the control names it looks
// up in each (numbered families written out), and the pictures its code names directly. Built
// from the constants of control_names.h, so the check and the windows read one table.
#include <string>
#include <string_view>
#include <vector>

namespace skin {

// Every skin file the program loads, in a stable order.
const std::vector<std::string>& SkinFiles();

// The control names the program needs in a skin file; empty for a file it does not know.
std::vector<std::string> ExpectedControls(std::string_view skinFileName);

// Pictures the program's code names for a skin file (besides the ini's own "SCREEN" pictures),
// relative to the skin folder, for example "image/vyk_MouseImage3.jpg".
std::vector<std::string> ExpectedPictures(std::string_view skinFileName);

// Pictures every skin loads from the skin folder: the eight slider arrows.
std::vector<std::string> SharedPictures();

}  // namespace skin
