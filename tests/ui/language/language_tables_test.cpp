// The six tables at run time: which one is current, the interface font with a font database
// stand-in, texts through device::LanguageText, the language menu, and tables that fail to load.
#include "ui/language/language_tables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "device/language_text.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/language/language_support.h"
#include "ui/language/language_choice.h"

namespace language {
namespace {

constexpr std::uint16_t kEnglishSystem = 0x0409;
constexpr std::uint16_t kGermanSystem = 1031;
constexpr std::uint16_t kJapaneseSystem = 1041;
constexpr std::uint16_t kSimplifiedChineseSystem = 2052;

// Fixture giving each test a fresh temporary folder whose lang subfolder holds copies of the
// shipped tables, so a test may rewrite or delete table files freely; fonts is a fake database
// whose families, filesAreFonts and calls the tests set and read.
class LanguageTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lang folder must exist before copying, because copy_file does not create missing parent
    // folders.
    std::filesystem::create_directories(dir / "lang");
    for (const auto& file : std::filesystem::directory_iterator(test::ShippedTables()))
      std::filesystem::copy_file(file.path(), dir / "lang" / file.path().filename());
  }

  // Sets the system id before choosing, because a stored code of -1 makes ChooseLanguageTable show
  // the system's table, as ChoosingTheCurrentLanguageChangesNothing shows with the German system.
  std::unique_ptr<LanguageTables> Make(std::uint16_t systemId, int storedCode) {
    auto tables = std::make_unique<LanguageTables>(dir / "lang", fonts, dir / "font");
    tables->SetSystemLanguageId(systemId);
    tables->ChooseLanguageTable(storedCode);
    return tables;
  }

  // Changes one entry of a table file.
  void SetEntry(const std::string& file, int index, const QString& text) {
    // Reads the whole JSON array, replaces one element and writes the file back; the tests call it
    // before Make so the tables built afterwards read the changed entry.
    QFile in(QString::fromStdString((dir / "lang" / file).string()));
    // ASSERT_TRUE in a void helper only leaves this helper; the calling test goes on unless it
    // checks HasFatalFailure.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonArray array = QJsonDocument::fromJson(in.readAll()).array();
    array[index] = text;
    TempDir::Write(dir / "lang" / file, QJsonDocument(array).toJson().toStdString());
  }

  TempDir dir;
  test::FakeFontDatabase fonts;
};

// Stored code 4 (Korean) on a Japanese system shows the Japanese table, while CurrentCode still
// reports the stored 4; Current().code is the table actually shown.
TEST_F(LanguageTablesTest, StoredCodeFourOnAJapaneseSystemShowsJapanese) {
  auto tables = Make(kJapaneseSystem, kLanguageKorean);
  EXPECT_EQ(tables->Current().code, kLanguageJapanese);
  EXPECT_EQ(tables->CurrentCode(), kLanguageKorean);
  EXPECT_EQ(tables->LanguageText(151), u"警告！");
  EXPECT_EQ(tables->LanguageCodeText(false), "JPN");
}

TEST_F(LanguageTablesTest, TheChosenTableAnswersEveryCodeTheMenuOffers) {
  struct Case {
    int stored;
    std::uint16_t system;
    int table;
    const char16_t* exit;  // entry 6
    const char* codeText;
  };
  // A stored -1 or an unknown code such as 9 follows the system's table; LanguageCodeText(true) is
  // "EN" whatever table is shown.
  const Case cases[] = {
      {-1, kEnglishSystem, kLanguageEnglish, u"Exit", "EN"},
      {-1, kGermanSystem, kLanguageGerman, u"Beenden", "GERMAN"},
      {1, kGermanSystem, kLanguageFrench, u"Quitter", "FR"},
      {2, kEnglishSystem, kLanguageChineseSimplified, u"退出", "ZH-CN"},
      {3, kEnglishSystem, kLanguageChineseTraditional, u"結束", "ZH-TW"},
      {9, kSimplifiedChineseSystem, kLanguageChineseSimplified, u"退出", "ZH-CN"},
  };
  for (const Case& c : cases) {
    auto tables = Make(c.system, c.stored);
    // The streamed stored code and system id name the failing case, since all cases share one
    // test.
    EXPECT_EQ(tables->Current().code, c.table) << c.stored << " on " << c.system;
    EXPECT_EQ(tables->LanguageText(6), c.exit) << c.stored << " on " << c.system;
    EXPECT_EQ(tables->LanguageCodeText(false), c.codeText);
    EXPECT_EQ(tables->LanguageCodeText(true), "EN");
  }
}

