/*
 * Drives the macro window. While a recording runs, hook input reaches KeyboardEvent and
 * MouseEvent. These drop repeats and unchanged buttons, time each event against the previous one
 * of its kind, and add delay and event lines through AddLine at insertionIndex_. The event list is
 * the editable copy of the working record's block: LoadList fills it from the block, and
 * RebuildBlock writes it back to the block and the selected library slot after every edit and when
 * a recording stops. The insert pop-up opens a run that backs up the working record, records with
 * its own options, and keeps the result on OK or restores the backup on Cancel.
 */
#include "macro/macro_editor.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/utf16.h"

namespace macro {
namespace {

// Keyboard usages that IdentifyKey gives the two input-method keys; KeyboardEvent gives them a
// synthesized release.
constexpr std::uint16_t kHangulUsage = 0x90;
constexpr std::uint16_t kHanjaUsage = 0x91;
// Flags that must match for a key to count as auto-repeat. Holding a key repeats presses with the
// same code and bits, which are dropped. Its release differs in kRelease and is recorded.
constexpr std::uint8_t kComparedKeyFlags =
    key_flags::kExtended | key_flags::kInjected | key_flags::kRelease;

// True only for exactly one of the five button bits; a combined mask such as 0x03 is rejected.
bool IsButtonBit(std::uint16_t bits) {
  return bits == MacroEvent::kLeft || bits == MacroEvent::kRight || bits == MacroEvent::kMiddle ||
         bits == MacroEvent::kBackward || bits == MacroEvent::kForward;
}

// The stored code of a key word: consumer-range words carry bit 15.
std::uint16_t StoredCode(MacroEvent event) {
  // Code() keeps only 12 bits, so consumer words get bit 15 back to match the table's form. For
  // example, a consumer word with code 0x0E9 becomes 0x80E9 for NameKeyCode.
  return event.GetSource() == MacroEvent::Source::kConsumer
             ? std::uint16_t(kConsumerCodeBit | event.Code())
             : event.Code();
}

// The integer a delay editor's text holds before "ms"; nothing when it is not a number.
std::optional<long long> ParseDelayText(std::u16string_view text) {
  // The text is cut at the first "ms" and trimmed of spaces and tabs. For example, "  +250 ms"
  // becomes "+250", which parses to 250.
  std::size_t ms = text.find(u"ms");
  if (ms != std::u16string_view::npos) text = text.substr(0, ms);
  std::string narrow = utf16::ToUtf8(text);
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!narrow.empty() && blank(narrow.back())) narrow.pop_back();
  std::size_t start = 0;
  while (start < narrow.size() && blank(narrow[start])) ++start;
  const char* first = narrow.data() + start;
  const char* last = narrow.data() + narrow.size();
  // std::from_chars rejects a leading '+', so it is skipped here.
  if (first != last && *first == '+') ++first;
  long long value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // Empty text, trailing characters ("12abc") and a long long overflow all yield nothing.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  // The number must fit a 32-bit integer, as the edit's value does.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

}  // namespace

std::u16string MacroEditorView::MouseButtonName(std::uint16_t buttonBit) const {
  switch (buttonBit) {
    case MacroEvent::kLeft:
      return u"Left";
    case MacroEvent::kRight:
      return u"Right";
    case MacroEvent::kMiddle:
      return u"Middle";
    case MacroEvent::kBackward:
      return u"Backward";
    case MacroEvent::kForward:
      return u"Forward";
  }
  // A value that is not one of the five single bits gets empty text.
  return {};
}

// Insert runs start from the default macro record's options.
MacroEditor::MacroEditor(MacroLibrary& library, const KeyNamer& namer)
    : library_(library), namer_(namer), insertOptions_(DefaultMacroRecord()) {}

// A null view falls back to the do-nothing view, so View() never dereferences null.
void MacroEditor::SetView(MacroEditorView* view) { view_ = view ? view : &noView_; }

void MacroEditor::SetHooks(InputHooks* hooks) { hooks_ = hooks; }

const FunctionRecord& MacroEditor::RecordingOptions() const {
  // During an insert run the pop-up's options decide delays; otherwise the working record's do.
  return insertRunOpen_ ? insertOptions_ : library_.Working();
}

// --- library selection, list and block -------------------------------------------------------

void MacroEditor::SelectEntry(int index) {
  library_.Select(index);
  FunctionRecord& working = library_.Working();
  if (library_.Selected() >= 0) {
    const FunctionRecord& entry = library_.Entry(library_.Selected());
    // Only the name and the block are copied, so the working record's other fields (options,
    // repeat settings) carry over between entries.
    std::memcpy(working.nameBytes, entry.nameBytes, sizeof working.nameBytes);
    working.block = entry.block;
  } else {
    working = DefaultMacroRecord();
  }
  LoadList();
  View().PageReloaded();
}

void MacroEditor::LoadList() {
  list_.Clear();
  FunctionRecord& working = library_.Working();
  // The count is capped so that a corrupt eventCount never reads past the block.
  int count = std::min<int>(working.block.eventCount, FunctionBlock::kMaxEvents);
  for (int i = 0; i < count; ++i) {
    MacroEvent event = working.block.Event(std::size_t(i));
    bool press = event.IsPress();
    switch (event.GetAction()) {
      case MacroEvent::Action::kPress:
      case MacroEvent::Action::kRelease:
        if (event.GetSource() == MacroEvent::Source::kMouse) {
          // Unshowable words get no line, and the next RebuildBlock drops them from the block.
          if (!IsButtonBit(event.MouseButton())) break;
          list_.Insert(
              list_.Count(),
              EventLine::Make(event, press ? LineKind::kMousePress : LineKind::kMouseRelease,
                              View().MouseButtonName(event.MouseButton())));
        } else if (event.GetSource() != MacroEvent::Source::kInvalid) {
          std::u16string name = NameKeyCode(StoredCode(event), namer_);
          if (name.empty()) break;
          list_.Insert(list_.Count(),
                       EventLine::Make(event, press ? LineKind::kKeyPress : LineKind::kKeyRelease,
                                       std::move(name)));
        }
        break;
      case MacroEvent::Action::kDelay:
        list_.Insert(list_.Count(),
                     EventLine::Make(event, LineKind::kDelay, DelayText(event.DelayMs())));
        // A block that holds delays switches delay recording on in the working record.
        working.recordingOptions |= FunctionRecord::kRecordDelays;
        break;
      case MacroEvent::Action::kInvalid:
        break;
    }
  }
  View().ListChanged();
  if (!list_.Empty()) View().ScrollToLine(list_.Count() - 1, false);
}

bool MacroEditor::RebuildBlock() {
  // With no selection or too many lines nothing is written, neither the block nor the slot.
  if (list_.Count() > EventList::kMaxLines || library_.Selected() < 0) return false;
  FunctionRecord& working = library_.Working();
  for (int i = 0; i < list_.Count(); ++i)
    working.block.SetEvent(std::size_t(i), list_.Line(i).Event());
  working.block.eventCount = std::uint8_t(list_.Count());
  // The until-press bit is cleared first, then set again from the repeat choice. The choices are
  // checked in order: repeatTimes sets the count, untilPress sets the bit, untilRelease zeroes the
  // count. With none set, the count is left as it was.
  working.block.kind &= std::uint8_t(~kUntilPressBit);
  if (working.repeatTimes) {
    working.block.repeatCount = working.repeatValue;
  } else if (working.untilPress) {
    working.block.kind |= kUntilPressBit;
  } else if (working.untilRelease) {
    working.block.repeatCount = 0;
  }
  return library_.StoreWorking(library_.Selected());
}

// --- recording --------------------------------------------------------------------------------

void MacroEditor::StartStopFromButton() {
  // While a recording runs, the button always stops it, even with nothing selected.
  if (!recording_ && library_.Selected() < 0) {
    View().ShowSelectMacroFirst();
    return;
  }
  ToggleRecording(-1);
}

void MacroEditor::StartStopAtCaret(bool after) {
  // Without a caret, -1 starts a fresh recording that clears the list.
  int index = list_.HasCaret() ? list_.Caret() + (after ? 1 : 0) : -1;
  ToggleRecording(index);
}

void MacroEditor::ToggleRecording(int insertionIndex) {
  if (recording_) {
    StopRecording();
    return;
  }
  if (library_.Selected() < 0) return;
  recording_ = true;
  insertionIndex_ = insertionIndex;
  // A fresh recording empties both the block and the list. Any other index keeps the lines and
  // inserts new ones at insertionIndex_.
  if (insertionIndex_ == -1) {
    library_.Working().block = DefaultMacroRecord().block;
    list_.Clear();
    View().ListChanged();
  }
  library_.NameUnnamed(true);
  // The repeat memory and time bases reset, so the first event of a recording gets no delay line.
  lastKeyCode_ = 0;
  lastKeyFlags_ = 0;
  keyboardBase_.reset();
  mouseMask_ = 0;
  mouseBase_.reset();
  SetHookWishes(true, true);
  View().RecordingChanged();
}

void MacroEditor::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  SetHookWishes(false, false);
  // Top and caret are saved because the reload refills the list from the stored block.
  int top = list_.Top();
  int caret = list_.Caret();
  // An empty list is not written. The reload then brings back the entry's stored block, so a fresh
  // recording with no events leaves the macro unchanged.
  if (!list_.Empty()) RebuildBlock();
  ReloadSelected();
  list_.SetTop(top);
  list_.SetCaret(caret);
  list_.SelectOnly(list_.Caret());
  View().ListChanged();
  View().RecordingChanged();
  View().RefreshButtons();
}

