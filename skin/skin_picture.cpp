#include "skin/skin_picture.h"

#include <zlib.h>

#include <atomic>
#include <cstring>

#include "skin/picture_loader.h"

namespace skin {
namespace {

std::atomic<long> held{0};

// Skin pictures are flat artwork: the fastest level already packs them to a small part.
constexpr int kPackLevel = 1;

std::vector<std::uint8_t> Pack(const Bitmap& picture) {
  const std::size_t size = std::size_t(picture.Stride()) * std::size_t(picture.Height());
  uLongf packedSize = compressBound(uLong(size));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, picture.Data(), uLong(size), kPackLevel) != Z_OK)
    return {};
  packed.resize(packedSize);
  packed.shrink_to_fit();
  return packed;
}

std::optional<Bitmap> Unpack(const std::vector<std::uint8_t>& packed, int width, int height) {
  Bitmap picture(width, height);
  uLongf size = uLongf(std::size_t(picture.Stride()) * std::size_t(picture.Height()));
  const uLongf expected = size;
  if (picture.Empty() ||
      uncompress(picture.Data(), &size, packed.data(), uLong(packed.size())) != Z_OK ||
      size != expected)
    return std::nullopt;
  return picture;
}

}  // namespace

SkinPicture::SkinPicture(Bitmap picture) : changed_(true) { Hold(std::move(picture)); }

SkinPicture::SkinPicture(std::filesystem::path file, Bitmap decoded) : file_(std::move(file)) {
  Hold(std::move(decoded));
}

SkinPicture::~SkinPicture() { Drop(); }

SkinPicture::SkinPicture(SkinPicture&& other) noexcept { *this = std::move(other); }

SkinPicture& SkinPicture::operator=(SkinPicture&& other) noexcept {
  if (this == &other) return *this;
  Drop();
  file_ = std::move(other.file_);
  packed_ = std::move(other.packed_);
  packedWidth_ = other.packedWidth_;
  packedHeight_ = other.packedHeight_;
  changed_ = other.changed_;
  missing_ = other.missing_;
  if (other.held_) {
    Hold(std::move(other.live_));
    other.Drop();  // the count moves with the pixels
  }
  return *this;
}

long SkinPicture::HeldCount() { return held.load(); }

void SkinPicture::Hold(Bitmap picture) {
  if (!held_) ++held;
  held_ = true;
  live_ = std::move(picture);
}

void SkinPicture::Drop() {
  if (held_) --held;
  held_ = false;
  live_ = Bitmap();
}

const Bitmap* SkinPicture::Get() {
  if (held_) return &live_;
  if (!packed_.empty()) {
    std::optional<Bitmap> picture = Unpack(packed_, packedWidth_, packedHeight_);
    // A packed copy stays valid until the picture changes: letting it go again costs nothing.
    if (picture) Hold(std::move(*picture));
  } else if (!changed_ && !missing_ && !file_.empty()) {
    if (std::optional<Bitmap> picture = LoadPicture(file_))
      Hold(std::move(*picture));
    else
      missing_ = true;
  }
  return held_ ? &live_ : nullptr;
}

Bitmap* SkinPicture::Change() {
  if (!Get()) return nullptr;
  changed_ = true;
  packed_.clear();
  packed_.shrink_to_fit();
  return &live_;
}

void SkinPicture::Release() {
  if (!held_) return;
  if (changed_ && packed_.empty()) {
    packed_ = Pack(live_);
    packedWidth_ = live_.Width();
    packedHeight_ = live_.Height();
    if (packed_.empty()) return;  // could not pack: keep the pixels rather than lose them
  }
  Drop();
}

}  // namespace skin