// The English table holds 325 entries, indices 0 to 324; any index past the end or below zero
// yields empty text instead of failing.
TEST_F(LanguageTablesTest, IndicesOutsideTheTableGiveTheEmptyText) {
  auto tables = Make(kEnglishSystem, kLanguageEnglish);
  EXPECT_EQ(tables->LanguageText(324), u"INSERT DELAY AFTER");
  EXPECT_EQ(tables->LanguageText(325), u"");
  EXPECT_EQ(tables->LanguageText(-1), u"");
  EXPECT_EQ(tables->LanguageText(100000), u"");
}

// InstallAsLanguageText routes device::LanguageText and device::LanguageCode to these tables,
// which follow SelectLanguage at once; once the tables are destroyed at the block's end, the
// device calls give empty text and code 0.
TEST_F(LanguageTablesTest, TheDeviceFrameworkReadsTheCurrentTableWhileTheTablesLive) {
  {
    auto tables = Make(kEnglishSystem, kLanguageChineseTraditional);
    tables->InstallAsLanguageText();
    EXPECT_EQ(device::LanguageText(127), u"電競滑鼠");
    ASSERT_TRUE(tables->SelectLanguage(kLanguageGerman));
    EXPECT_EQ(device::LanguageText(127), u"GAMING-MAUS");
    EXPECT_EQ(device::LanguageText(325), u"");
    EXPECT_EQ(device::LanguageCode(), kLanguageGerman);
  }
  EXPECT_EQ(device::LanguageText(127), u"");
  EXPECT_EQ(device::LanguageCode(), 0);
}

// SelectLanguage returns false when the code is already the stored one, and leaves the shown table
// as it is.
TEST_F(LanguageTablesTest, ChoosingTheCurrentLanguageChangesNothing) {
  auto tables = Make(kGermanSystem, kLanguageFrench);
  EXPECT_FALSE(tables->SelectLanguage(kLanguageFrench));
  EXPECT_EQ(tables->Current().code, kLanguageFrench);
  // With nothing stored the system's table shows, and choosing it is a real choice.
  tables = Make(kGermanSystem, -1);
  EXPECT_TRUE(tables->SelectLanguage(kLanguageGerman));
  EXPECT_EQ(tables->CurrentCode(), kLanguageGerman);
  EXPECT_FALSE(tables->SelectLanguage(kLanguageGerman));
}

// Six items in a fixed order; tag 4, the Korean code, has no item, and each caption is the
// language's own name for itself.
TEST_F(LanguageTablesTest, TheMenuListsTheSixTablesByTheirOwnNames) {
  auto tables = Make(kEnglishSystem, -1);
  const std::vector<LanguageMenuItem> items = tables->MenuItems();
  ASSERT_EQ(items.size(), 6u);
  const std::u16string captions[] = {u"ENGLISH", u"FRANÇAIS", u"中文(简体)", u"中文(繁體)",
                                     u"日本語", u"Deutsch"};
  const int tags[] = {0, 1, 2, 3, 5, 6};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].caption, captions[i]);
    EXPECT_EQ(items[i].tag, tags[i]);
    EXPECT_TRUE(items[i].enabled);
  }
}

// French is cut to one entry and German and English are removed, so each table fails differently
// and each failure prints a line to stderr naming the file.
TEST_F(LanguageTablesTest, ATableThatFailsToLoadFallsBackToEnglishWithAMessage) {
  TempDir::Write(dir / "lang" / "fr.json", "[\"only one\"]");
  std::filesystem::remove(dir / "lang" / "de.json");
  std::filesystem::remove(dir / "lang" / "en.json");
  ::testing::internal::CaptureStderr();
  auto tables = Make(kGermanSystem, kLanguageFrench);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("fr.json: 1 entries instead of 325"), std::string::npos) << messages;
  EXPECT_NE(messages.find("de.json: cannot be read"), std::string::npos) << messages;
  EXPECT_NE(messages.find("en.json: cannot be read"), std::string::npos) << messages;

  // The stored French table holds the built-in English texts, never empty captions.
  EXPECT_EQ(tables->LanguageText(6), u"Exit");
  // Both texts come from the built-in English even though en.json is gone, so a failed table never
  // shows empty captions.
  EXPECT_EQ(tables->LanguageText(151), u"WARNING!");
  // The menu still names both languages but offers neither.
  const std::vector<LanguageMenuItem> items = tables->MenuItems();
  // English stays enabled because the built-in texts back it; French and German keep their
  // captions but are disabled.
  EXPECT_EQ(items[0].caption, u"ENGLISH");
  EXPECT_TRUE(items[0].enabled);
  EXPECT_EQ(items[1].caption, u"FRANÇAIS");
  EXPECT_FALSE(items[1].enabled);
  EXPECT_EQ(items[5].caption, u"Deutsch");
  EXPECT_FALSE(items[5].enabled);
  // Nothing stored on the German system: its table is unusable, so English.
  tables->ChooseLanguageTable(-1);
  EXPECT_EQ(tables->Current().code, kLanguageEnglish);
  EXPECT_EQ(tables->System().code, kLanguageGerman);
}

