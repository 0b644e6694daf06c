// Drives the macro.kiv reader with arbitrary bytes, and with the same bytes given a matching
// checksum so that the records inside are explored too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "macro/key_identity.h"
#include "macro/macro_files.h"

namespace {

// Touches every record within the count the way the application would. The event loop is also
// bounded by kMaxEvents because eventCount comes straight from the input. Re-serializing an
// accepted image must give bytes the parser accepts again; a failure traps so the fuzzer reports
// it.
void UseLibrary(const macro::MacroLibraryImage& image) {
  static const macro::TableKeyNamer namer;
  for (int i = 0; i < image.Count(); ++i) {
    macro::FunctionRecord record = image.records[i];
    (void)record.Name();
    for (std::size_t w = 0; w < record.block.eventCount && w < macro::FunctionBlock::kMaxEvents;
         ++w) {
      macro::MacroEvent event = record.block.Event(w);
      std::uint16_t code = event.GetSource() == macro::MacroEvent::Source::kConsumer
                               ? std::uint16_t(macro::kConsumerCodeBit | event.Code())
                               : event.Code();
      (void)macro::NameKeyCode(code, namer);
    }
    (void)record.block.CountedEventBytes();
    macro::RefreshModifierFlags(record);
  }
  std::vector<std::uint8_t> again = macro::SerializeLibrary(image);
  macro::MacroLibraryImage reparsed;
  if (!macro::ParseLibraryFile(again, reparsed)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  macro::MacroLibraryImage image;
  if (macro::ParseLibraryFile(input, image)) UseLibrary(image);

  std::vector<std::uint8_t> fixed(data, data + size);
  // Pads with zeros or truncates to the image size. It then stores the 16-bit sum of every byte
  // before the checksum field, starting from kChecksumStart, so a checksum mismatch no longer
  // stops the second parse from reaching the records.
  fixed.resize(sizeof(macro::MacroLibraryImage));
  std::size_t sumAt = offsetof(macro::MacroLibraryImage, checksumBytes);
  bytes::PutU16(fixed.data() + sumAt,
                bytes::Sum16(macro::MacroLibraryImage::kChecksumStart,
                             std::span(fixed).first(sumAt)));
  if (macro::ParseLibraryFile(fixed, image)) UseLibrary(image);
  return 0;
}
