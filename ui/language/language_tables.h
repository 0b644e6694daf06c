#pragma once
// The six language tables of the user interface, which of them is current, and the interface
// font that goes with it. Every text the user sees comes from the current table by entry index
// (device::LanguageText once InstallAsLanguageText ran). The main window builds its language
// menu from MenuItems, applies the font that ApplyLanguageFont chooses, and the program calls
// ChooseLanguageTable at start-up and SelectLanguage for the menu.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/language/font_database.h"
#include "ui/language/language_table.h"

namespace language {

// Character sets of the tables' fonts, by their Windows numbers, which the skins and the device
// pages carry along with the font name.
inline constexpr int kCharsetAnsi = 0;
inline constexpr int kCharsetGb2312 = 134;
inline constexpr int kCharsetBig5 = 136;
inline constexpr int kCharsetEastEurope = 238;

// The font used when no candidate of the tables is installed.
inline constexpr char kLastResortFont[] = "Arial Unicode MS";

struct LanguageTable {
  int code = 0;
  int charset = kCharsetAnsi;
  bool enabled = true;  // false when its file could not be loaded (it holds English then)
  Entries entries;
};

struct LanguageMenuItem {
  std::u16string caption;  // the language's own name
  int tag = 0;             // its language code
  bool enabled = true;
};

struct InterfaceFont {
  std::string family;
  int charset = kCharsetAnsi;
};

class LanguageTables {
 public:
  // Loads "en.json", "fr.json", "zh-CN.json", "zh-TW.json", "ja.json" and "de.json" from
  // `folder`. A table that cannot be loaded holds English (with its own name in the menu) and is
  // disabled; the reason goes to stderr. Font files named by the tables come from `fontFolder`.
  LanguageTables(const std::filesystem::path& folder, FontDatabase& fonts,
                 std::filesystem::path fontFolder);
  ~LanguageTables();
  LanguageTables(const LanguageTables&) = delete;
  LanguageTables& operator=(const LanguageTables&) = delete;

  // device::LanguageText answers from the current table from now until destruction.
  void InstallAsLanguageText();

  // The system language; by default the one of the locale environment.
  void SetSystemLanguageId(std::uint16_t languageId) { systemLanguageId_ = languageId; }
  // Sets the current code to the stored one ("Language" of "main_config.ini", -1 when none) and
  // chooses the system table and the current table from it.
  void ChooseLanguageTable(int storedCode);
  // The language menu's choice: the current code becomes `code` and the tables are chosen again.
  // False, with nothing changed, when `code` is the current code already.
  bool SelectLanguage(int code);

  // The current table's entry; the empty text for an index outside the table.
  std::u16string LanguageText(int index) const;
  // How the update server names the language: "EN" with `englishOnly`, else the current table's
  // code text ("EN", "FR", "ZH-CN", "ZH-TW", "KO", "JPN", "GERMAN").
  std::string LanguageCodeText(bool englishOnly) const;
  // One item per table: English, French, Simplified Chinese, Traditional Chinese, Japanese,
  // German.
  std::vector<LanguageMenuItem> MenuItems() const;

  // Removes the font file installed by an earlier choice. Unless shutting down, chooses the
  // interface font of the current table: its preferred font when installed (or installable from
  // its font file), else the first installed of its second choice and the system table's two,
  // else kLastResortFont; the choice becomes the window font that LanguageCharset looks at.
  std::optional<InterfaceFont> ApplyLanguageFont(bool shuttingDown);
  // The current table's character set; the system table's when the window font fell back to a
  // Chinese system table's font.
  int LanguageCharset() const;

  int CurrentCode() const { return currentCode_; }
  const LanguageTable& Current() const { return tables_[current_]; }
  const LanguageTable& System() const { return tables_[system_]; }
  const std::string& WindowFont() const { return windowFont_; }

 private:
  std::size_t IndexOf(int code) const;
  bool InstallFontFile(const std::u16string& name);

  FontDatabase& fonts_;
  std::filesystem::path fontFolder_;
  std::vector<LanguageTable> tables_;
  std::uint16_t systemLanguageId_;
  int currentCode_ = -1;
  std::size_t current_ = 0;
  std::size_t system_ = 0;
  std::string windowFont_;
  int installedFont_ = -1;  // handle of the font file installed for the interface
  bool installedLookup_ = false;
};

}  // namespace language
