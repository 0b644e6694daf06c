#pragma once
// The texts of the button-function window: the few fixed texts (units, key-modifier names, the
// file filter) that no table translates, and the English wording of its language entries
// (device/language_entries.h) for a program without its tables.
#include <string>
#include <utility>

#include "device/language_entries.h"
#include "device/language_text.h"

namespace macro::texts {

// Not in the language tables.
inline constexpr char16_t kMilliseconds[] = u"ms";
inline constexpr char16_t kSmartKeyRange[] = u"(1-255 ms)";
inline constexpr char16_t kCtrl[] = u"CTRL";
inline constexpr char16_t kAlt[] = u"ALT";
inline constexpr char16_t kWin[] = u"WIN";
inline constexpr char kMacroFilterName[] = "Macro";
inline constexpr char kMacroExtension[] = ".macro";
// Messages for failures the user must hear about: the tables carry no wording for them, so each
// comes here in the six languages, chosen by the current table's language code (0 English,
// 1 French, 2 Simplified and 3 Traditional Chinese, 5 Japanese, 6 German).
inline std::u16string ImportFailedText() {
  switch (device::LanguageCode()) {
    case 1:
      return u"Ce fichier n'est pas une macro de ce programme ou il est endommagé. "
             u"Rien n'a été importé.";
    case 2:
      return u"该文件不是本程序的宏或已损坏。未导入任何内容。";
    case 3:
      return u"該檔案不是本程式的巨集或已損壞。未匯入任何內容。";
    case 5:
      return u"このファイルは本プログラムのマクロではないか、破損しています。"
             u"何もインポートされませんでした。";
    case 6:
      return u"Die Datei ist kein Makro dieses Programms oder beschädigt. "
             u"Es wurde nichts importiert.";
    default:
      return u"The file is not a macro of this program or it is damaged. Nothing was imported.";
  }
}
inline std::u16string LibraryFullText() {
  switch (device::LanguageCode()) {
    case 1:
      return u"La bibliothèque contient 100 macros. Supprimez-en une avant d'en ajouter une autre.";
    case 2:
      return u"宏库已有 100 个宏。请先删除一个再添加。";
    case 3:
      return u"巨集庫已有 100 個巨集。請先刪除一個再新增。";
    case 5:
      return u"マクロライブラリには 100 個のマクロがあります。"
             u"追加する前に 1 つ削除してください。";
    case 6:
      return u"Die Makrobibliothek enthält 100 Makros. "
             u"Löschen Sie eines, bevor Sie ein weiteres hinzufügen.";
    default:
      return u"The macro library holds 100 macros. Delete one before you add another.";
  }
}

namespace detail {
// The English entries this window uses, for a program that runs without its language tables.
inline constexpr std::pair<int, const char16_t*> kEnglish[] = {
    {language_entry::kKeyboardKeys, u"Keyboard keys"},
    {language_entry::kMouseClick, u"Mouse click"},
    {language_entry::kAssignShortcut, u"ASSIGN A SHORTCUT"},
    {language_entry::kSelectAMacro, u"Select a macro"},
    {language_entry::kShift, u"SHIFT"},
    {language_entry::kSmartKey, u"SMART KEY"},
    {language_entry::kMacro, u"MACRO"},
    {language_entry::kOk, u"OK"},
    {language_entry::kCancel, u"CANCEL"},
    {language_entry::kLeftClick, u"Left click"},
    {language_entry::kLeftClick + 1, u"Right click"},
    {language_entry::kLeftClick + 2, u"Middle click"},
    {language_entry::kSelectMacroFirst, u"Before you start recording, please select the macro!"},
    {language_entry::kDeleteMacroQuestion, u"DO YOU REALLY WANT TO DELETE THE MACRO?"},
    {language_entry::kStartRecordBefore, u"START RECORD BEFORE"},
    {language_entry::kStartRecordAfter, u"START RECORD AFTER"},
    {language_entry::kInsertDelay, u"INSERT DELAY"},
    {language_entry::kInsertMouseEvent, u"Insert Mouse Event"},
    {language_entry::kEditDelay, u"Edit Delay"},
    {language_entry::kDelete, u"Delete"},
    {language_entry::kLeft, u"Left"},
    {language_entry::kRight, u"Right"},
    {language_entry::kMiddle, u"Middle"},
    {language_entry::kForward, u"Forward"},
    {language_entry::kBackward, u"Backward"},
    {language_entry::kDown, u"Down"},
    {language_entry::kUp, u"Up"},
    {language_entry::kClick, u"Click"},
    {language_entry::kDeleteContentQuestion, u"DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?"},
    {language_entry::kPleaseSelectMacro, u"PLEASE SELECT A MACRO FROM THE LISTBOX"},
    {language_entry::kRepeatNumberOrKey, u"REPEAT THE SPECIFIED NUMBER OR PRESS ANY KEY TO END"},
    {language_entry::kRepeatUntilKeyPress, u"REPEAT UNTIL YOU PRESS ANY KEY TO END"},
    {language_entry::kRepeatUntilRelease, u"REPEAT UNTIL KEY RELEASE"},
    {language_entry::kNone, u"NONE"},
    {language_entry::kSingleKey, u"(SINGLE KEY)"},
    {language_entry::kStart, u"START"},
    {language_entry::kStop, u"STOP"},
    {language_entry::kNumber, u"NO."},
    {language_entry::kDevice, u"DEVICE"},
    {language_entry::kAction, u"ACTION"},
    {language_entry::kKey, u"KEY"},
    {language_entry::kRecordMode, u"RECORD MODE"},
    {language_entry::kMacroName, u"MACRO NAME"},
    {language_entry::kMacroSelect, u"MACRO SELECT"},
    {language_entry::kRepeatTheMacro, u"REPEAT THE MACRO"},
    {language_entry::kDelayTime, u"DELAY TIME"},
    {language_entry::kRecord, u"RECORD"},
    {language_entry::kFixed, u"FIXED"},
    {language_entry::kIgnore, u"IGNORE"},
    {language_entry::kPlaybackOption, u"PLAYBACK-OPTION"},
    {language_entry::kInsert, u"INSERT"},
    {language_entry::kSave, u"SAVE"},
    {language_entry::kInsertDelayBefore, u"INSERT DELAY BEFORE"},
    {language_entry::kInsertDelayAfter, u"INSERT DELAY AFTER"},
};
}  // namespace detail

// The current table's text; its English wording while no table is loaded.
inline std::u16string Text(int index) {
  std::u16string text = device::LanguageText(index);
  if (!text.empty()) return text;
  for (const auto& [entry, english] : detail::kEnglish)
    if (entry == index) return english;
  return {};
}

}  // namespace macro::texts
