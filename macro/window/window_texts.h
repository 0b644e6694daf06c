#pragma once
// The texts of the button-function window: language-table entries by index, and the few fixed
// texts (units, key-modifier names, the file filter) that no table translates.
#include <string>
#include <utility>

#include "device/language_text.h"

namespace macro::texts {

// Titles of the six modes.
inline constexpr int kKeyboardKeys = 17;
inline constexpr int kMouseClick = 18;
inline constexpr int kAssignShortcut = 19;
inline constexpr int kSelectAMacro = 55;
inline constexpr int kShift = 56;
inline constexpr int kSmartKey = 78;
inline constexpr int kMacro = 204;

inline constexpr int kOk = 80;
inline constexpr int kCancel = 82;
inline constexpr int kLeftClick = 83;  // then "Right click", "Middle click"
inline constexpr int kSelectMacroFirst = 155;
inline constexpr int kDeleteMacroQuestion = 156;
inline constexpr int kStartRecordBefore = 157;
inline constexpr int kStartRecordAfter = 158;
inline constexpr int kInsertDelay = 159;
inline constexpr int kInsertMouseEvent = 160;
inline constexpr int kEditDelay = 161;
inline constexpr int kDelete = 162;
inline constexpr int kLeft = 163;  // then "Right", "Middle", "Forward", "Backward"
inline constexpr int kRight = 164;
inline constexpr int kMiddle = 165;
inline constexpr int kForward = 166;
inline constexpr int kBackward = 167;
inline constexpr int kDown = 168;
inline constexpr int kUp = 169;
inline constexpr int kClick = 170;
inline constexpr int kDeleteContentQuestion = 192;
inline constexpr int kPleaseSelectMacro = 198;
inline constexpr int kRepeatNumberOrKey = 199;
inline constexpr int kRepeatUntilKeyPress = 200;
inline constexpr int kRepeatUntilRelease = 201;
inline constexpr int kNone = 202;
inline constexpr int kSingleKey = 203;
inline constexpr int kStart = 206;
inline constexpr int kStop = 207;
inline constexpr int kNumber = 208;
inline constexpr int kDevice = 209;
inline constexpr int kAction = 210;
inline constexpr int kKey = 211;
inline constexpr int kRecordMode = 212;
inline constexpr int kMacroName = 213;
inline constexpr int kMacroSelect = 214;
inline constexpr int kRepeatTheMacro = 215;
inline constexpr int kDelayTime = 216;
inline constexpr int kRecord = 217;
inline constexpr int kFixed = 218;
inline constexpr int kIgnore = 219;
inline constexpr int kPlaybackOption = 320;
inline constexpr int kInsert = 321;
inline constexpr int kSave = 322;
inline constexpr int kInsertDelayBefore = 323;
inline constexpr int kInsertDelayAfter = 324;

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
    {kKeyboardKeys, u"Keyboard keys"},
    {kMouseClick, u"Mouse click"},
    {kAssignShortcut, u"ASSIGN A SHORTCUT"},
    {kSelectAMacro, u"Select a macro"},
    {kShift, u"SHIFT"},
    {kSmartKey, u"SMART KEY"},
    {kMacro, u"MACRO"},
    {kOk, u"OK"},
    {kCancel, u"CANCEL"},
    {kLeftClick, u"Left click"},
    {kLeftClick + 1, u"Right click"},
    {kLeftClick + 2, u"Middle click"},
    {kSelectMacroFirst, u"Before you start recording, please select the macro!"},
    {kDeleteMacroQuestion, u"DO YOU REALLY WANT TO DELETE THE MACRO?"},
    {kStartRecordBefore, u"START RECORD BEFORE"},
    {kStartRecordAfter, u"START RECORD AFTER"},
    {kInsertDelay, u"INSERT DELAY"},
    {kInsertMouseEvent, u"Insert Mouse Event"},
    {kEditDelay, u"Edit Delay"},
    {kDelete, u"Delete"},
    {kLeft, u"Left"},
    {kRight, u"Right"},
    {kMiddle, u"Middle"},
    {kForward, u"Forward"},
    {kBackward, u"Backward"},
    {kDown, u"Down"},
    {kUp, u"Up"},
    {kClick, u"Click"},
    {kDeleteContentQuestion, u"DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?"},
    {kPleaseSelectMacro, u"PLEASE SELECT A MACRO FROM THE LISTBOX"},
    {kRepeatNumberOrKey, u"REPEAT THE SPECIFIED NUMBER OR PRESS ANY KEY TO END"},
    {kRepeatUntilKeyPress, u"REPEAT UNTIL YOU PRESS ANY KEY TO END"},
    {kRepeatUntilRelease, u"REPEAT UNTIL KEY RELEASE"},
    {kNone, u"NONE"},
    {kSingleKey, u"(SINGLE KEY)"},
    {kStart, u"START"},
    {kStop, u"STOP"},
    {kNumber, u"NO."},
    {kDevice, u"DEVICE"},
    {kAction, u"ACTION"},
    {kKey, u"KEY"},
    {kRecordMode, u"RECORD MODE"},
    {kMacroName, u"MACRO NAME"},
    {kMacroSelect, u"MACRO SELECT"},
    {kRepeatTheMacro, u"REPEAT THE MACRO"},
    {kDelayTime, u"DELAY TIME"},
    {kRecord, u"RECORD"},
    {kFixed, u"FIXED"},
    {kIgnore, u"IGNORE"},
    {kPlaybackOption, u"PLAYBACK-OPTION"},
    {kInsert, u"INSERT"},
    {kSave, u"SAVE"},
    {kInsertDelayBefore, u"INSERT DELAY BEFORE"},
    {kInsertDelayAfter, u"INSERT DELAY AFTER"},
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
