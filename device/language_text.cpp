#include "device/language_text.h"

#include <utility>

namespace device {

namespace {
LanguageLookup& Lookup() {
  static LanguageLookup lookup;
  return lookup;
}
}  // namespace

std::u16string LanguageText(int index) {
  const LanguageLookup& lookup = Lookup();
  return lookup ? lookup(index) : std::u16string();
}

void SetLanguageLookup(LanguageLookup lookup) { Lookup() = std::move(lookup); }

}  // namespace device