void MacroEditor::ReloadSelected() { SelectEntry(library_.Selected()); }

std::optional<std::uint32_t> MacroEditor::MeasureDelay(std::optional<std::uint32_t>& base,
                                                       std::uint32_t now) {
  std::uint32_t delay = 0;
  // Unsigned subtraction survives a clock wrap: with base 4294967290 and now 10 the delay is 16.
  // The result is capped at 5000 ms, and there is no delay when no base exists yet.
  if (base) delay = std::min(now - *base, kMaxRecordedDelayMs);  // modulo 2^32
  base = now;
  return delay;
}

bool MacroEditor::KeyboardEvent(ScanInput input, std::uint32_t timeMs, const KeyContext& context) {
  // Only keys typed into the macro window count: nothing typed elsewhere ends up in a macro or
  // disturbs the timing of one.
  if (!context.windowActive) return false;
  // Computed once; every later path returns it, whether or not anything is recorded.
  bool swallow = Swallows(context);
  IdentifiedKey key = IdentifyKey(input.scanCode, input.flags, namer_);
  bool release = input.flags & key_flags::kRelease;
  std::uint8_t bits = input.flags & kComparedKeyFlags;
  bool korean = key.code == kHangulUsage || key.code == kHanjaUsage;
  if (korean) {
    // These keys toggle an input method: a tap is one press, recorded with its own release. Their
    // release from the keyboard would record the tap twice.
    if (release) return swallow;
    // The dropped release would leave the press as the last key, and a second tap would then be
    // taken for auto-repeat.
    lastKeyCode_ = 0;
  }
  // A key with no usage is not recorded, but it is still swallowed as the context decides.
  if (key.code == 0) return swallow;
  if (key.code == lastKeyCode_ && bits == lastKeyFlags_) return swallow;  // auto-repeat
  lastKeyCode_ = key.code;
  lastKeyFlags_ = bits;
  // The time base moves for every distinct key in the active window, even in the capture field or
  // with no recording.
  std::uint32_t delay = *MeasureDelay(keyboardBase_, timeMs);

  // Bit 15 of the identified code selects the consumer source; Key keeps the low 12 bits.
  MacroEvent::Source source =
      (key.code & kConsumerCodeBit) ? MacroEvent::Source::kConsumer : MacroEvent::Source::kKey;
  MacroEvent press = MacroEvent::Key(MacroEvent::Action::kPress, source, key.code);
  MacroEvent word =
      release ? MacroEvent::Key(MacroEvent::Action::kRelease, source, key.code) : press;

  if (context.captureFocused) {
    // The capture field gets only presses, always as the press word, and these keys never reach a
    // recording.
    if (!release) View().KeyCaptured(press.Word(), key.name);
    return swallow;
  }
  if (!recording_) return swallow;
  // Any delay line goes before the key line it precedes in time.
  AddRecordedDelay(delay);
  AddLine(EventLine::Make(word, release ? LineKind::kKeyRelease : LineKind::kKeyPress, key.name));
  // A tap becomes a press, an optional 10 ms delay, then the synthesized release.
  if (korean) {
    if (RecordingOptions().recordingOptions & FunctionRecord::kRecordDelays)
      AddDelayLine(kKoreanKeyReleaseDelayMs);
    AddLine(EventLine::Make(MacroEvent::Key(MacroEvent::Action::kRelease, source, key.code),
                            LineKind::kKeyRelease, key.name));
  }
  // Stopping at a full list also writes the block.
  if (list_.Full()) StopRecording();
  return swallow;
}

