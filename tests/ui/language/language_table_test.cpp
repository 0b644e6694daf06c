// The table files: the six shipped tables as the build copies them, the conversion check that
// keeps translations safe to format, and what a broken file gives.
#include "ui/language/language_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/ui/language/language_support.h"

namespace language {
namespace {

using Conversions = std::vector<std::string>;

// gtest streams the failure message only when the check fails, so problems.front() is reached only
// when problems is non-empty. A file that cannot be loaded gives an empty Entries, which fails the
// size check in the first test.
Entries LoadShipped(const std::string& name) {
  std::vector<std::string> problems;
  std::optional<Entries> table = LoadTableFile(test::ShippedTables() / name, BuiltinEnglish(), problems);
  EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  return table ? *table : Entries{};
}

// Reads the raw bytes and calls ParseTable rather than LoadTableFile. LoadTableFile would replace
// an entry with mismatched conversions by its English text, while here EntriesWithOtherConversions
// must report it.
TEST(LanguageTableFiles, EverySixTableHas325EntriesWithTheConversionsOfEnglish) {
  const Entries english = LoadShipped("en.json");
  ASSERT_EQ(english.size(), std::size_t(kEntryCount));
  for (const char* name : {"en.json", "fr.json", "zh-CN.json", "zh-TW.json", "ja.json", "de.json"}) {
    std::string error;
    QFile file(QString::fromStdString((test::ShippedTables() / name).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    std::optional<Entries> table = ParseTable(std::string_view(bytes.constData(), bytes.size()), error);
    ASSERT_TRUE(table) << name << ": " << error;
    EXPECT_EQ(table->size(), std::size_t(kEntryCount)) << name;
    EXPECT_TRUE(EntriesWithOtherConversions(*table, english).empty()) << name;
    // A translation leaves no user-visible English entry empty.
    for (int i = language_entry::kSecondFont + 1; i < kEntryCount; ++i)
      EXPECT_EQ((*table)[i].empty(), english[i].empty()) << name << " entry " << i;
  }
}

// Entries such as 248 and 254 to 258 end in blanks, and 191 and 195 hold embedded quotes. They
// must come through the JSON exactly, and the whole file must equal BuiltinEnglish entry for
// entry.
TEST(LanguageTableFiles, EnglishKeepsItsQuotesAndTrailingBlanksAndIsBuiltIn) {
  const Entries english = LoadShipped("en.json");
  EXPECT_EQ(english, BuiltinEnglish());
  const std::map<int, std::u16string> exact = {
      {0, u"英文"},
      {1, u"ENGLISH"},
      {2, u""},
      {5, u"Configuration"},
      {151, u"WARNING!"},
      {191, u"AT LEAST ONE BUTTON MUST BE \"CLICK\""},
      {195, u"RESET \"SINGLE LED SETTING\""},
      {226, u"The version of the device at least required for this application"},
      {248, u"MASTER "},
      {254, u"EQ ON      "},
      {255, u"DEFAULT    "},
      {256, u"THEATER    "},
      {257, u"BATHROOM   "},
      {258, u"LIVINGROOM "},
      {264, u"MASTER "},
      {285, u"Device initial…"},
      {324, u"INSERT DELAY AFTER"},
  };
  for (const auto& [index, text] : exact) EXPECT_EQ(english[index], text) << "entry " << index;
}

TEST(LanguageTableFiles, TranslationsAreTheirOwnLanguage) {
  const Entries english = LoadShipped("en.json");
  const Entries simplified = LoadShipped("zh-CN.json");
  const Entries traditional = LoadShipped("zh-TW.json");
  const Entries japanese = LoadShipped("ja.json");
  EXPECT_EQ(LoadShipped("fr.json")[language_entry::kOwnName], u"FRANÇAIS");
  EXPECT_EQ(LoadShipped("de.json")[language_entry::kOwnName], u"Deutsch");
  EXPECT_EQ(simplified[language_entry::kOwnName], u"中文(简体)");
  EXPECT_EQ(traditional[language_entry::kOwnName], u"中文(繁體)");
  EXPECT_EQ(japanese[language_entry::kOwnName], u"日本語");
  // Simplified and Traditional characters where the two scripts differ: "mouse", "settings".
  EXPECT_EQ(simplified[127], u"游戏鼠标");
  EXPECT_EQ(traditional[127], u"電競滑鼠");
  EXPECT_EQ(simplified[94], u"DPI设置");
  EXPECT_EQ(traditional[94], u"DPI設定");
  // The CJK tables name CJK fonts.
  EXPECT_EQ(simplified[language_entry::kPreferredFont], u"Noto Sans CJK SC");
  EXPECT_EQ(traditional[language_entry::kPreferredFont], u"Noto Sans CJK TC");
  EXPECT_EQ(japanese[language_entry::kPreferredFont], u"Noto Sans CJK JP");
  // Counts Japanese entries after kSecondFont that are identical to English. Up to 11 are
  // tolerated, for terms kept untranslated.
  int sameAsEnglish = 0;
  for (int i = language_entry::kSecondFont + 1; i < kEntryCount; ++i)
    sameAsEnglish += japanese[i] == english[i];
  EXPECT_LT(sameAsEnglish, 12);  // "DPI", "PWM", "Windows", "SHIFT" and the like
}

// Each conversion is reduced to its length modifier and letter, dropping flags, width, precision
// and '*'. "%%" yields nothing, and a '%' that starts no conversion yields "?".
TEST(PrintfConversions, ListsTheConversionsInOrder) {
  const std::map<std::u16string, Conversions> cases = {
      {u"", {}},
      {u"100%% done", {}},
      {u"%s: %s", {"s", "s"}},
      {u"%d%%", {"d"}},
      {u"%-08.3f and %ld, %*d, %lu", {"f", "ld", "d", "lu"}},
      {u"%04x-%04X", {"x", "X"}},
      {u"%ls", {"ls"}},
      {u"50 % off", {"o"}},  // "% o" is a conversion to printf
      {u"50 %!", {"?"}},     // a '%' that starts no conversion never matches English
      {u"ends in %", {"?"}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(PrintfConversions(text), expected) << std::string(text.begin(), text.end());
}

TEST(ParseTable, OnlyAnArrayOfExactly325StringsIsATable) {
  // Builds count-1 copies of "t" followed by last. So array(325, "7") makes entry 324 a number,
  // and array(0) gives "[]".
  auto array = [](int count, const std::string& last = "\"x\"") {
    std::string json = "[";
    for (int i = 0; i + 1 < count; ++i) json += "\"t\",";
    return json + (count > 0 ? last : "") + "]";
  };
  std::string error;
  EXPECT_TRUE(ParseTable(array(325), error));
  const std::map<std::string, std::string> broken = {
      {array(324), "324 entries instead of 325"},
      {array(326), "326 entries instead of 325"},
      {array(325, "7"), "entry 324 is not a string"},
      {"{\"0\": \"x\"}", "not a JSON array"},
      {"[\"unterminated", "not JSON"},
      {"", "not JSON"},
  };
  // error is cleared for each case so that a message left by an earlier input cannot satisfy the
  // find. Each input must fail and name its reason.
  for (const auto& [json, reason] : broken) {
    error.clear();
    EXPECT_FALSE(ParseTable(json, error)) << json.substr(0, 40);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(LoadTableFile, AnEntryWithOtherConversionsFallsBackToItsEnglishText) {
  TempDir dir;
  // Only entry 10 of English holds conversions. French entry 10 swaps their order, and entry 11
  // adds "%n" to a conversion-free English text, so both are replaced by English while entry 9
  // keeps its translation.
  Entries english(kEntryCount, u"text");
  english[10] = u"%d of %s";
  std::string json = "[";
  for (int i = 0; i < kEntryCount; ++i) {
    const char* text = i == 10 ? "%s of %d" : i == 11 ? "%n" : "texte";
    json += std::string(i ? "," : "") + "\"" + text + "\"";
  }
  TempDir::Write(dir / "fr.json", json + "]");
  std::vector<std::string> problems;
  std::optional<Entries> table = LoadTableFile(dir / "fr.json", english, problems);
  ASSERT_TRUE(table);
  EXPECT_EQ((*table)[9], u"texte");
  EXPECT_EQ((*table)[10], u"%d of %s");
  EXPECT_EQ((*table)[11], u"text");
  // One problem is expected for each replaced entry, 10 and then 11.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("entry 10 has other printf conversions"), std::string::npos);

  // A missing file gives nullopt and a single problem naming that file.
  problems.clear();
  EXPECT_FALSE(LoadTableFile(dir / "missing.json", english, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("missing.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace language
