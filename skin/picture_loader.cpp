#include "skin/picture_loader.h"

#include <span>
#include <string>

#include "common/atomic_file.h"
#include "common/mapped_file.h"
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"
#include "skin/png_reader.h"

namespace skin {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file's bytes; false for an empty name or a missing or unreadable file.
bool ReadPictureFile(const std::filesystem::path& file, std::string& bytes) {
  if (file.empty() || !file.has_filename()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ReadWholeFile(file, bytes);
}

bool IsBitmapName(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return !(EndsWith(name, ".jpg") || EndsWith(name, ".jpeg") || EndsWith(name, ".png"));
}

std::span<const std::uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<Bitmap> LoadPicture(const std::filesystem::path& file) {
  std::string bytes;
  if (!ReadPictureFile(file, bytes)) return std::nullopt;
  const std::string name = file.filename().string();
  auto picture = EndsWith(name, ".jpg") || EndsWith(name, ".jpeg") ? DecodeJpeg(Bytes(bytes))
                 : EndsWith(name, ".png")                           ? DecodePng(Bytes(bytes))
                                                                    : DecodeBmp(Bytes(bytes));
  if (!picture || picture->Empty()) return std::nullopt;
  return picture;
}

std::optional<PictureSample> SamplePicture(const std::filesystem::path& file,
                                           std::span<const Point> points) {
  PictureSample sample;
  const std::string name = file.filename().string();
  if (points.empty() && (EndsWith(name, ".jpg") || EndsWith(name, ".jpeg"))) {
    const std::optional<MappedFile> mapped = MappedFile::Open(file);
    const std::optional<Size> size = mapped ? JpegSize(mapped->Bytes()) : std::nullopt;
    if (!size) return std::nullopt;
    sample.size = *size;
    return sample;
  }
  if (!IsBitmapName(file)) {
    auto picture = LoadPicture(file);
    if (!picture) return std::nullopt;
    sample.size = {picture->Width(), picture->Height()};
    for (const Point& p : points) sample.colours.push_back(picture->Pixel(p.x, p.y));
    return sample;
  }
  // Mapped, not read: the header and the rows of the points are all that is touched. The skin
  // folder's files are replaced by renaming, which leaves a mapping of the old file intact.
  if (file.empty() || !file.has_filename()) return std::nullopt;
  const std::optional<MappedFile> mapped = MappedFile::Open(file);
  if (!mapped) return std::nullopt;
  auto bmp = BmpFile::Parse(mapped->Bytes());
  // The same bounds as a Bitmap's, which LoadPicture's picture would not get past.
  if (!bmp || bmp->Width() <= 0 || bmp->Height() <= 0 || bmp->Width() > Bitmap::kMaxSide ||
      bmp->Height() > Bitmap::kMaxSide ||
      std::int64_t(bmp->Width()) * bmp->Height() > Bitmap::kMaxPixels)
    return std::nullopt;
  sample.size = {bmp->Width(), bmp->Height()};
  const Rect bounds = Rect::FromSize(0, 0, bmp->Width(), bmp->Height());
  for (const Point& p : points)
    sample.colours.push_back(bounds.Contains(p.x, p.y) ? bmp->Pixel(p.x, p.y) : 0);
  return sample;
}

}  // namespace skin
