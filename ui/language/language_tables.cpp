/*
 * Keeps one LanguageTable per table file, in menu order, along with the indices of the current
 * table and of the table matching the system language. The constructor loads every file and gives
 * the built-in English to any file that fails. ChooseLanguageTable sets the two indices, which the
 * text, code, menu and font methods then read. ApplyLanguageFont takes font names from both
 * tables, may install a font file into the FontDatabase, and leaves windowFont_ for
 * LanguageCharset. InstallAsLanguageText points the device lookups at this object, so the
 * destructor takes them back.
 */
#include "ui/language/language_tables.h"

#include <array>
#include <cstdio>

#include "common/utf16.h"
#include "device/language_text.h"
#include "ui/language/language_choice.h"

namespace language {
namespace {

struct TableFile {
  int code;
  const char* fileName;
  int charset;
  const char16_t* ownName;  // the menu caption should the file be unusable
};

// In the language menu's order.
constexpr std::array<TableFile, 6> kTableFiles = {{
    {kLanguageEnglish, "en.json", kCharsetAnsi, u"ENGLISH"},
    {kLanguageFrench, "fr.json", kCharsetEastEurope, u"FRANÇAIS"},
    {kLanguageChineseSimplified, "zh-CN.json", kCharsetGb2312, u"中文(简体)"},
    {kLanguageChineseTraditional, "zh-TW.json", kCharsetBig5, u"中文(繁體)"},
    {kLanguageJapanese, "ja.json", kCharsetEastEurope, u"日本語"},
    {kLanguageGerman, "de.json", kCharsetEastEurope, u"Deutsch"},
}};

// Indexed by language code.
constexpr std::array<const char*, 7> kCodeTexts = {"EN", "FR", "ZH-CN", "ZH-TW", "KO", "JPN",
                                                   "GERMAN"};

bool IsChinese(int code) {
  return code == kLanguageChineseSimplified || code == kLanguageChineseTraditional;
}

}  // namespace

LanguageTables::LanguageTables(const std::filesystem::path& folder, FontDatabase& fonts,
                               std::filesystem::path fontFolder)
    : fonts_(fonts), fontFolder_(std::move(fontFolder)), systemLanguageId_(SystemLanguageId()) {
  const Entries& english = BuiltinEnglish();
  for (const TableFile& file : kTableFiles) {
    std::vector<std::string> problems;
    std::optional<Entries> entries = LoadTableFile(folder / file.fileName, english, problems);
    for (const std::string& problem : problems)
      std::fprintf(stderr, "Language table %s\n", problem.c_str());
    // Every table starts enabled, holding either its file's entries or a copy of the built-in
    // English when the file could not be loaded.
    LanguageTable table{file.code, file.charset, true, entries ? std::move(*entries) : english};
    // A file that could not be used at all leaves the English texts; its item stays
    // recognisable in the menu but cannot be chosen.
    if (!entries && file.code != kLanguageEnglish) {
      table.enabled = false;
      // The English kOwnName entry is replaced by the language's own name, which MenuItems shows
      // as the caption. A failed English file keeps the built-in table and stays enabled.
      table.entries[language_entry::kOwnName] = file.ownName;
    }
    tables_.push_back(std::move(table));
  }
}

LanguageTables::~LanguageTables() {
  if (installedLookup_) {
    device::SetLanguageLookup(nullptr);
    device::SetLanguageCodeLookup(nullptr);
  }
  // Called with true, it only removes the font file installed by the last choice.
  ApplyLanguageFont(true);
}

void LanguageTables::InstallAsLanguageText() {
  // Both lambdas capture this, so they must not outlive the object; the destructor clears them.
  device::SetLanguageLookup([this](int index) { return LanguageText(index); });
  device::SetLanguageCodeLookup([this] { return Current().code; });
  installedLookup_ = true;
}

std::size_t LanguageTables::IndexOf(int code) const {
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].code == code) return i;
  // An unknown code gives index 0, which is English, the first entry of kTableFiles.
  return 0;
}

