// Which table the stored code and the system language choose, and how POSIX locales name the
// system language.
#include "ui/language/language_choice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace language {
namespace {

// Stored codes 0, 1, 2, 3, 5 and 6 come back unchanged whatever the system id is, so in {0, 1041,
// 0} a stored 0 wins over a system id that gives 5 when nothing is stored.
TEST(LanguageChoice, StoredCodesWithATableWinElseTheSystemLanguage) {
  struct Case {
    int stored;
    std::uint16_t systemId;
    int expected;
  };
  // Stored 4 and stored -1 both give 5 on 1041, so a stored 4 is handled exactly like a missing
  // code. System ids that no row lists, such as 0x0807 and 0x0412, fall to 0 just as 0x0409 does.
  const Case cases[] = {
      {0, 1041, 0}, {1, 0x0409, 1}, {2, 0x0409, 2}, {3, 0x0409, 3}, {5, 0x0409, 5},
      {6, 0x0409, 6},
      // -1, 4 (Korean has no table) and anything else follow the system language.
      {-1, 1041, 5}, {4, 1041, 5}, {7, 1031, 6}, {-1, 1028, 3}, {-1, 3076, 3}, {-1, 1036, 1},
      {-1, 2052, 2}, {-1, 0x0409, 0}, {-1, 0x0807, 0}, {4, 0x0412, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLanguageCode(c.stored, c.systemId), c.expected)
        << c.stored << " on " << c.systemId;
}

// The language part decides the result and codeset or @modifier suffixes are ignored. Bare "zh"
// gives 2052, while TW, HK and MO regions split off their own ids. "dez_DE" shows that a name
// merely starting with "de" does not match. Empty, C, POSIX and unsupported languages give 0x0409.
TEST(LanguageChoice, LocaleNamesMapToTheirLanguageIdentifiers) {
  struct Case {
    const char* locale;
    std::uint16_t id;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 1031}, {"de_AT", 1031},     {"de_CH.utf8", 1031}, {"fr_FR", 1036},
      {"fr_CA@euro", 1036},  {"ja_JP.UTF-8", 1041}, {"zh_CN.UTF-8", 2052}, {"zh_SG", 2052},
      {"zh", 2052},          {"zh-TW", 1028},     {"zh_TW.Big5", 1028}, {"zh_HK", 3076},
      {"zh_MO", 3076},       {"C", 0x0409},       {"POSIX", 0x0409},    {"en_GB", 0x0409},
      {"ko_KR", 0x0409},     {"", 0x0409},        {"dez_DE", 0x0409},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageIdForLocale(c.locale), c.id) << c.locale;
}

// Sets the three locale variables for one test and restores them afterwards.
class LocaleEnvironment {
 public:
  // A variable that is unset stays nullopt, so the destructor can tell it apart from one set to an
  // empty string.
  LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      if (value) saved_[i] = value;
    }
  }
  // Restores each variable to its saved value, or unsets it if it was unset, so later tests see
  // the environment as it was.
  ~LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  void Set(const char* all, const char* messages, const char* lang) {
    Set(0, all);
    Set(1, messages);
    Set(2, lang);
  }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // With an overwrite flag of 1, setenv replaces any value already there. A null value unsets the
  // variable instead of setting it empty.
  void Set(int i, const char* value) {
    if (value)
      ::setenv(kNames[i], value, 1);
    else
      ::unsetenv(kNames[i]);
  }
  std::optional<std::string> saved_[3];
};

TEST(LanguageChoice, SystemLanguageComesFromLcAllThenLcMessagesThenLang) {
  LocaleEnvironment environment;
  environment.Set("ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8");
  EXPECT_EQ(SystemLanguageId(), 1041);
  environment.Set("", "de_DE.UTF-8", "fr_FR.UTF-8");  // empty counts as not set
  EXPECT_EQ(SystemLanguageId(), 1031);
  environment.Set(nullptr, nullptr, "zh_TW.UTF-8");
  EXPECT_EQ(SystemLanguageId(), 1028);
  // With all three unset, the fallback is the same 0x0409 that the locale test gives for C and
  // POSIX.
  environment.Set(nullptr, nullptr, nullptr);
  EXPECT_EQ(SystemLanguageId(), 0x0409);
}

}  // namespace
}  // namespace language
