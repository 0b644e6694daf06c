/*
 * Turns locale names from the environment into numeric language IDs, then maps those IDs to the
 * language-table codes. A stored code is kept when it is one of the six known codes; anything else
 * falls back to the system's language.
 */
#include "ui/language/language_choice.h"

#include <cstdlib>
#include <string>

namespace language {

std::uint16_t LanguageIdForLocale(std::string_view localeName) {
  // "ll_TT" with an optional ".charset" or "@modifier"; "-" is accepted as well as "_".
  localeName = localeName.substr(0, localeName.find_first_of(".@"));
  std::string name(localeName);
  for (char& c : name)
    if (c == '-') c = '_';
  const std::string_view lang = std::string_view(name).substr(0, name.find('_'));
  const std::string_view territory =
      name.size() > lang.size() ? std::string_view(name).substr(lang.size() + 1) : "";

  // The hex IDs are the decimal cases of SystemTableCode: 0x0407 is 1031 (German), and "zh-HK"
  // gives 0x0C04, which is 3076 (Traditional Chinese).
  if (lang == "de") return 0x0407;
  if (lang == "fr") return 0x040C;
  if (lang == "ja") return 0x0411;
  if (lang == "zh") {
    if (territory == "TW") return 0x0404;
    if (territory == "HK" || territory == "MO") return 0x0C04;
    return 0x0804;
  }
  return kLanguageIdEnglishUs;
}

std::uint16_t SystemLanguageId() {
  // The first non-empty variable in this order wins, so LC_ALL overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageIdForLocale(value);
  }
  return kLanguageIdEnglishUs;
}

int SystemTableCode(std::uint16_t languageId) {
  switch (languageId) {
    case 1028:
    case 3076:
      return kLanguageChineseTraditional;
    case 1031:
      return kLanguageGerman;
    case 1036:
      return kLanguageFrench;
    case 1041:
      return kLanguageJapanese;
    case 2052:
      return kLanguageChineseSimplified;
    default:
      return kLanguageEnglish;
  }
}

// A code outside the six, for example from an empty or damaged setting, falls back to the system's
// language.
int ChooseLanguageCode(int storedCode, std::uint16_t systemLanguageId) {
  switch (storedCode) {
    case kLanguageEnglish:
    case kLanguageFrench:
    case kLanguageChineseSimplified:
    case kLanguageChineseTraditional:
    case kLanguageJapanese:
    case kLanguageGerman:
      return storedCode;
    default:
      return SystemTableCode(systemLanguageId);
  }
}

}  // namespace language
