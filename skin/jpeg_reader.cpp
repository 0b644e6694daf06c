#include "skin/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <utility>

#include <jpeglib.h>

#include "common/shared_library.h"

namespace skin {
namespace {

// libjpeg is loaded for the length of one decoding, not linked: a program that has shown its
// pictures and waits in the tray then maps none of its code. The soname is the one of the
// interface version the program was built against.
#if JPEG_LIB_VERSION == 62
constexpr char kJpegSoname[] = "libjpeg.so.62";
#elif JPEG_LIB_VERSION == 80
constexpr char kJpegSoname[] = "libjpeg.so.8";
#elif JPEG_LIB_VERSION == 90
constexpr char kJpegSoname[] = "libjpeg.so.9";
#else
#error "unknown libjpeg interface version"
#endif

#define ZENTAK_JPEG_FUNCTIONS(F)                                                              \
  F(jpeg_std_error) F(jpeg_CreateDecompress) F(jpeg_destroy_decompress) F(jpeg_mem_src)        \
  F(jpeg_read_header) F(jpeg_start_decompress) F(jpeg_read_scanlines) F(jpeg_finish_decompress)
ZENTAK_LIBRARY_TABLE(JpegFunctions, ZENTAK_JPEG_FUNCTIONS)

struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg reports fatal errors by calling this; it must not return.
[[noreturn]] void OnFatalError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
void OnMessage(j_common_ptr) {}  // warnings of damaged files are not shown

std::optional<Bitmap> Decode(std::span<const std::uint8_t> file) {
  if (file.empty()) return std::nullopt;
  const shared_library::Held library(kJpegSoname);
  JpegFunctions jpeg{};
  if (!library.Get() || !ZENTAK_LIBRARY_FILL(library.Get(), jpeg, ZENTAK_JPEG_FUNCTIONS)) {
    static bool told = false;
    if (!std::exchange(told, true))
      std::fprintf(stderr, "JPEG pictures are not shown: %s cannot be loaded\n", kJpegSoname);
    return std::nullopt;
  }
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg.jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnFatalError;
  errors.mgr.output_message = OnMessage;
  // Declared before setjmp: nothing with a destructor lives in the frames a jump leaves.
  Bitmap out;
  if (setjmp(errors.jump)) {
    jpeg.jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
  jpeg.jpeg_mem_src(&info, const_cast<unsigned char*>(file.data()),
                    static_cast<unsigned long>(file.size()));
  jpeg.jpeg_read_header(&info, TRUE);
  if (!Bitmap::Fits(info.image_width, info.image_height)) {
    jpeg.jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  info.out_color_space = JCS_RGB;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  jpeg.jpeg_start_decompress(&info);
  out = Bitmap(int(info.output_width), int(info.output_height));
  if (out.Empty() || info.output_components != 3) {
    jpeg.jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  while (info.output_scanline < info.output_height) {
    int y = int(info.output_scanline);
    JSAMPROW row = out.Row(y);
    jpeg.jpeg_read_scanlines(&info, &row, 1);
    // libjpeg gives red, green, blue; the bitmap keeps blue first.
    std::uint8_t* p = out.Row(y);
    for (int x = 0; x < out.Width(); ++x, p += 3) std::swap(p[0], p[2]);
  }
  jpeg.jpeg_finish_decompress(&info);
  jpeg.jpeg_destroy_decompress(&info);
  return out;
}

}  // namespace

std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> file) { return Decode(file); }

// The markers are walked here rather than by libjpeg: a size asked for at start-up then touches
// none of libjpeg's pages. What libjpeg's header reading refuses is refused here too: no start of
// image, a frame of a kind it does not decode (lossless, hierarchical), a precision other than 8
// bits, an empty picture, a component count the decoder cannot turn into RGB, a segment that runs
// past the end, and no scan after the frame.
std::optional<Size> JpegSize(std::span<const std::uint8_t> file) {
  auto byte = [&](std::size_t at) { return file[at]; };
  auto word = [&](std::size_t at) { return std::size_t(file[at] << 8 | file[at + 1]); };
  if (file.size() < 2 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
  std::optional<Size> size;
  std::size_t at = 2;
  while (true) {
    // A marker is 0xFF, any number of 0xFF fill bytes, and its code; stray bytes before it are
    // passed over, as libjpeg passes them with a warning.
    while (at < file.size() && byte(at) != 0xFF) ++at;
    while (at < file.size() && byte(at) == 0xFF) ++at;
    if (at >= file.size()) return std::nullopt;
    const std::uint8_t code = byte(at++);
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no segment follows
    if (code == 0xD8 || code == 0xD9) return std::nullopt;           // image again, or its end
    if (at + 2 > file.size()) return std::nullopt;
    const std::size_t length = word(at);
    if (length < 2 || at + length > file.size()) return std::nullopt;
    if (code == 0xDA) return size;  // the scan: the frame must have come before it
    // Start of frame: baseline, extended, progressive, and their arithmetic-coded forms.
    if (code == 0xC0 || code == 0xC1 || code == 0xC2 || code == 0xC9 || code == 0xCA) {
      if (size || length < 8) return std::nullopt;
      const int precision = byte(at + 2);
      const std::size_t height = word(at + 3), width = word(at + 5);
      const int components = byte(at + 7);
      if (precision != 8 || width == 0 || height == 0 || (components != 1 && components != 3) ||
          length != 8 + 3 * std::size_t(components) || !Bitmap::Fits(width, height))
        return std::nullopt;
      size = Size{int(width), int(height)};
    } else if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
      return std::nullopt;  // lossless or hierarchical frames
    }
    at += length;
  }
}

}  // namespace skin
