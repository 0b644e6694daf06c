#pragma once
// Which language table the user interface uses. Codes: 0 English, 1 French, 2 Simplified
// Chinese, 3 Traditional Chinese, 4 Korean (no table), 5 Japanese, 6 German; -1 when none was
// stored. The system language is named by its Windows language identifier, as the stored codes
// and the table choice were defined against it.
#include <cstdint>
#include <string_view>

namespace app {

inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageFrench = 1;
inline constexpr int kLanguageChineseSimplified = 2;
inline constexpr int kLanguageChineseTraditional = 3;
inline constexpr int kLanguageJapanese = 5;
inline constexpr int kLanguageGerman = 6;

// The language identifier of a locale name such as "de_DE" or "zh_TW.UTF-8"; en-US (0x0409) for
// every locale without a table of its own.
std::uint16_t LanguageIdForLocale(std::string_view localeName);
// The identifier of the user's locale.
std::uint16_t SystemLanguageId();
// The code of the system table: 1028 and 3076 Traditional Chinese, 1031 German, 1036 French,
// 1041 Japanese, 2052 Simplified Chinese, anything else English.
int SystemTableCode(std::uint16_t languageId);
// The code of the table to use: a stored code with a table, else the system table.
int ChooseLanguageCode(int storedCode, std::uint16_t systemLanguageId);

}  // namespace app