// ---- The interface font ----

TEST_F(LanguageTablesTest, TheInstalledPreferredFontIsUsedWithTheTablesCharacterSet) {
  // The fake database reports exactly these families as installed.
  fonts.families = {"Noto Sans", "DejaVu Sans", "Noto Sans CJK TC"};
  struct Case {
    int stored;
    const char* font;
    int charset;
  };
  // Each table's first preferred font with its own character set: English ANSI, French East
  // Europe, Traditional Chinese Big5; WindowFont reports the same family.
  const Case cases[] = {{kLanguageEnglish, "Noto Sans", kCharsetAnsi},
                        {kLanguageFrench, "Noto Sans", kCharsetEastEurope},
                        {kLanguageChineseTraditional, "Noto Sans CJK TC", kCharsetBig5}};
  for (const Case& c : cases) {
    auto tables = Make(kEnglishSystem, c.stored);
    std::optional<InterfaceFont> font = tables->ApplyLanguageFont(false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family, c.font);
    EXPECT_EQ(font->charset, c.charset);
    EXPECT_EQ(tables->WindowFont(), c.font);
  }
}

// The preferred Simplified Chinese font is absent, so the table's second choice is used, still
// with GB2312, which LanguageCharset also reports.
TEST_F(LanguageTablesTest, SimplifiedChineseOnAnEnglishSystemUsesItsSecondChoiceWithGb2312) {
  fonts.families = {"WenQuanYi Micro Hei", "Noto Sans"};
  auto tables = Make(kEnglishSystem, kLanguageChineseSimplified);
  std::optional<InterfaceFont> font = tables->ApplyLanguageFont(false);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->family, "WenQuanYi Micro Hei");
  EXPECT_EQ(font->charset, kCharsetGb2312);
  EXPECT_EQ(tables->LanguageCharset(), kCharsetGb2312);
}

TEST_F(LanguageTablesTest, MissingFontsFallBackToTheSystemTablesThenTheLastResort) {
  struct Case {
    std::uint16_t system;
    std::set<std::string> installed;
    const char* font;
    int charset;
  };
  // Order tried: the current table's preferred font, its second choice, the system table's fonts,
  // then "Arial Unicode MS" with the current table's character set.
  const Case cases[] = {
      // German system, English chosen, neither table's fonts installed.
      {kGermanSystem, {}, "Arial Unicode MS", kCharsetAnsi},
      {kGermanSystem, {"Arial", "Noto Sans CJK JP"}, "Arial Unicode MS", kCharsetAnsi},
      // A Chinese system's font is used with the Chinese character set.
      {kSimplifiedChineseSystem, {"Noto Sans CJK SC"}, "Noto Sans CJK SC", kCharsetGb2312},
      {kSimplifiedChineseSystem, {"WenQuanYi Micro Hei"}, "WenQuanYi Micro Hei", kCharsetGb2312},
      // Another system's font keeps the current table's character set.
      {kJapaneseSystem, {"IPAPGothic"}, "IPAPGothic", kCharsetAnsi},
      // The current second choice comes before the system table's fonts; any font but the
      // preferred one counts as fallen back to a Chinese system's character set.
      {kSimplifiedChineseSystem, {"DejaVu Sans", "Noto Sans CJK SC"}, "DejaVu Sans", kCharsetGb2312},
      // Names compare exactly.
      {kEnglishSystem, {"noto sans", "DejaVu Sans Mono"}, "Arial Unicode MS", kCharsetAnsi},
  };
  for (const Case& c : cases) {
    // Replaced before Make so each case starts from its own installed set.
    fonts.families = c.installed;
    auto tables = Make(c.system, kLanguageEnglish);
    std::optional<InterfaceFont> font = tables->ApplyLanguageFont(false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family, c.font) << c.system;
    EXPECT_EQ(font->charset, c.charset) << c.system << " " << c.font;
  }
}

