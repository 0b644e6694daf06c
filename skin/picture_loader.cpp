#include "skin/picture_loader.h"

#include <span>
#include <string>

#include "common/atomic_file.h"
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"
#include "skin/png_reader.h"

namespace skin {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::optional<Bitmap> LoadPicture(const std::filesystem::path& file) {
  if (file.empty() || !file.has_filename()) return std::nullopt;
  std::string bytes;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || !ReadWholeFile(file, bytes))
    return std::nullopt;
  std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size());
  std::string name = file.filename().string();
  auto picture = EndsWith(name, ".jpg") || EndsWith(name, ".jpeg") ? DecodeJpeg(data)
                 : EndsWith(name, ".png")                           ? DecodePng(data)
                                                                    : DecodeBmp(data);
  if (!picture || picture->Empty()) return std::nullopt;
  return picture;
}

}  // namespace skin