void LanguageTables::ChooseLanguageTable(int storedCode) {
  // The stored code is kept as given, even -1 or the Korean code that has no table. SelectLanguage
  // compares against it.
  currentCode_ = storedCode;
  system_ = IndexOf(SystemTableCode(systemLanguageId_));
  // Example: nothing is stored (-1) and the system is German, but the German file failed. chosen
  // is 6, which differs from -1, and the German table is disabled, so English becomes current.
  // When chosen equals the stored code, the check below is skipped.
  const int chosen = ChooseLanguageCode(storedCode, systemLanguageId_);
  current_ = IndexOf(chosen);
  // The system table stands in for codes without a table, unless it is unusable.
  if (chosen != storedCode && !tables_[current_].enabled) current_ = IndexOf(kLanguageEnglish);
}

bool LanguageTables::SelectLanguage(int code) {
  // The check uses the stored code, not the current table's code, so choosing Korean while Korean
  // is stored returns false.
  if (code == currentCode_) return false;
  ChooseLanguageTable(code);
  return true;
}

std::u16string LanguageTables::LanguageText(int index) const {
  const Entries& entries = Current().entries;
  if (index < 0 || std::size_t(index) >= entries.size()) return {};
  return entries[std::size_t(index)];
}

std::string LanguageTables::LanguageCodeText(bool englishOnly) const {
  const int code = Current().code;
  if (englishOnly || code < 0 || std::size_t(code) >= kCodeTexts.size()) return "EN";
  return kCodeTexts[std::size_t(code)];
}

std::vector<LanguageMenuItem> LanguageTables::MenuItems() const {
  std::vector<LanguageMenuItem> items;
  for (const LanguageTable& table : tables_)
    items.push_back({table.entries[language_entry::kOwnName], table.code, table.enabled});
  return items;
}

bool LanguageTables::InstallFontFile(const std::u16string& name) {
  if (name.empty()) return false;
  // A plain file name of the font folder, nothing that leads elsewhere.
  const std::filesystem::path file(utf16::ToUtf8(name));
  // "../x.ttf" differs from its file name "x.ttf" and is refused, as are "." and "..".
  if (file != file.filename() || file == "." || file == "..") return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fontFolder_ / file, ec)) return false;
  installedFont_ = fonts_.AddFontFile(fontFolder_ / file);
  return installedFont_ >= 0;
}

std::optional<InterfaceFont> LanguageTables::ApplyLanguageFont(bool shuttingDown) {
  // At most one font file stays installed, because each choice first removes the previous one.
  if (installedFont_ >= 0) {
    fonts_.RemoveFontFile(installedFont_);
    installedFont_ = -1;
  }
  if (shuttingDown) return std::nullopt;

  const Entries& current = Current().entries;
  const Entries& system = System().entries;
  const std::string preferred = utf16::ToUtf8(current[language_entry::kPreferredFont]);
  if (fonts_.HasFamily(preferred) || InstallFontFile(current[language_entry::kFontFile])) {
    windowFont_ = preferred;
  } else {
    windowFont_ = kLastResortFont;
    for (const std::u16string* candidate :
         {&current[language_entry::kSecondFont], &system[language_entry::kPreferredFont],
          &system[language_entry::kSecondFont]}) {
      const std::string family = utf16::ToUtf8(*candidate);
      if (fonts_.HasFamily(family)) {
        windowFont_ = family;
        break;
      }
    }
  }
  return InterfaceFont{windowFont_, LanguageCharset()};
}

int LanguageTables::LanguageCharset() const {
  const bool fellBack =
      windowFont_ != utf16::ToUtf8(Current().entries[language_entry::kPreferredFont]) &&
      windowFont_ != kLastResortFont;
  // fellBack holds only when the window font is one of the three candidate fonts. Example: a
  // Japanese current table (238) shown in the font of a Simplified Chinese system table gives 134.
  // The same fallback with a German system table keeps 238.
  return fellBack && IsChinese(System().code) ? System().charset : Current().charset;
}

}  // namespace language