void MacroEditor::MouseEvent(std::uint16_t buttonBit, bool down, std::uint32_t timeMs,
                             const MouseContext& context) {
  if (!IsButtonBit(buttonBit)) return;
  std::uint16_t mask =
      down ? std::uint16_t(mouseMask_ | buttonBit) : std::uint16_t(mouseMask_ & ~buttonBit);
  // A press of a held button, or a release of a button not held, leaves the mask unchanged and is
  // ignored. For example, with mask 0x01 a second left press changes nothing.
  if (mask == mouseMask_) return;
  mouseMask_ = mask;
  // The mask and time base follow every real button change, even outside the window or when not
  // recording.
  std::uint32_t delay = *MeasureDelay(mouseBase_, timeMs);
  if (!context.windowActive || !context.onOwnSurface || !recording_ || context.skinControlActive)
    return;
  AddRecordedDelay(delay);
  MacroEvent event = MacroEvent::Mouse(
      down ? MacroEvent::Action::kPress : MacroEvent::Action::kRelease, buttonBit);
  AddLine(EventLine::Make(event, down ? LineKind::kMousePress : LineKind::kMouseRelease,
                          View().MouseButtonName(buttonBit)));
  if (list_.Full()) StopRecording();
}

void MacroEditor::AddRecordedDelay(std::uint32_t measuredMs) {
  const FunctionRecord& options = RecordingOptions();
  // A zero delay (the first event, or two events in the same millisecond) adds no line.
  if (!(options.recordingOptions & FunctionRecord::kRecordDelays) || measuredMs == 0) return;
  if (options.recordingOptions & FunctionRecord::kUseFixedDelay)
    measuredMs = std::uint32_t(std::max(1, options.FixedDelay()));
  AddDelayLine(measuredMs);
}

