#pragma once
// The engine behind the macro window: records key presses and mouse clicks into event lines
// while a recording runs, keeps the editable event list of the selected library entry, offers
// the list edits and the insert pop-up's runs, and writes the list back into the working record
// and its library slot after every change.
//
// The window feeds it input (through the input hooks) and clicks, and shows what it reports
// through MacroEditorView. Everything runs on the UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "macro/evdev_scan_codes.h"
#include "macro/event_list.h"
#include "macro/function_record.h"
#include "macro/key_identity.h"
#include "macro/macro_library.h"

namespace macro {

// What the engine tells the window. Every call has a do-nothing default.
class MacroEditorView {
 public:
  virtual ~MacroEditorView() = default;
  virtual void ListChanged() {}  // lines, selection, caret or top line
  // Scroll so that `line` is in view: at the end, or in the middle of the view with `centre`.
  virtual void ScrollToLine(int line, bool centre) {}
  virtual void RecordingChanged() {}  // START/STOP captions and the controls a recording locks
  virtual void RefreshButtons() {}    // enabled states of the edit buttons
  virtual void OpenDelayEditor(int line) {}
  // The working record was reloaded from the library: name, options and repeat edits.
  virtual void PageReloaded() {}
  // "Before you start recording, please select the macro!"
  virtual void ShowSelectMacroFirst() {}
  // "DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?": true for OK.
  virtual bool ConfirmDeleteAll() { return false; }
  // The key-capture field took a key.
  virtual void KeyCaptured(std::uint16_t pressWord, const std::u16string& name) {}
  // Text of a mouse line: the English names unless the window has its language's.
  virtual std::u16string MouseButtonName(std::uint16_t buttonBit) const;
};

// The application-wide input hooks: installed only while the engine wishes them and the
// application is active.
class InputHooks {
 public:
  virtual ~InputHooks() = default;
  virtual void SetInstalled(bool keyboard, bool mouse) = 0;
};

struct KeyContext {
  bool windowActive = false;    // the macro window is the active window
  bool captureFocused = false;  // the key-capture field is visible and has the focus
};

struct MouseContext {
  bool windowActive = false;
  bool onOwnSurface = false;       // over the window's skin, not over one of its child controls
  bool skinControlActive = false;  // a skin control of the main or insert skin hovered or pressed
};

enum class InsertMode : int {
  kRecordBefore = 0,
  kRecordAfter = 1,
  kDelayBefore = 2,
  kDelayAfter = 3,
};

enum class MouseInsert { kDown, kUp, kClick };

class MacroEditor {
 public:
  static constexpr std::uint32_t kMaxRecordedDelayMs = 5000;
  static constexpr int kInsertedDelayMs = 20;
  static constexpr int kUnreadableDelayMs = 10;
  static constexpr int kKoreanKeyReleaseDelayMs = 10;

  MacroEditor(MacroLibrary& library, const KeyNamer& namer);

  void SetView(MacroEditorView* view);
  void SetHooks(InputHooks* hooks);

  MacroLibrary& Library() { return library_; }
  const EventList& List() const { return list_; }
  // For the window's own selection and scrolling; the lines change only through the engine.
  EventList& List() { return list_; }

  // Library selection: the entry's name and block become the working record's (its editor
  // options stay); -1 resets the working record to the default macro record. Reloads the list.
  void SelectEntry(int index);
  // Fills the list from the working record's block, leaving out words it cannot show.
  void LoadList();
  // Writes the list into the working record's block and the selected library slot. False with
  // more than 125 lines or no selected entry.
  bool RebuildBlock();

