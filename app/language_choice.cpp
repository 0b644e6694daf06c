/*
 * Maps a locale name to a Windows language identifier, that identifier to a table code, and a
 * stored code to the code actually used. A stored code without a table (Korean 4, none -1,
 * anything unknown) falls back to the system table.
 */
#include "app/language_choice.h"

#include <QLocale>
#include <string>

namespace app {

std::uint16_t LanguageIdForLocale(std::string_view localeName) {
  // "ll_TT" with an optional ".charset" or "@modifier"; "-" is accepted as well as "_".
  localeName = localeName.substr(0, localeName.find_first_of(".@"));
  std::string name(localeName);
  for (char& c : name)
    if (c == '-') c = '_';
  struct Known {
    const char* name;
    std::uint16_t id;
  };
  static constexpr Known kKnown[] = {
      {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"de_DE", 0x0407}, {"fr_FR", 0x040C},
      {"ja_JP", 0x0411}, {"zh_CN", 0x0804},
  };
  // Only exact matches count, so "de" alone or "de_AT" gets 0x0409, which is English. Example:
  // "de-DE" becomes "de_DE" and gets 0x0407 = 1031, which SystemTableCode turns into 6, German.
  for (const Known& known : kKnown)
    if (name == known.name) return known.id;
  return 0x0409;
}

std::uint16_t SystemLanguageId() {
  return LanguageIdForLocale(QLocale::system().name().toStdString());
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

}  // namespace app