bool MacroEditor::AddDelayLine(std::uint32_t ms) {
  MacroEvent event = MacroEvent::Delay(ms);
  // Delay() clamps to 1..16383, and the text is taken from the clamped value.
  return AddLine(EventLine::Make(event, LineKind::kDelay, DelayText(event.DelayMs())));
}

bool MacroEditor::AddLine(EventLine line) {
  if (list_.Full()) return false;
  int position = insertionIndex_;
  // A negative or out-of-range insertion index appends at the end.
  bool append = position < 0 || position > list_.Count();
  if (append) position = list_.Count();
  list_.Insert(position, std::move(line));
  list_.SetCaret(position);
  list_.SelectOnly(position);
  // Moving the index on makes the next recorded line follow this one. For example, inserting at 3
  // leaves the index at 4.
  if (!append) ++insertionIndex_;
  View().ListChanged();
  // Inserted lines are centred in the view; appended lines scroll to the end.
  View().ScrollToLine(position, !append);
  return true;
}

// --- hooks ------------------------------------------------------------------------------------

void MacroEditor::SetHookWishes(bool keyboard, bool mouse) {
  keyboardWish_ = keyboard;
  mouseWish_ = mouse;
  // The wishes are applied at once for the current activity.
  ApplicationActive(applicationActive_);
}

void MacroEditor::ApplicationActive(bool active) {
  applicationActive_ = active;
  // Without hooks the wishes are only stored.
  if (hooks_) hooks_->SetInstalled(active && keyboardWish_, active && mouseWish_);
}

// --- list edits -------------------------------------------------------------------------------

bool MacroEditor::EditsAllowed() const { return !recording_ && library_.Selected() >= 0; }

