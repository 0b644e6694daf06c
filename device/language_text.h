#pragma once
// Texts by language entry index (named in device/language_entries.h). The language tables install
// the current table's lookup; until they do, and for an index outside the table, the text is empty.
#include <functional>
#include <string>

#include "device/language_entries.h"

namespace device {

using LanguageLookup = std::function<std::u16string(int index)>;

std::u16string LanguageText(int index);
// Installs the lookup of the current table (none restores the empty answer).
void SetLanguageLookup(LanguageLookup lookup);

// The language code of the current table (0 English, 1 French, 2 Simplified and 3 Traditional
// Chinese, 5 Japanese, 6 German), for the few messages the tables have no entry for; 0 until
// the tables install their lookup.
int LanguageCode();
void SetLanguageCodeLookup(std::function<int()> lookup);

}  // namespace device
