// Any text as a skin ini file: every section and control line must parse without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/button_line.h"
#include "skin/skin_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  skin::SkinIni ini = skin::ParseSkinIni(text);
  for (const skin::ButtonDefinition& b : ini.buttons)
    if (b.rect.Empty() || b.name.empty() || b.name.size() > skin::kMaxNameLength) __builtin_trap();
  skin::ParseButtonLine(text);
  return 0;
}