bool MacroEditor::CanMoveUp() const {
  return EditsAllowed() && list_.Count() >= 2 && list_.HasCaret() && list_.FirstSelected() > 0;
}

bool MacroEditor::CanMoveDown() const {
  // Needs a selected line above the last one.
  int last = list_.LastSelected();
  return EditsAllowed() && list_.Count() >= 2 && list_.HasCaret() && last >= 0 &&
         last < list_.Count() - 1;
}

void MacroEditor::AfterEdit() {
  // Writes the edited list into the block and the library slot.
  RebuildBlock();
  View().ListChanged();
  View().RefreshButtons();
}

void MacroEditor::InsertDelay() {
  if (!CanInsert()) return;
  // The new delay goes in at the caret line, pushing that line down; without a caret it goes at
  // the end.
  int position = list_.HasCaret() ? list_.Caret() : list_.Count();
  list_.Insert(position, EventLine::Make(MacroEvent::Delay(kInsertedDelayMs), LineKind::kDelay,
                                         DelayText(kInsertedDelayMs)));
  list_.SetCaret(position);
  list_.SelectOnly(position);
  AfterEdit();
  View().OpenDelayEditor(position);
}

std::u16string MacroEditor::DelayEditText(int line) const {
  // Out-of-range lines give empty text.
  if (line < 0 || line >= list_.Count()) return {};
  return list_.Line(line).text;
}

void MacroEditor::CommitDelay(int line, std::u16string_view text) {
  if (line < 0 || line >= list_.Count() || list_.Line(line).Kind() != LineKind::kDelay) return;
  // For example, "abc" becomes 10, "0" becomes 1, "-5" becomes 1 and "20000" becomes 16383.
  long long ms = ParseDelayText(text).value_or(kUnreadableDelayMs);
  ms = std::clamp<long long>(ms, 1, MacroEvent::kMaxDelayMs);
  list_.SetLine(line, EventLine::Make(MacroEvent::Delay(std::uint32_t(ms)), LineKind::kDelay,
                                      DelayText(int(ms))));
  AfterEdit();
}

void MacroEditor::InsertMouseEvent(std::uint16_t buttonBit, MouseInsert what) {
  if (!CanInsert() || !IsButtonBit(buttonBit)) return;
  // A click needs room for both lines, so that no button is left held down.
  if (what == MouseInsert::kClick && list_.Count() + 2 > EventList::kMaxLines) return;
  std::u16string name = View().MouseButtonName(buttonBit);
  bool hadCaret = list_.HasCaret();
  int position = hadCaret ? list_.Caret() : list_.Count();
  int added = 0;
  // kDown adds only the press, kUp only the release, kClick both in that order.
  if (what != MouseInsert::kUp) {
    list_.Insert(position + added++,
                 EventLine::Make(MacroEvent::Mouse(MacroEvent::Action::kPress, buttonBit),
                                 LineKind::kMousePress, name));
  }
  if (what != MouseInsert::kDown) {
    list_.Insert(position + added++,
                 EventLine::Make(MacroEvent::Mouse(MacroEvent::Action::kRelease, buttonBit),
                                 LineKind::kMouseRelease, name));
  }
  // Further inserts land after these, before the same line.
  int caret = hadCaret ? position + added : position + added - 1;
  list_.SetCaret(caret);
  list_.SelectOnly(caret);
  AfterEdit();
}

void MacroEditor::DeleteSelected() {
  if (!EditsAllowed()) return;
  int first = list_.FirstSelected();
  if (first < 0) return;
  // Walking from the end keeps the indices still to visit valid as lines are removed.
  for (int i = list_.Count() - 1; i >= first; --i)
    if (list_.Selected(i)) list_.Remove(i);
  // The caret goes to the first removed position, or to the last line when that is past the end.
  // It becomes -1 when the list is empty.
  int caret = std::min(first, list_.Count() - 1);
  list_.SetCaret(caret);
  list_.SelectOnly(caret);
  AfterEdit();
}

void MacroEditor::DeleteAll() {
  if (!EditsAllowed() || list_.Empty()) return;
  // The default view answers false, so without a window nothing is deleted.
  if (!View().ConfirmDeleteAll()) return;
  // The dialog ran a nested loop; the world may have changed under it.
  if (!EditsAllowed()) return;
  list_.Clear();
  AfterEdit();
}

