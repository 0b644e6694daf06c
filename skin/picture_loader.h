#pragma once
// The one loader of skin pictures: JPEG for names ending exactly ".jpg" or ".jpeg" (so ".JPG"
// is not), PNG for ".png" (the skin set's 2x pictures), a Windows bitmap otherwise.
#include <filesystem>
#include <optional>

#include "skin/bitmap.h"

namespace skin {

// Nothing for an empty name, a missing or unreadable file, or a picture without pixels.
std::optional<Bitmap> LoadPicture(const std::filesystem::path& file);

}  // namespace skin
