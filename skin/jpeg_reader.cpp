#include "skin/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace skin {
namespace {

struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg reports fatal errors by calling this; it must not return.
[[noreturn]] void OnFatalError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
void OnMessage(j_common_ptr) {}  // warnings of damaged files are not shown

// Reads the header into `size`, and the pixels too when `decode` (an empty bitmap otherwise);
// nothing for a file that is refused.
std::optional<Bitmap> Read(std::span<const std::uint8_t> file, bool decode, Size& size) {
  if (file.empty()) return std::nullopt;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnFatalError;
  errors.mgr.output_message = OnMessage;
  // Declared before setjmp: nothing with a destructor lives in the frames a jump leaves.
  Bitmap out;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  size = {int(info.image_width), int(info.image_height)};
  const bool fits = Bitmap::Fits(info.image_width, info.image_height);
  if (!fits || !decode) {
    jpeg_destroy_decompress(&info);
    if (!fits) return std::nullopt;
    return Bitmap();
  }
  info.out_color_space = JCS_RGB;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&info);
  out = Bitmap(int(info.output_width), int(info.output_height));
  if (out.Empty() || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  while (info.output_scanline < info.output_height) {
    int y = int(info.output_scanline);
    JSAMPROW row = out.Row(y);
    jpeg_read_scanlines(&info, &row, 1);
    // libjpeg gives red, green, blue; the bitmap keeps blue first.
    std::uint8_t* p = out.Row(y);
    for (int x = 0; x < out.Width(); ++x, p += 3) std::swap(p[0], p[2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

}  // namespace

std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> file) {
  Size size;
  return Read(file, true, size);
}

std::optional<Size> JpegSize(std::span<const std::uint8_t> file) {
  Size size;
  if (!Read(file, false, size)) return std::nullopt;
  return size;
}

}  // namespace skin