// Entry 2 names a font file in the font folder and entry 3 the family it provides; that family is
// used although the fake does not list it, once the file is added.
TEST_F(LanguageTablesTest, ATablesFontFileIsInstalledForTheRunAndRemovedAgain) {
  SetEntry("ja.json", 2, "interface.ttf");
  SetEntry("ja.json", 3, "Zentak Interface");
  TempDir::Write(dir / "font" / "interface.ttf", "font bytes");
  fonts.families = {"Noto Sans CJK JP"};
  auto tables = Make(kEnglishSystem, kLanguageJapanese);

  std::optional<InterfaceFont> font = tables->ApplyLanguageFont(false);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->family, "Zentak Interface");
  EXPECT_EQ(font->charset, kCharsetEastEurope);
  // The fake records each call; "remove 7" and "remove 8" show the handles it gave the two adds.
  EXPECT_EQ(fonts.calls, (std::vector<std::string>{"add interface.ttf"}));

  // Each new choice first removes the file of the last one; shutting down only removes.
  tables->ApplyLanguageFont(false);
  EXPECT_FALSE(tables->ApplyLanguageFont(true));
  EXPECT_EQ(fonts.calls, (std::vector<std::string>{"add interface.ttf", "remove 7",
                                                   "add interface.ttf", "remove 8"}));
  // A second shutdown finds nothing installed, so the call count stays at four.
  tables->ApplyLanguageFont(true);
  EXPECT_EQ(fonts.calls.size(), 4u);
}

// Each case fails to install the table's file and falls to "Arial Unicode MS", since the other ja
// font is not installed either.
TEST_F(LanguageTablesTest, AFontFileThatCannotBeInstalledIsSkipped) {
  fonts.families = {"Noto Sans CJK JP"};
  struct Case {
    const char* entry;
    bool fileExists;
    bool isFont;
  };
  const Case cases[] = {
      {"absent.ttf", false, true},     // no such file
      {"broken.ttf", true, false},     // not a font
      {"../lang/ja.json", true, true}, // outside the font folder
  };
  for (const Case& c : cases) {
    SetEntry("ja.json", 2, c.entry);
    SetEntry("ja.json", 3, "Zentak Interface");
    // The outside-folder case points at the copied ja.json, which exists already, so only names
    // without a slash are written into the font folder.
    if (c.fileExists && std::string(c.entry).find('/') == std::string::npos)
      TempDir::Write(dir / "font" / c.entry, "x");
    fonts.filesAreFonts = c.isFont;
    fonts.calls.clear();
    auto tables = Make(kEnglishSystem, kLanguageJapanese);
    std::optional<InterfaceFont> font = tables->ApplyLanguageFont(false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family, "Arial Unicode MS") << c.entry;  // entry 4 of ja is not installed
    // Only the file that exists but is not a font reaches the database (one failed add); a missing
    // file and a path outside the font folder are rejected before any call.
    EXPECT_EQ(fonts.calls.size(), c.isFont ? 0u : 1u) << c.entry;
    // Restores the fake's default so the next case starts from a database that accepts fonts.
    fonts.filesAreFonts = true;
  }
}

// ---- The real font database ----

TEST(QtFontDatabase, FindsInstalledFamiliesExactlyAndAddsFontFiles) {
  // The real Qt font database needs a GUI application object to exist first.
  test::EnsureGuiApplication();
  QtFontDatabase fonts;
  // Installed by scripts/setup.sh (fonts-noto-core, fonts-noto-cjk).
  EXPECT_TRUE(fonts.HasFamily("Noto Sans"));
  EXPECT_TRUE(fonts.HasFamily("Noto Sans CJK JP"));
  // Family lookup is exact: a lower-case name does not match.
  EXPECT_FALSE(fonts.HasFamily("noto sans"));
  EXPECT_FALSE(fonts.HasFamily("Zentak No Such Font"));

  TempDir dir;
  TempDir::Write(dir / "garbage.ttf", "not a font");
  // A file that is not a font gives handle -1 rather than an exception.
  EXPECT_EQ(fonts.AddFontFile(dir / "garbage.ttf"), -1);

  const std::filesystem::path real = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
  ASSERT_TRUE(std::filesystem::exists(real)) << "fonts-noto-core is installed by setup.sh";
  // Adding a copy in the temporary folder keeps the added file under the test's control.
  std::filesystem::copy_file(real, dir / "Interface.ttf");
  const int handle = fonts.AddFontFile(dir / "Interface.ttf");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(QFontDatabase::applicationFontFamilies(handle), QStringList{"Noto Sans"});
  // Removing by handle leaves no families registered for that handle.
  fonts.RemoveFontFile(handle);
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(handle).isEmpty());
}

}  // namespace
}  // namespace language