void MacroEditor::MoveUp() {
  if (!CanMoveUp()) return;
  for (int i = 1; i < list_.Count(); ++i)
    if (list_.Selected(i)) list_.SwapWithNext(i - 1);
  View().ScrollToLine(list_.FirstSelected(), false);
  AfterEdit();
}

void MacroEditor::MoveDown() {
  if (!CanMoveDown()) return;
  // Each selected line swaps with the one below it, bottom to top. CanMoveDown has made sure the
  // last selected line is not the bottom one.
  for (int i = list_.Count() - 2; i >= 0; --i)
    if (list_.Selected(i)) list_.SwapWithNext(i);
  View().ScrollToLine(list_.LastSelected(), false);
  AfterEdit();
}

// --- insert pop-up ----------------------------------------------------------------------------

void MacroEditor::InsertStartStop() {
  if (recording_) {
    StopRecording();
    return;
  }
  if (library_.Selected() < 0) return;
  // Only the first start of a run takes the backup, count, top and caret. Later starts in the same
  // run keep them, so Cancel undoes the whole run.
  if (!insertRunOpen_) {
    insertRunOpen_ = true;
    insertBackup_ = library_.Working();
    insertStartCount_ = list_.Count();
    insertBackupTop_ = list_.Top();
    insertBackupCaret_ = list_.Caret();
  }
  bool after = insertMode_ == InsertMode::kRecordAfter;
  int index;
  // An empty list starts a fresh recording. Without a caret, "after" records at the end and
  // "before" records at the top.
  if (list_.HasCaret())
    index = list_.Caret() + (after ? 1 : 0);
  else if (list_.Empty())
    index = -1;
  else
    index = after ? list_.Count() : 0;
  ToggleRecording(index);
}

bool MacroEditor::InsertOkEnabled() const {
  if (insertMode_ == InsertMode::kDelayBefore || insertMode_ == InsertMode::kDelayAfter)
    return true;
  // Recording modes need a running recording or a changed line count.
  return recording_ || (insertRunOpen_ && list_.Count() != insertStartCount_);
}

void MacroEditor::InsertOk(int delayMs) {
  // Stops any recording first, which writes its lines to the block.
  StopRecording();
  bool delayMode =
      insertMode_ == InsertMode::kDelayBefore || insertMode_ == InsertMode::kDelayAfter;
  if (delayMode && CanInsert()) {
    bool after = insertMode_ == InsertMode::kDelayAfter;
    int position = list_.HasCaret() ? list_.Caret() + (after ? 1 : 0) : list_.Count();
    // After the last line, the "after" position is clamped to the end of the list.
    position = std::min(position, list_.Count());
    MacroEvent delay = MacroEvent::Delay(std::uint32_t(std::max(1, delayMs)));
    list_.Insert(position, EventLine::Make(delay, LineKind::kDelay, DelayText(delay.DelayMs())));
    list_.SetCaret(position);
    list_.SelectOnly(position);
  }
  // Writes the list even when nothing was inserted, then closes the run.
  RebuildBlock();
  insertRunOpen_ = false;
  View().ListChanged();
  View().RefreshButtons();
}

void MacroEditor::InsertCancel() {
  StopRecording();
  if (!insertRunOpen_) return;
  insertRunOpen_ = false;
  FunctionRecord& working = library_.Working();
  // The current name survives the restore; every other field returns to the backup taken when the
  // run opened.
  std::uint8_t name[sizeof working.nameBytes];
  std::memcpy(name, working.nameBytes, sizeof name);
  working = insertBackup_;
  std::memcpy(working.nameBytes, name, sizeof name);
  // The recording already stored its events in the library slot; put the old ones back there too.
  library_.StoreWorking(library_.Selected());
  // The list is refilled from the restored block, and the saved top and caret are put back.
  LoadList();
  list_.SetTop(insertBackupTop_);
  list_.SetCaret(insertBackupCaret_);
  list_.SelectOnly(list_.Caret());
  View().PageReloaded();
  View().ListChanged();
  View().RefreshButtons();
}

}  // namespace macro