  // Recording.
  bool Recording() const { return recording_; }
  // The START/STOP button: starts at the end (a fresh recording) or stops. Without a selected
  // entry it shows the message and stays stopped.
  void StartStopFromButton();
  // The event list's "Start Record before/after": at the caret line or the line after it.
  void StartStopAtCaret(bool after);
  // Starts recording into position `insertionIndex` (-1: a fresh recording), or stops.
  void ToggleRecording(int insertionIndex);
  void StopRecording();
  // Whether a key reaching the hooks now is swallowed: in the active macro window while the
  // key-capture field has the focus or a recording runs.
  bool Swallows(const KeyContext& context) const {
    return context.windowActive && (context.captureFocused || recording_);
  }
  // A key press or release (key_flags::kRelease) at `timeMs`; true when the key is swallowed.
  bool KeyboardEvent(ScanInput key, std::uint32_t timeMs, const KeyContext& context);
  // A mouse button went down or up at `timeMs`; mouse input is never swallowed.
  void MouseEvent(std::uint16_t buttonBit, bool down, std::uint32_t timeMs,
                  const MouseContext& context);

  // Hooks: the wishes survive deactivation so that activation can restore them.
  void SetHookWishes(bool keyboard, bool mouse);
  void ApplicationActive(bool active);
  bool KeyboardHookWished() const { return keyboardWish_; }

  // List edits, offered while no recording runs and an entry is selected.
  bool EditsAllowed() const;
  bool CanInsert() const { return EditsAllowed() && !list_.Full(); }
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  void InsertDelay();
  std::u16string DelayEditText(int line) const;
  // Commits the delay editor's text: the number before "ms", 10 when unreadable, clamped to
  // 1..16383.
  void CommitDelay(int line, std::u16string_view text);
  void InsertMouseEvent(std::uint16_t buttonBit, MouseInsert what);
  void DeleteSelected();
  void DeleteAll();  // asks first
  void MoveUp();
  void MoveDown();

  // The insert pop-up.
  InsertMode GetInsertMode() const { return insertMode_; }
  void SetInsertMode(InsertMode mode) { insertMode_ = mode; }
  FunctionRecord& InsertOptions() { return insertOptions_; }
  bool InsertRunOpen() const { return insertRunOpen_; }
  int InsertRunStartCount() const { return insertStartCount_; }
  // START/STOP of the insert skin: opens an insert run when none is open and records at the
  // caret line (or after it), or stops.
  void InsertStartStop();
  bool InsertOkEnabled() const;
  // OK of the pop-up; `delayMs` is the delay to insert in the delay modes.
  void InsertOk(int delayMs);
  // Cancel: an open insert run is undone.
  void InsertCancel();

  // Options in force for recording: the insert options during an insert run.
  const FunctionRecord& RecordingOptions() const;

 private:
  bool AddLine(EventLine line);
  bool AddDelayLine(std::uint32_t ms);
  void AddRecordedDelay(std::uint32_t measuredMs);
  void AfterEdit();
  void ReloadSelected();
  MacroEditorView& View() { return *view_; }
  std::optional<std::uint32_t> MeasureDelay(std::optional<std::uint32_t>& base, std::uint32_t now);

  MacroLibrary& library_;
  const KeyNamer& namer_;
  MacroEditorView noView_;
  MacroEditorView* view_ = &noView_;
  InputHooks* hooks_ = nullptr;
  EventList list_;

  bool recording_ = false;
  int insertionIndex_ = -1;
  std::uint16_t lastKeyCode_ = 0;
  std::uint8_t lastKeyFlags_ = 0;
  std::optional<std::uint32_t> keyboardBase_;
  std::uint16_t mouseMask_ = 0;
  std::optional<std::uint32_t> mouseBase_;
  bool keyboardWish_ = false;
  bool mouseWish_ = false;
  bool applicationActive_ = true;

  InsertMode insertMode_ = InsertMode::kRecordAfter;
  FunctionRecord insertOptions_;
  bool insertRunOpen_ = false;
  FunctionRecord insertBackup_;
  int insertStartCount_ = 0;
  int insertBackupTop_ = 0;
  int insertBackupCaret_ = -1;
};

}  // namespace macro
