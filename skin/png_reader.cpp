#include "skin/png_reader.h"

#include <png.h>

#include <cstring>

namespace skin {

std::optional<Bitmap> DecodePng(std::span<const std::uint8_t> file) {
  if (file.empty()) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // libpng's simplified reader reports errors through the image, never by jumping out of here.
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  // The size is checked before anything of that size is allocated.
  if (!Bitmap::Fits(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGR;
  Bitmap picture(int(image.width), int(image.height));
  if (picture.Empty()) {
    png_image_free(&image);
    return std::nullopt;
  }
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, picture.Data(), picture.Stride(), nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace skin
