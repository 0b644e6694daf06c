#pragma once
// Generates the pictures of a skin set from its hand-written ini files and the style
// description: every "SCREEN" picture and mask of every skin, the pictures that the program's
// code names directly (function-page bar layouts, update button, mouse and equaliser pictures,
// device pictures, edit frames), the slider thumbs and the tray icons. The same inputs give the
// same bytes.
#include <filesystem>
#include <string>

#include "tools/zentak-skin/style.h"

namespace skin_tool {

struct GenerateRequest {
  std::filesystem::path sources;      // the skin ini files
  std::filesystem::path skinFolder;   // where the pictures go ("image/" below it)
  std::filesystem::path programFolder;  // where the tray icons go (empty: none)
  Style style;
};

// False with the reason in `error` on a malformed source or an unwritable picture.
bool GenerateSkinSet(const GenerateRequest& request, std::string& error);

// One skin file; the pictures go beside it in `skinFolder`.
bool GenerateSkin(const std::filesystem::path& iniFile, const std::filesystem::path& skinFolder,
                  const Style& style, std::string& error);

}  // namespace skin_tool
