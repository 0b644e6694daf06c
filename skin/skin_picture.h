#pragma once
// One picture a skin draws from, held decoded only while the skin needs it. A picture read from a
// file is decoded when first asked for and, once let go, read again from its file; a picture
// that was changed since (or was never a file, as the composite) is kept packed (deflated) while
// let go, and unpacked when asked for again. Either way it comes back pixel for pixel as it was.
//
// Pictures read from the same file share one decoded copy for as long as any of them holds it
// (the mouse picture behind every button of a page, the same frame named by several skins); a
// change gives the changed one a copy of its own. A pointer from Get() stays valid until the
// picture is let go, changed or patched.
//
// Every skin picture held decoded in the process is counted, so that a test can tell that a
// hidden program holds none.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/bitmap.h"

namespace skin {

class SkinPicture {
 public:
  SkinPicture() = default;
  // Read from `file` when first needed, at `scale` device pixels per skin pixel (see
  // picture_scale.h); an empty path is no picture.
  explicit SkinPicture(std::filesystem::path file, double scale = 1)
      : file_(std::move(file)), scale_(scale) {}
  // Held from the start; packed when let go.
  explicit SkinPicture(Bitmap picture);
  // Read from `file` when first needed and again once let go, always into its own pixels, so
  // that its address stays put (a view may keep it).
  static SkinPicture Apart(std::filesystem::path file);
  ~SkinPicture();
  SkinPicture(SkinPicture&& other) noexcept;
  SkinPicture& operator=(SkinPicture&& other) noexcept;
  SkinPicture(const SkinPicture&) = delete;
  SkinPicture& operator=(const SkinPicture&) = delete;

  // The picture, decoded (or unpacked) now when it is not held; nothing when its file does not
  // load.
  const Bitmap* Get();
  // As Get, for a change: the picture is packed, not read again, once let go.
  Bitmap* Change();
  // Copies the picture of `file` (from its point `from`, read at this picture's scale) over
  // `area` of this one, now when it is held and again whenever it is read from its file, after
  // the patches made before; a later patch under the same `name` takes the place of the earlier
  // one. A file that holds no picture patches nothing (false), and the earlier patch under the
  // name stays. A patched picture is still read from its files when let go, never packed.
  bool Patch(const std::string& name, const std::filesystem::path& file, const Rect& area,
             Point from);
  // Lets the decoded pixels go. The picture object stays where it is (empty), so that whoever
  // still points at it sees no pixels rather than freed memory.
  void Release();
  bool Held() const { return held_; }
  bool Packed() const { return !packed_.empty(); }
  // Whether the file it reads from was found to hold no picture (after a Get).
  bool Missing() const { return missing_; }

  // Skin pictures held decoded in this process.
  static long HeldCount();

 private:
  void Hold(Bitmap picture);
  // Its pixels, copied out of the shared file first when they are shared.
  Bitmap& OwnPixels();
  const Bitmap* Pixels() const { return shared_ ? shared_.get() : &live_; }
  void Drop();

  std::filesystem::path file_;
  double scale_ = 1;
  Bitmap live_;                          // its own pixels: changed, built or read apart
  std::shared_ptr<const Bitmap> shared_;  // or the decoded file, shared with its other readers
  bool held_ = false;
  // While let go: the deflated rows of a changed picture, with its size.
  std::vector<std::uint8_t> packed_;
  int packedWidth_ = 0, packedHeight_ = 0;
  bool changed_ = false;
  bool missing_ = false;  // the file did not load; not tried again
  bool apart_ = false;    // read into its own pixels, never shared
  struct PatchFile {
    std::string name;
    std::filesystem::path file;
    Rect area;
    Point from;
  };
  std::vector<PatchFile> patches_;  // a patched picture is read into its own pixels
  void ApplyPatch(Bitmap& picture, const PatchFile& patch) const;
};

}  // namespace skin
