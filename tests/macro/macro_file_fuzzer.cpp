// Drives the .macro reader with arbitrary bytes, and with the same bytes given a matching
// checksum, then names the record's keys and writes it back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "macro/key_identity.h"
#include "macro/macro_files.h"

namespace {

void UseRecord(const macro::FunctionRecord& record) {
  static const macro::TableKeyNamer namer;
  (void)record.Name();
  for (std::size_t w = 0; w < macro::FunctionBlock::kMaxEvents; ++w) {
    (void)macro::NameKeyCode(record.block.Word(w), namer);
  }
  std::vector<std::uint8_t> again = macro::SerializeMacroFile(record);
  macro::FunctionRecord reparsed;
  if (!macro::ParseMacroFile(again, reparsed) || !(reparsed == record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  macro::FunctionRecord record;
  if (macro::ParseMacroFile(std::span(data, size), record)) UseRecord(record);

  std::vector<std::uint8_t> fixed(data, data + size);
  fixed.resize(macro::kMacroFileBytes);
  std::span<const std::uint8_t> body = std::span(fixed).first(sizeof(macro::FunctionRecord));
  bytes::PutU16(fixed.data() + sizeof(macro::FunctionRecord),
                bytes::Sum16(macro::kMacroFileChecksumStart, body));
  if (macro::ParseMacroFile(fixed, record)) UseRecord(record);
  return 0;
}
