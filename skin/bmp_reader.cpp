#include "skin/bmp_reader.h"

#include <algorithm>
#include <bit>

#include "common/bytes.h"

namespace skin {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;  // OS/2 header: 16-bit sizes, 3-byte palette entries
constexpr std::size_t kInfoHeaderSize = 40;

// A channel value scaled from its mask's width to 8 bits.
int Channel(std::uint32_t raw, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  std::uint32_t max = mask >> shift;
  std::uint32_t v = (raw & mask) >> shift;
  return int((std::uint64_t(v) * 255 + max / 2) / max);
}

// The raw value that holds `c` in a mask's pixel form (the top bits of each channel).
std::uint32_t ToMasks(Colour c, const std::uint32_t masks[3]) {
  std::uint32_t raw = 0;
  int ch[3] = {Red(c), Green(c), Blue(c)};
  for (int i = 0; i < 3; ++i) {
    if (masks[i] == 0) continue;
    int shift = std::countr_zero(masks[i]);
    std::uint32_t max = masks[i] >> shift;
    std::uint32_t v = std::uint32_t((std::uint64_t(ch[i]) * max + 127) / 255);
    raw |= (v << shift) & masks[i];
  }
  return raw;
}

// Run-length-encoded palette pixels (two bytes per code: a count and a value, or a zero and an
// escape: end of line, end of bitmap, a jump right and up, or a literal run padded to two
// bytes), as palette indices, one byte each, bottom row first. Pixels the codes skip keep index
// 0. Some writers (ImageMagick) code each row with its padding to four bytes: pixels there are
// dropped. Nothing when a run or jump goes past that padded row or the last row, or a code is
// cut off; data that ends without the end-of-bitmap code keeps what it drew.
std::optional<std::vector<std::uint8_t>> DecodeRle(std::span<const std::uint8_t> data, int width,
                                                    int height, bool fourBits) {
  std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height), 0);
  // Pixels in a row as stored uncompressed, padding included.
  const int rowPixels = fourBits ? ((width + 7) / 8) * 8 : ((width + 3) / 4) * 4;
  int x = 0, y = 0;
  auto put = [&](std::uint8_t index) {
    if (x >= rowPixels || y >= height) return false;
    if (x < width) out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = index;
    ++x;
    return true;
  };
  // Index i of a run: with four bits, high and low nibble of the byte in turn.
  auto nibble = [](std::uint8_t byte, int i) {
    return std::uint8_t(i & 1 ? byte & 0x0F : byte >> 4);
  };
  std::size_t p = 0;
  while (data.size() - p >= 2) {
    const int count = data[p], value = data[p + 1];
    p += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        if (!put(fourBits ? nibble(std::uint8_t(value), i) : std::uint8_t(value)))
          return std::nullopt;
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return out;
      case 2:  // jump
        if (data.size() - p < 2) return std::nullopt;
        x += data[p];
        y += data[p + 1];
        p += 2;
        if (x > rowPixels || y > height) return std::nullopt;
        break;
      default: {  // literal run of `value` pixels
        const std::size_t bytes = fourBits ? std::size_t(value + 1) / 2 : std::size_t(value);
        if (data.size() - p < bytes) return std::nullopt;
        for (int i = 0; i < value; ++i)
          if (!put(fourBits ? nibble(data[p + std::size_t(i / 2)], i) : data[p + std::size_t(i)]))
            return std::nullopt;
        p += bytes + (bytes & 1);
        p = std::min(p, data.size());
      }
    }
  }
  return out;
}

}  // namespace

