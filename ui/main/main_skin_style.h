#pragma once
// How the main skin looks: its captions' fonts, colours and alignment, and the whole-control
// pictures the window swaps in at run time ("Func Page Area", "Update Tool").
#include <filesystem>
#include <string_view>

#include "skin/control_names.h"

namespace skin {
class TSkin;
}

namespace ui {

// Styles every caption of the main skin, in the current language.
void StyleMainSkin(skin::TSkin& s);

// Re-images a control from three whole-control pictures (no disabled one).
void ReplacePictures(skin::TSkin& s, std::string_view control, const std::filesystem::path& folder,
                     const skin_names::PictureSet& p);

}  // namespace ui
