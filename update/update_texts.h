#pragma once
// The texts of the online update and its window: the English wording of its language entries
// (device/language_entries.h) for a table that lacks one, and the messages no table carries.
#include <string>

#include "device/language_entries.h"

namespace update {

// The current table's text of `entry`; its English text when the table has none.
std::u16string UpdateText(int entry);

// "No update server is configured." in the language of `languageIndex` (English for an index
// outside the six tables): the tables have no entry for it.
std::u16string NoServerText(int languageIndex);
// What the installer's row says when this copy came from the Debian package, likewise.
std::u16string PackageManagedText(int languageIndex);

}  // namespace update
