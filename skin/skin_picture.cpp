#include "skin/skin_picture.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "skin/picture_loader.h"
#include "skin/picture_scale.h"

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

// The picture files decoded and held by some picture now, by path: a file named by several
// pictures is decoded once, and goes when the last of them lets it go.
class SharedFiles {
 public:
  static SharedFiles& Instance() {
    static SharedFiles files;
    return files;
  }

  std::shared_ptr<const Bitmap> Get(const std::filesystem::path& file, double scale) {
    const std::lock_guard lock(mutex_);
    // The same file at another device-pixel ratio is another picture.
    const std::string key = file.lexically_normal().string() + "\n" + std::to_string(scale);
    if (auto it = files_.find(key); it != files_.end())
      if (auto picture = it->second.lock()) return picture;
    std::optional<Bitmap> decoded = LoadPictureAt(file, scale);
    if (!decoded) return nullptr;
    auto picture = std::make_shared<const Bitmap>(std::move(*decoded));
    std::erase_if(files_, [](const auto& entry) { return entry.second.expired(); });
    files_[key] = picture;
    return picture;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<const Bitmap>> files_;
};

}  // namespace

SkinPicture::SkinPicture(Bitmap picture) : changed_(true) { Hold(std::move(picture)); }

SkinPicture SkinPicture::Apart(std::filesystem::path file) {
  SkinPicture picture(std::move(file));
  picture.apart_ = true;
  return picture;
}

SkinPicture::~SkinPicture() { Drop(); }

SkinPicture::SkinPicture(SkinPicture&& other) noexcept { *this = std::move(other); }

SkinPicture& SkinPicture::operator=(SkinPicture&& other) noexcept {
  if (this == &other) return *this;
  Drop();
  file_ = std::move(other.file_);
  scale_ = other.scale_;
  packed_ = std::move(other.packed_);
  packedWidth_ = other.packedWidth_;
  packedHeight_ = other.packedHeight_;
  changed_ = other.changed_;
  missing_ = other.missing_;
  apart_ = other.apart_;
  patches_ = std::move(other.patches_);
  // The count moves with the pixels.
  held_ = std::exchange(other.held_, false);
  live_ = std::move(other.live_);
  other.live_ = Bitmap();
  shared_ = std::move(other.shared_);
  return *this;
}

long SkinPicture::HeldCount() { return held.load(); }

void SkinPicture::Hold(Bitmap picture) {
  if (!held_) ++held;
  held_ = true;
  shared_.reset();
  live_ = std::move(picture);
}

void SkinPicture::Drop() {
  if (held_) --held;
  held_ = false;
  live_ = Bitmap();
  shared_.reset();
}

const Bitmap* SkinPicture::Get() {
  if (held_) return Pixels();
  if (!packed_.empty()) {
    std::optional<Bitmap> picture = Unpack(packed_, packedWidth_, packedHeight_);
    // A packed copy stays valid until the picture changes: letting it go again costs nothing.
    if (picture) Hold(std::move(*picture));
  } else if (!changed_ && !missing_ && !file_.empty()) {
    if (apart_ || !patches_.empty()) {
      if (std::optional<Bitmap> picture = LoadPictureAt(file_, scale_)) {
        for (const PatchFile& patch : patches_) ApplyPatch(*picture, patch);
        Hold(std::move(*picture));
      }
    } else if (std::shared_ptr<const Bitmap> picture = SharedFiles::Instance().Get(file_, scale_)) {
      ++held;
      held_ = true;
      shared_ = std::move(picture);
    }
    missing_ = !held_;
  }
  return held_ ? Pixels() : nullptr;
}

Bitmap& SkinPicture::OwnPixels() {
  if (shared_) {
    // The other readers of the file keep its pixels as they are.
    live_ = *shared_;
    shared_.reset();
  }
  return live_;
}

Bitmap* SkinPicture::Change() {
  if (!Get()) return nullptr;
  changed_ = true;
  packed_.clear();
  packed_.shrink_to_fit();
  return &OwnPixels();
}

bool SkinPicture::Patch(const std::string& name, const std::filesystem::path& file,
                        const Rect& area, Point from) {
  if (!SamplePicture(file, {})) return false;
  std::erase_if(patches_, [&](const PatchFile& p) { return p.name == name; });
  patches_.push_back({name, file, area, from});
  // Pixels held now take it at once, in pixels of their own; a changed picture is never read
  // from its file again, so its pixels (unpacked when let go) are all there is to patch.
  if (changed_) {
    if (Bitmap* pixels = Change()) ApplyPatch(*pixels, patches_.back());
  } else if (held_) {
    ApplyPatch(OwnPixels(), patches_.back());
  }
  return true;
}

void SkinPicture::ApplyPatch(Bitmap& picture, const PatchFile& patch) const {
  if (std::optional<Bitmap> source = LoadPictureAt(patch.file, scale_))
    picture.CopyFrom(*source, patch.from.x, patch.from.y, patch.area);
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
