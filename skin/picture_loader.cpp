#include "skin/picture_loader.h"

#include <span>
#include <string>
#include <string_view>

#include "common/mapped_file.h"
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"
#include "skin/png_reader.h"

namespace skin {
namespace {

enum class Format { kBitmap, kJpeg, kPng };

// By the exact ending of the name: ".JPG" is read as a bitmap.
Format FormatOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  auto endsWith = [&](std::string_view tail) {
    return name.size() >= tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith(".jpg") || endsWith(".jpeg")) return Format::kJpeg;
  if (endsWith(".png")) return Format::kPng;
  return Format::kBitmap;
}

}  // namespace

std::optional<Bitmap> LoadPicture(const std::filesystem::path& file) {
  if (file.empty() || !file.has_filename()) return std::nullopt;
  // Decoded straight from the file's mapping: a copy first would cost the picture's size again
  // in fresh pages, the larger part of reading a bitmap.
  const std::optional<MappedFile> mapped = MappedFile::Open(file);
  if (!mapped) return std::nullopt;
  const std::span<const std::uint8_t> data = mapped->Bytes();
  const Format format = FormatOf(file);
  auto picture = format == Format::kJpeg ? DecodeJpeg(data)
                 : format == Format::kPng ? DecodePng(data)
                                          : DecodeBmp(data);
  if (!picture || picture->Empty()) return std::nullopt;
  return picture;
}

std::optional<PictureSample> SamplePicture(const std::filesystem::path& file,
                                           std::span<const Point> points) {
  PictureSample sample;
  const Format format = FormatOf(file);
  if (format == Format::kJpeg && points.empty()) {
    const std::optional<MappedFile> mapped = MappedFile::Open(file);
    const std::optional<Size> size = mapped ? JpegSize(mapped->Bytes()) : std::nullopt;
    if (!size) return std::nullopt;
    sample.size = *size;
    return sample;
  }
  if (format != Format::kBitmap) {
    auto picture = LoadPicture(file);
    if (!picture) return std::nullopt;
    sample.size = {picture->Width(), picture->Height()};
    for (const Point& p : points) sample.colours.push_back(picture->Pixel(p.x, p.y));
    return sample;
  }
  // Mapped, not read: the header and the rows of the points are all that is touched. The skin
  // folder's files are replaced by renaming, which leaves a mapping of the old file intact.
  const std::optional<MappedFile> mapped = MappedFile::Open(file);
  auto bmp = mapped ? BmpFile::Parse(mapped->Bytes()) : std::nullopt;
  if (!bmp) return std::nullopt;  // refused as DecodeBmp refuses it, sizes a Bitmap cannot hold too
  sample.size = {bmp->Width(), bmp->Height()};
  const Rect bounds = Rect::FromSize(0, 0, bmp->Width(), bmp->Height());
  for (const Point& p : points)
    sample.colours.push_back(bounds.Contains(p.x, p.y) ? bmp->Pixel(p.x, p.y) : 0);
  return sample;
}

}  // namespace skin
