/*
 * The installed lookups live in function-local statics, which are created on first use.
 */
#include "device/language_text.h"

#include <utility>

namespace device {

namespace {
LanguageLookup& Lookup() {
  static LanguageLookup lookup;
  return lookup;
}
std::function<int()>& CodeLookup() {
  static std::function<int()> lookup;
  return lookup;
}
}  // namespace

std::u16string LanguageText(int index) {
  const LanguageLookup& lookup = Lookup();
  // An empty function, never set or reset to none, gives an empty string instead of throwing
  // std::bad_function_call.
  return lookup ? lookup(index) : std::u16string();
}

void SetLanguageLookup(LanguageLookup lookup) { Lookup() = std::move(lookup); }

int LanguageCode() {
  const std::function<int()>& lookup = CodeLookup();
  return lookup ? lookup() : 0;
}

void SetLanguageCodeLookup(std::function<int()> lookup) { CodeLookup() = std::move(lookup); }

}  // namespace device
