#pragma once
// Texts by language entry index. The language tables install the current table's lookup; until
// they do, and for an index outside the table, the text is empty.
#include <functional>
#include <string>

namespace device {

using LanguageLookup = std::function<std::u16string(int index)>;

std::u16string LanguageText(int index);
// Installs the lookup of the current table (none restores the empty answer).
void SetLanguageLookup(LanguageLookup lookup);

}  // namespace device
