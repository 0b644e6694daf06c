#pragma once
// Which language table the user interface uses. Codes: 0 English, 1 French, 2 Simplified
// Chinese, 3 Traditional Chinese, 4 Korean (no table), 5 Japanese, 6 German; -1 when none was
// stored. The system language is named by its Windows language identifier, as the stored codes
// and the table choice were defined against it.
#include <cstdint>
#include <string_view>

namespace language {

inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageFrench = 1;
inline constexpr int kLanguageChineseSimplified = 2;
inline constexpr int kLanguageChineseTraditional = 3;
inline constexpr int kLanguageKorean = 4;
inline constexpr int kLanguageJapanese = 5;
inline constexpr int kLanguageGerman = 6;

inline constexpr std::uint16_t kLanguageIdEnglishUs = 0x0409;

// The language identifier of a POSIX locale name such as "de_DE", "zh_TW.UTF-8" or "fr_CA@euro":
// every German, French and Japanese locale gives the language's main identifier (1031, 1036,
// 1041), Chinese gives 1028 (Taiwan), 3076 (Hong Kong, Macao) or 2052 (mainland, Singapore, and
// plain "zh"); every other locale en-US.
std::uint16_t LanguageIdForLocale(std::string_view localeName);
// The identifier of the user's message language: the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty.
std::uint16_t SystemLanguageId();
// The code of the system table: 1028 and 3076 Traditional Chinese, 1031 German, 1036 French,
// 1041 Japanese, 2052 Simplified Chinese, anything else English.
int SystemTableCode(std::uint16_t languageId);
// The code of the table to use: a stored code with a table, else the system table.
int ChooseLanguageCode(int storedCode, std::uint16_t systemLanguageId);

}  // namespace language