std::optional<BmpFile> BmpFile::Parse(std::span<const std::uint8_t> file) {
  using bytes::GetU16;
  using bytes::GetU32;
  if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M')
    return std::nullopt;
  const std::uint8_t* h = file.data() + kFileHeaderSize;
  std::uint32_t pixelOffset = GetU32(file.data() + 10);
  std::uint32_t headerSize = GetU32(h);
  if (headerSize < kCoreHeaderSize || headerSize > file.size() - kFileHeaderSize)
    return std::nullopt;

  BmpFile bmp;
  std::int64_t width, height;
  std::uint32_t compression = kBiRgb, colorsUsed = 0;
  std::size_t paletteEntry = 4;
  if (headerSize == kCoreHeaderSize) {
    width = GetU16(h + 4);
    height = GetU16(h + 6);
    bmp.bitCount_ = GetU16(h + 10);
    paletteEntry = 3;
  } else {
    if (headerSize < kInfoHeaderSize) return std::nullopt;
    width = bytes::GetI32(h + 4);
    height = bytes::GetI32(h + 8);
    bmp.bitCount_ = GetU16(h + 14);
    compression = GetU32(h + 16);
    colorsUsed = GetU32(h + 32);
  }
  if (height < 0) {
    bmp.topDown_ = true;
    height = -height;
  }
  if (!Bitmap::Fits(width, height)) return std::nullopt;
  bmp.width_ = int(width);
  bmp.height_ = int(height);

  std::size_t tablePos = kFileHeaderSize + headerSize;
  // Run-length encoding: 8 bits with RLE8, 4 bits with RLE4, and only bottom-up.
  const bool rle = (bmp.bitCount_ == 8 && compression == kBiRle8) ||
                   (bmp.bitCount_ == 4 && compression == kBiRle4);
  if (rle && bmp.topDown_) return std::nullopt;
  switch (bmp.bitCount_) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (compression != kBiRgb && !rle) return std::nullopt;
      break;
    case 16:
    case 32:
      if (compression == kBiBitfields) {
        // Masks follow a plain info header; newer headers hold them at the same offset inside.
        if (kFileHeaderSize + kInfoHeaderSize + 12 > file.size()) return std::nullopt;
        if (headerSize == kInfoHeaderSize) tablePos += 12;
        for (int i = 0; i < 3; ++i) bmp.masks_[i] = GetU32(h + kInfoHeaderSize + 4 * i);
      } else if (compression == kBiRgb) {
        if (bmp.bitCount_ == 16) {
          bmp.masks_[0] = 0x7C00, bmp.masks_[1] = 0x03E0, bmp.masks_[2] = 0x001F;
        } else {
          bmp.masks_[0] = 0xFF0000, bmp.masks_[1] = 0xFF00, bmp.masks_[2] = 0xFF;
        }
      } else {
        return std::nullopt;
      }
      break;
    default:
      return std::nullopt;
  }

  if (bmp.bitCount_ <= 8) {
    std::size_t count = colorsUsed ? colorsUsed : std::size_t(1) << bmp.bitCount_;
    count = std::min<std::size_t>(count, 256);
    // The palette lies between the headers and the pixels.
    std::size_t tableEnd = std::min<std::size_t>(pixelOffset, file.size());
    if (tablePos > tableEnd) return std::nullopt;
    count = std::min(count, (tableEnd - tablePos) / paletteEntry);
    if (count == 0) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* e = file.data() + tablePos + i * paletteEntry;
      bmp.palette_.push_back(Rgb(e[2], e[1], e[0]));
    }
  }

  if (rle) {
    if (pixelOffset > file.size()) return std::nullopt;
    auto indices = DecodeRle(file.subspan(pixelOffset), bmp.width_, bmp.height_,
                             bmp.bitCount_ == 4);
    if (!indices) return std::nullopt;
    bmp.indices_ = std::move(*indices);
    return bmp;
  }
  bmp.stride_ = ((std::size_t(bmp.width_) * std::size_t(bmp.bitCount_) + 31) / 32) * 4;
  std::size_t needed = bmp.stride_ * std::size_t(bmp.height_);
  if (pixelOffset > file.size() || file.size() - pixelOffset < needed) return std::nullopt;
  bmp.pixels_ = file.data() + pixelOffset;
  return bmp;
}

std::uint32_t BmpFile::Raw(int x, int y) const {
  int fileRow = topDown_ ? y : height_ - 1 - y;
  if (!indices_.empty())
    return indices_[std::size_t(fileRow) * std::size_t(width_) + std::size_t(x)];
  const std::uint8_t* row = pixels_ + std::size_t(fileRow) * stride_;
  switch (bitCount_) {
    case 1:
      return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4:
      return row[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF;
    case 8:
      return row[x];
    case 16:
      return bytes::GetU16(row + 2 * x);
    case 24:
      return std::uint32_t(row[3 * x]) | std::uint32_t(row[3 * x + 1]) << 8 |
             std::uint32_t(row[3 * x + 2]) << 16;
    default:
      return bytes::GetU32(row + 4 * x);
  }
}

Colour BmpFile::FromMasks(std::uint32_t raw) const {
  return Rgb(Channel(raw, masks_[0]), Channel(raw, masks_[1]), Channel(raw, masks_[2]));
}

Colour BmpFile::Pixel(int x, int y) const {
  std::uint32_t raw = Raw(x, y);
  switch (bitCount_) {
    case 1:
    case 4:
    case 8:
      return raw < palette_.size() ? palette_[raw] : 0;  // an index past the palette reads black
    case 24:
      return Rgb(int(raw >> 16 & 0xFF), int(raw >> 8 & 0xFF), int(raw & 0xFF));
    default:
      return FromMasks(raw);
  }
}

Colour BmpFile::Quantise(Colour c) const {
  c &= 0xFFFFFF;
  if (bitCount_ == 16 || bitCount_ == 32) return FromMasks(ToMasks(c, masks_));
  return c;
}

Bitmap BmpFile::ToBitmap() const {
  Bitmap out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* d = out.Row(y);
    if (bitCount_ == 24) {
      int fileRow = topDown_ ? y : height_ - 1 - y;
      std::copy_n(pixels_ + std::size_t(fileRow) * stride_, std::size_t(width_) * 3, d);
      continue;
    }
    for (int x = 0; x < width_; ++x, d += 3) {
      Colour c = Pixel(x, y);
      d[0] = std::uint8_t(Blue(c));
      d[1] = std::uint8_t(Green(c));
      d[2] = std::uint8_t(Red(c));
    }
  }
  return out;
}

std::optional<Bitmap> DecodeBmp(std::span<const std::uint8_t> file) {
  auto bmp = BmpFile::Parse(file);
  if (!bmp) return std::nullopt;
  return bmp->ToBitmap();
}

}  // namespace skin
