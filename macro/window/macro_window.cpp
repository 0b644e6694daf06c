/*
 * Drives the dialog that edits a caller's FunctionRecord in one of six modes: key shortcut,
 * mouse-click repeat, key repeat, macro manager, macro select and smart-key delay. Run calls Open,
 * which copies the record into the library's working record, loads the skin, embeds the mode's
 * edits and fills them; the modal loop follows, and Finish copies the working record back only on
 * OK. Edits write into the working record through their ValueChanged handlers, which the
 * loadingPage_ flag silences while the code itself fills them. The editor and library call back
 * into the window (ListChanged, ScrollToLine, KeyCaptured, Resynchronise) to keep the event list,
 * name list and captions current.
 */
#include "macro/window/macro_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "common/paths.h"
#include "device/main_window_port.h"
#include "macro/window/assignment_text.h"
#include "macro/window/event_list_view.h"
#include "macro/window/window_texts.h"
#include "skin/control_names.h"
#include "skin/qt/center_edit.h"
#include "skin/qt/embed_control.h"
#include "skin/qt/skin_view.h"

namespace macro {

namespace names = skin_names::macro;
namespace popup = skin_names::popup;

namespace {

// Speed bounds the pause read from the low byte of block word 1; repeat 0 is allowed, while speed
// and fixed delay start at 2 and 1.
constexpr int kSpeedMinimum = 2, kSpeedMaximum = 255;
constexpr int kRepeatMaximum = 255;
constexpr int kFixedDelayMinimum = 1, kFixedDelayMaximum = 1000;
constexpr int kSmartKeyMinimum = 1, kSmartKeyMaximum = 255;
// Given to the insert-delay edit once at creation, so later runs keep whatever value it last held.
constexpr int kInitialInsertDelay = 20;

// Modifier words of a key combination: Ctrl, Shift, Alt, Win.
constexpr std::uint16_t kClickBits[3] = {MacroEvent::kLeft, MacroEvent::kRight,
                                         MacroEvent::kMiddle};

// Maps each mode to its title text; the trailing return covers a mode value outside the listed
// cases.
int TitleText(ButtonFunctionMode mode) {
  switch (mode) {
    case ButtonFunctionMode::kShortcut: return language_entry::kAssignShortcut;
    case ButtonFunctionMode::kMouseRepeat: return language_entry::kMouseClick;
    case ButtonFunctionMode::kKeyRepeat: return language_entry::kKeyboardKeys;
    case ButtonFunctionMode::kMacroManager: return language_entry::kMacro;
    case ButtonFunctionMode::kMacroSelect: return language_entry::kSelectAMacro;
    case ButtonFunctionMode::kSmartKeyDelay: return language_entry::kSmartKey;
  }
  return language_entry::kMacro;
}

}  // namespace

// Doubles every '&' so the menu shows it literally instead of as a mnemonic, e.g. "A&B" becomes
// "A&&B"; a name that is exactly "-" gets a trailing '&' so it is no longer a bare dash.
QString LibraryMenuCaption(const std::u16string& name) {
  QString caption = QString::fromStdU16String(name);
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  if (caption == QStringLiteral("-")) caption += QLatin1Char('&');
  return caption;
}

MacroWindow::MacroWindow(device::MainWindowPort& port, platform::Pump* pump, QWidget* parent)
    : SkinnedDialog(parent, *pump),
      port_(port),
      skinFolder_(paths::SkinsDir()),
      editor_(library_, namer_),
      hooks_(editor_, *this) {
  // The library and editor report back to this window, and the editor reaches the system hooks
  // through hooks_.
  library_.SetView(this);
  editor_.SetView(this);
  editor_.SetHooks(&hooks_);
  CreateControls();
}

// Hooks are turned off and both views detached before the skins go, so no callback reaches a
// window being destroyed.
MacroWindow::~MacroWindow() {
  editor_.SetHookWishes(false, false);
  editor_.SetView(nullptr);
  library_.SetView(nullptr);
  ReleaseSkins();
}

// Creates every child widget hidden; a widget is shown only when Embed finds its control in the
// current skin.
void MacroWindow::CreateControls() {
  mainView_ = new skin::SkinView(this);
  insertView_ = new skin::SkinView(this);
  insertDelayView_ = new skin::SkinView(this);
  for (skin::SkinView* view : {mainView_, insertView_, insertDelayView_}) {
    view->hide();
    // The window filters the events of all three skin surfaces.
    view->installEventFilter(this);
  }

  nameEdit_ = new QLineEdit(this);
  nameEdit_->setMaxLength(int(FunctionRecord::kNameChars));
  nameEdit_->setFrame(false);
  nameEdit_->installEventFilter(this);
  connect(nameEdit_, &QLineEdit::textEdited, this, [this] { NameEdited(); });
  connect(nameEdit_, &QLineEdit::returnPressed, this, [this] { CommitName(); });

  nameList_ = new QListWidget(this);
  nameList_->setFrameShape(QFrame::NoFrame);
  nameList_->setUniformItemSizes(true);
  connect(nameList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseLibraryEntry(nameList_->row(item)); });

  eventList_ = new EventListView(this);
  // The event list reads and writes the editor's own list directly.
  eventList_->Attach(&editor_.List());
  // A left click in the list first commits any open delay edit, then refreshes the buttons.
  connect(eventList_, &EventListView::LeftClicked, this, [this] {
    CommitDelayEditor();
    RefreshStates();
  });
  connect(eventList_, &EventListView::SelectionEdited, this, [this] { RefreshStates(); });
  connect(eventList_, &EventListView::ContextMenuAt, this, [this](int, QPoint at) {
    // The line under the cursor is ignored; the menu opens only when the editor allows edits.
    if (editor_.EditsAllowed()) ShowEventMenu(at);
  });
  connect(eventList_, &EventListView::DelayDoubleClicked, this,
          [this](int line) { OpenDelayEditor(line); });

  delayEditor_ = new QLineEdit(this);
  delayEditor_->hide();
  delayEditor_->installEventFilter(this);
  connect(delayEditor_, &QLineEdit::returnPressed, this, [this] { CommitDelayEditor(); });

  speedEdit_ = new skin::CenterEdit(this, kSpeedMinimum, kSpeedMaximum, 3);
  repeatEdit_ = new skin::CenterEdit(this, 0, kRepeatMaximum, 3);
  fixedDelayEdit_ = new skin::CenterEdit(this, kFixedDelayMinimum, kFixedDelayMaximum, 4);
  fixedDelay1Edit_ = new skin::CenterEdit(this, kFixedDelayMinimum, kFixedDelayMaximum, 4);
  insertDelayEdit_ = new skin::CenterEdit(this, kFixedDelayMinimum, kFixedDelayMaximum, 4);
  insertDelayEdit_->SetValue(kInitialInsertDelay);
  smartKeyEdit_ = new skin::CenterEdit(this, kSmartKeyMinimum, kSmartKeyMaximum, 3);
  keyEdit_ = new skin::CenterEdit(this);
  keyEdit_->setReadOnly(true);

  // Only the macro modes store this value; the block is rebuilt only with a library entry selected
  // and no recording running.
  connect(repeatEdit_, &skin::CenterEdit::ValueChanged, this, [this](int value) {
    if (loadingPage_ || !ChoosingMacro()) return;
    library_.Working().repeatValue = std::uint8_t(value);
    if (library_.Selected() >= 0 && !editor_.Recording()) editor_.RebuildBlock();
  });
  connect(fixedDelayEdit_, &skin::CenterEdit::ValueChanged, this, [this](int value) {
    if (loadingPage_) return;
    // The fixed delay belongs to the working record, so option changes follow.
    library_.Working().SetFixedDelay(value);
    OptionsChanged();
  });
  connect(fixedDelay1Edit_, &skin::CenterEdit::ValueChanged, this, [this](int value) {
    // This second fixed-delay edit sets the insert options, not the working record.
    if (!loadingPage_) editor_.InsertOptions().SetFixedDelay(value);
  });
  connect(smartKeyEdit_, &skin::CenterEdit::ValueChanged, this, [this](int value) {
    if (!loadingPage_) smartKey_ = std::uint8_t(value);
  });
  for (QWidget* w : std::initializer_list<QWidget*>{nameEdit_, nameList_, eventList_, speedEdit_,
                                                    repeatEdit_, fixedDelayEdit_, fixedDelay1Edit_,
                                                    insertDelayEdit_, smartKeyEdit_, keyEdit_})
    w->hide();
}

// --- running ---------------------------------------------------------------------------------

int MacroWindow::Run(const std::string& skinFile, ButtonFunctionMode mode, FunctionRecord& record,
                     std::uint8_t* smartKeyDelay) {
  // When Open fails the modal loop never runs and the caller gets cancel.
  if (!Open(skinFile, mode, record, smartKeyDelay)) return kWindowCancel;
  RunModal(parentWidget());
  return Finish();
}

bool MacroWindow::Open(const std::string& skinFile, ButtonFunctionMode mode, FunctionRecord& record,
                       std::uint8_t* smartKeyDelay) {
  open_ = true;
  mode_ = mode;
  callerRecord_ = &record;
  callerSmartKey_ = smartKeyDelay;
  // The caller's record is only copied here; it is written back in Finish, and only on OK.
  library_.Working() = record;
  smartKey_ = smartKeyDelay ? *smartKeyDelay : 0;
  capturedWord_ = 0;
  insertPopup_ = 0;
  // Any close other than an explicit OK therefore reports cancel.
  setResult(kWindowCancel);
  ReleaseSkins();

  main_ = LoadSkin(skinFile, mainView_, 0, 0);
  if (!main_) {
    open_ = false;
    return false;
  }
  // The window takes the exact size of the skin picture.
  resize(main_->SkinSize().width, main_->SkinSize().height);
  main_->SetCaption(popup::kOk, texts::Text(language_entry::kOk));
  main_->SetCaption(popup::kCancel, texts::Text(language_entry::kCancel));
  // Setting up the edits (their ranges clamp the text left from the last run) is no user input:
  // the caller's record stays as it came.
  loadingPage_ = true;
  BuildPage();
  loadingPage_ = false;
  main_->SetCaption(popup::kTitle, texts::Text(TitleText(mode)));

  // Hooks start off; only the shortcut and key-repeat pages want them, for key capture.
  editor_.SetHookWishes(false, false);
  if (ChoosingMacro()) {
    library_.Load(true);
    // Selecting a macro from an empty library is refused, and the skins just loaded are released
    // again.
    if (mode_ == ButtonFunctionMode::kMacroSelect && library_.Count() == 0) {
      ReleaseSkins();
      open_ = false;
      return false;
    }
    SelectByWorkingName();
  } else {
    // The other modes fill their edits from the working record; the macro modes fill them through
    // SelectByWorkingName.
    LoadPage(true);
  }
  if (mode_ == ButtonFunctionMode::kShortcut || mode_ == ButtonFunctionMode::kKeyRepeat)
    editor_.SetHookWishes(true, false);

  pendingResyncs_ = 0;
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width(), height());
  // QRect's right and bottom are inclusive, so one is added to get the exclusive edge, e.g. a
  // 1920-wide area at 0 has right 1919 and gives 1920.
  main_->ApplyWindowShape(skin::Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1},
                          true, skin::Rgb(255, 255, 255));
  show();
  raise();
  activateWindow();
  if (mode_ == ButtonFunctionMode::kShortcut || mode_ == ButtonFunctionMode::kKeyRepeat)
    keyEdit_->setFocus();
  keyEdit_->deselect();
  RefreshStates();
  return true;
}

int MacroWindow::Finish() {
  // Any result other than OK, including a plain close, counts as cancel.
  int outcome = result() == kWindowOk ? kWindowOk : kWindowCancel;
  if (outcome == kWindowOk && callerRecord_) {
    *callerRecord_ = library_.Working();
    // The smart-key delay is written only when the caller passed somewhere to put it.
    if (callerSmartKey_) *callerSmartKey_ = smartKey_;
  }
  hide();
  ReleaseSkins();
  // Clearing the caller pointers means a later Finish cannot write into a record from an earlier
  // run.
  callerRecord_ = nullptr;
  callerSmartKey_ = nullptr;
  open_ = false;
  return outcome;
}

// Every way of closing passes here: the insert popup, recording and delay edit are ended and the
// hooks removed before the base dialog closes.
void MacroWindow::done(int outcome) {
  // Closing ends what runs and removes the hooks.
  if (insertPopup_) CloseInsertPopup(false);
  editor_.StopRecording();
  CancelDelayEditor();
  editor_.SetHookWishes(false, false);
  SkinnedDialog::done(outcome);
}

std::u16string MacroWindow::Describe(ButtonFunctionMode mode, const FunctionRecord& record) {
  return DescribeAssignment(mode, record, namer_);
}

void MacroWindow::ReleaseSkins() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           nameEdit_, nameList_, eventList_, speedEdit_, repeatEdit_, fixedDelayEdit_,
           fixedDelay1Edit_, insertDelayEdit_, smartKeyEdit_, keyEdit_, delayEditor_})
    if (w) w->hide();
  // The event list keeps a raw pointer to a skin picture, so it is cleared before the skins that
  // could own that picture are destroyed.
  if (eventList_) eventList_->SetBackground(nullptr, {}, {});
  insertDelay_.reset();
  insert_.reset();
  main_.reset();
  for (skin::SkinView* view : {mainView_, insertView_, insertDelayView_})
    if (view) view->hide();
}

std::unique_ptr<skin::TSkin> MacroWindow::LoadSkin(const std::string& file, skin::SkinView* view,
                                                   int left, int top) {
  // Every button click of the new skin goes to OnClick together with the skin it came from; left
  // and top place the skin in its view.
  return skin::CreateSkin(
      skinFolder_, file, this, view,
      [this](skin::TSkin& skin, skin::TSkinButton& button) { OnClick(skin, button); }, left, top,
      &pump_);
}

void MacroWindow::Embed(skin::TSkin* skin, std::string_view control, QWidget* widget) {
  // Only a control that the skin actually has gets its widget shown and raised; otherwise the
  // widget stays hidden.
  if (skin::EmbedControl(this, skin, control, widget, false)) {
    if (widget == nameList_) {
      // Rows of 16 pixels need a style sheet, and a widget with one ignores its palette: the
      // sheet names the skin's colours that the embedding gave the palette.
      const QPalette palette = nameList_->palette();
      nameList_->setStyleSheet(
          QStringLiteral("QListWidget { background: %1; color: %2; } "
                         "QListWidget::item { height: 16px; }")
              .arg(palette.color(QPalette::Base).name(), palette.color(QPalette::Text).name()));
    }
    widget->show();
    widget->raise();
  }
}

// --- pages -------------------------------------------------------------------------------------

void MacroWindow::BuildPage() {
  // Each mode embeds and captions its own controls; mouse repeat and key repeat share one page.
  switch (mode_) {
    case ButtonFunctionMode::kShortcut:
      BuildShortcutPage();
      break;
    case ButtonFunctionMode::kMouseRepeat:
    case ButtonFunctionMode::kKeyRepeat:
      BuildRepeatPage();
      break;
    case ButtonFunctionMode::kMacroManager:
      BuildManagerPage();
      break;
    case ButtonFunctionMode::kMacroSelect:
      BuildSelectPage();
      break;
    case ButtonFunctionMode::kSmartKeyDelay:
      BuildSmartKeyPage();
      break;
  }
}

void MacroWindow::BuildShortcutPage() {
  main_->MakeToggle({names::kCtrl, names::kShift, names::kAlt, names::kWin, names::kNone}, -1);
  main_->SetCaption(names::kCaptionCtrl, texts::kCtrl);
  main_->SetCaption(names::kCaptionShift, texts::Text(language_entry::kShift));
  main_->SetCaption(names::kCaptionAlt, texts::kAlt);
  main_->SetCaption(names::kCaptionWin, texts::kWin);
  main_->SetCaption(names::kNone, texts::Text(language_entry::kNone));
  main_->SetCaption(names::kSingleKey, texts::Text(language_entry::kSingleKey));
  // The captured key's name shows in the read-only edit placed on the single-key control.
  Embed(main_.get(), names::kSingleKey, keyEdit_);
}

void MacroWindow::BuildRepeatPage() {
  repeatEdit_->SetRange(0, kRepeatMaximum);
  // Mouse repeat shows its button as the kBtn caption instead, so the key edit is embedded only
  // for key repeat.
  if (mode_ == ButtonFunctionMode::kKeyRepeat) Embed(main_.get(), names::kBtn, keyEdit_);
  Embed(main_.get(), names::kSpeed, speedEdit_);
  Embed(main_.get(), names::kTimes, repeatEdit_);
}

void MacroWindow::BuildSelectPage() {
  main_->MakeToggle({names::kRepeatTimes, names::kRepeatAlways, names::kRepeatBreak}, 1);
  main_->SetCaption(names::kCaptionMacroSelect, texts::Text(language_entry::kPleaseSelectMacro));
  main_->SetCaption(names::kCaptionRepeatTimes, texts::Text(language_entry::kRepeatNumberOrKey));
  main_->SetCaption(names::kCaptionRepeatAlways, texts::Text(language_entry::kRepeatUntilKeyPress));
  main_->SetCaption(names::kCaptionRepeatBreak, texts::Text(language_entry::kRepeatUntilRelease));
}

void MacroWindow::BuildSmartKeyPage() {
  Embed(main_.get(), names::kSmartKey, smartKeyEdit_);
  main_->SetCaption(names::kSmartKeyString1, u"");
  main_->SetCaption(names::kSmartKeyString2, texts::kSmartKeyRange);
}

// loadingPage_ keeps the ValueChanged handlers from writing these values back while the page
// fills; full is needed to reload the macro modes.
void MacroWindow::LoadPage(bool full) {
  loadingPage_ = true;
  FunctionRecord& working = library_.Working();
  switch (mode_) {
    case ButtonFunctionMode::kMouseRepeat: {
      mouseChoice_ = RepeatedClickButton(working);
      // The caption is the text entry mouseChoice_ places after kLeftClick.
      main_->SetCaption(names::kBtn, texts::Text(language_entry::kLeftClick + mouseChoice_));
      // The pause is the low byte of block word 1, e.g. a word of 0x1234 shows 52.
      speedEdit_->SetValue(std::min(working.block.Word(1) & 0xFF, kSpeedMaximum));
      repeatEdit_->SetValue(working.block.repeatCount);
      break;
    }
    case ButtonFunctionMode::kKeyRepeat:
    case ButtonFunctionMode::kShortcut: {
      bool shortcut = mode_ == ButtonFunctionMode::kShortcut;
      // A shortcut keeps its key in block word 4, a repeated key in word 0.
      std::uint16_t word = working.block.Word(shortcut ? 4 : 0);
      std::u16string name = KeyWordName(word, namer_);
      keyEdit_->setText(QString::fromStdU16String(name));
      // The top two bits are cleared, e.g. 0xC01E becomes 0x001E; a word without a name counts as
      // no key.
      capturedWord_ = name.empty() ? 0 : std::uint16_t(word & ~0xC000);
      if (shortcut) {
        const char* toggles[4] = {names::kCtrl, names::kShift, names::kAlt, names::kWin};
        // With "none" checked all four modifier toggles are unchecked and disabled.
        bool none = working.noModifier != 0;
        main_->SetChecked(names::kNone, none);
        for (int i = 0; i < 4; ++i) {
          main_->SetChecked(toggles[i], !none && working.modifiers[i]);
          main_->SetEnabled(toggles[i], !none);
        }
      } else {
        speedEdit_->SetValue(std::min(working.block.Word(1) & 0xFF, kSpeedMaximum));
        repeatEdit_->SetValue(working.block.repeatCount);
      }
      break;
    }
    case ButtonFunctionMode::kMacroManager:
    case ButtonFunctionMode::kMacroSelect:
      if (full) {
        repeatEdit_->SetValue(working.repeatValue);
        fixedDelayEdit_->SetValue(working.FixedDelay());
        ShowWorkingName();
        LoadOptionStates();
      }
      break;
    case ButtonFunctionMode::kSmartKeyDelay:
      smartKeyEdit_->SetValue(smartKey_);
      break;
  }
  loadingPage_ = false;
  RefreshStates();
}

// The three delay choices come from two flags: delays off, delays with fixed delay, or delays
// without it; each repeat flag sets both its loop toggle and its repeat toggle.
void MacroWindow::LoadOptionStates() {
  const FunctionRecord& w = library_.Working();
  bool delays = w.recordingOptions & FunctionRecord::kRecordDelays;
  bool fixed = w.recordingOptions & FunctionRecord::kUseFixedDelay;
  bool after = w.recordingOptions & FunctionRecord::kRecordAfter;
  main_->SetChecked(names::kDelayOnOff, delays);
  main_->SetChecked(names::kDelayOn, delays && !fixed);
  main_->SetChecked(names::kDelayOff, !delays);
  main_->SetChecked(names::kDelayOnFixed, delays && fixed);
  main_->SetChecked(names::kRecordAfter, after);
  main_->SetChecked(names::kRecordBefore, !after);
  main_->SetChecked(names::kLoopTimes, w.repeatTimes != 0);
  main_->SetChecked(names::kLoopTimesUntilPress, w.untilPress != 0);
  main_->SetChecked(names::kLoopTimesUntilRelease, w.untilRelease != 0);
  main_->SetChecked(names::kRepeatTimes, w.repeatTimes != 0);
  main_->SetChecked(names::kRepeatAlways, w.untilPress != 0);
  main_->SetChecked(names::kRepeatBreak, w.untilRelease != 0);
  if (insert_) {
    const FunctionRecord& o = editor_.InsertOptions();
    bool insertDelays = o.recordingOptions & FunctionRecord::kRecordDelays;
    bool insertFixed = o.recordingOptions & FunctionRecord::kUseFixedDelay;
    insert_->SetChecked(names::kDelayOnOff, insertDelays);
    insert_->SetChecked(names::kDelayOn, insertDelays && !insertFixed);
    insert_->SetChecked(names::kDelayOff, !insertDelays);
    insert_->SetChecked(names::kDelayOnFixed, insertDelays && insertFixed);
    // The old flag is restored, not cleared, because this can run inside LoadPage, which must keep
    // it set.
    bool was = loadingPage_;
    loadingPage_ = true;
    fixedDelay1Edit_->SetValue(o.FixedDelay());
    loadingPage_ = was;
  }
}

// Writes the mode's edits into the working block; false means there is nothing to assign yet.
bool MacroWindow::BuildBlock() {
  FunctionRecord& w = library_.Working();
  FunctionBlock& block = w.block;
  switch (mode_) {
    case ButtonFunctionMode::kMouseRepeat:
    case ButtonFunctionMode::kKeyRepeat: {
      const MacroEvent press =
          mode_ == ButtonFunctionMode::kMouseRepeat
              ? MacroEvent::Mouse(MacroEvent::Action::kPress, kClickBits[mouseChoice_])
              : MacroEvent(capturedWord_);
      if (press.Word() == 0) return false;
      // An empty speed edit means no pause.
      const int pause = speedEdit_->text().isEmpty() ? 0 : speedEdit_->Value();
      SetRepeatedPressBlock(block, press, pause,
                            std::uint8_t(std::min(repeatEdit_->Value(), kRepeatMaximum)));
      return true;
    }
    case ButtonFunctionMode::kShortcut: {
      bool modifiers[4] = {};
      // "None" overrides any stored modifier flags.
      for (int i = 0; i < 4; ++i) modifiers[i] = !w.noModifier && w.modifiers[i];
      const bool anyModifier = std::find(std::begin(modifiers), std::end(modifiers), true) !=
                               std::end(modifiers);
      // A shortcut needs a key or at least one modifier.
      if (capturedWord_ == 0 && !anyModifier) return false;
      SetKeyCombinationBlock(block, modifiers, MacroEvent(capturedWord_));
      return true;
    }
    case ButtonFunctionMode::kMacroManager:
    case ButtonFunctionMode::kMacroSelect: {
      // In the manager the library is saved, with unnamed entries named, whether or not the
      // rebuild succeeded.
      bool built = editor_.RebuildBlock();
      if (Managing()) {
        library_.NameUnnamed(false);
        library_.Save();
      }
      return built;
    }
    case ButtonFunctionMode::kSmartKeyDelay:
      smartKey_ = std::uint8_t(smartKeyEdit_->Value());
      return true;
  }
  return false;
}

// --- selection and re-synchronising ------------------------------------------------------------

void MacroWindow::SelectByWorkingName() {
  std::u16string name = library_.Working().Name();
  // An empty name selects nothing (index -1) instead of searching.
  int index = name.empty() ? -1 : library_.FindByName(name);
  editor_.SelectEntry(index);
  ShowSelection();
}

void MacroWindow::ShowSelection() {
  ShowWorkingName();
  SelectLine(library_.Selected());
  RefreshStates();
}

void MacroWindow::ChooseLibraryEntry(int index) {
  // Clicks are ignored while recording or while the insert popup is open, and for rows outside the
  // library.
  if (index < 0 || index >= library_.Count() || editor_.Recording() || insertPopup_) return;
  CancelDelayEditor();
  editor_.SelectEntry(index);
  ShowSelection();
}

void MacroWindow::Resynchronise() {
  // Reloading only matters while a macro-choosing page is open; a hidden window counts the request
  // in pendingResyncs_ instead of reloading now.
  if (!open_ || !ChoosingMacro()) return;
  if (!isVisible()) {
    ++pendingResyncs_;
    return;
  }
  DoResynchronise();
}

void MacroWindow::DoResynchronise() {
  // Anything in progress is ended before the library reloads, since the entries it refers to may
  // change.
  if (insertPopup_) CloseInsertPopup(false);
  editor_.StopRecording();
  CancelDelayEditor();
  library_.Load(true);
  SelectByWorkingName();
}

// --- what the engine and the library report ----------------------------------------------------

void MacroWindow::ListChanged() {
  eventList_->Sync();
  RefreshStates();
}

void MacroWindow::ScrollToLine(int line, bool centre) {
  // Syncing first makes sure the target line exists in the view before it is scrolled to.
  eventList_->Sync();
  eventList_->ScrollToLine(line, centre);
}

void MacroWindow::ShowSelectMacroFirst() {
  Message(texts::Text(language_entry::kSelectMacroFirst));
}

bool MacroWindow::ConfirmDeleteAll() {
  return Message(texts::Text(language_entry::kDeleteContentQuestion)) == kWindowOk;
}

int MacroWindow::Message(const std::u16string& message) {
  return port_.MessageBox(MessageTitle(), message, u"");
}

void MacroWindow::KeyCaptured(std::uint16_t pressWord, const std::u16string& name) {
  // The stored word is what BuildBlock later uses as the key press.
  capturedWord_ = pressWord;
  keyEdit_->setText(QString::fromStdU16String(name));
  keyEdit_->deselect();
}

std::u16string MacroWindow::MouseButtonName(std::uint16_t buttonBit) const {
  int index = -1;
  switch (buttonBit) {
    // A bit outside these five leaves index at -1, which is passed to texts::Text as it stands.
    case MacroEvent::kLeft: index = language_entry::kLeft; break;
    case MacroEvent::kRight: index = language_entry::kRight; break;
    case MacroEvent::kMiddle: index = language_entry::kMiddle; break;
    case MacroEvent::kForward: index = language_entry::kForward; break;
    case MacroEvent::kBackward: index = language_entry::kBackward; break;
  }
  return texts::Text(index);
}

void MacroWindow::RefillNameList() {
  nameList_->clear();
  for (int i = 0; i < library_.Count(); ++i)
    nameList_->addItem(QString::fromStdU16String(library_.Entry(i).Name()));
  // Refilling drops the current row, so the library's selection is put back.
  SelectLine(library_.Selected());
}

void MacroWindow::ShowWorkingName() {
  // Without a selected entry the name shows empty, even if the working record has one; the style
  // sheet is cleared as well.
  std::u16string name = library_.Selected() >= 0 ? library_.Working().Name() : std::u16string();
  nameEdit_->setText(QString::fromStdU16String(name));
  nameEdit_->setStyleSheet(QString());
  if (main_) {
    main_->SetCaption(names::kMacroSelect, name);
    main_->SetCaption(names::kMacroSelectUnderscore, name);
  }
}

// An index outside the list clears the current row instead of keeping an old one.
void MacroWindow::SelectLine(int index) {
  if (index >= 0 && index < nameList_->count())
    nameList_->setCurrentRow(index);
  else
    nameList_->setCurrentRow(-1);
}

// --- input target ------------------------------------------------------------------------------

bool MacroWindow::WindowActive() const { return isVisible() && isActiveWindow(); }

// Keys count as captured only while the visible key edit has focus.
bool MacroWindow::CaptureFocused() const { return keyEdit_->isVisible() && keyEdit_->hasFocus(); }

bool MacroWindow::OnOwnSurface(QPointF globalPosition) const {
  // Only the three skin surfaces or the window itself count; a point over an embedded child widget
  // returns false.
  QWidget* under = QApplication::widgetAt(globalPosition.toPoint());
  return under &&
         (under == mainView_ || under == insertView_ || under == insertDelayView_ || under == this);
}

bool MacroWindow::SkinControlActive() const {
  if (main_ && main_->IsAnyActive()) return true;
  // The insert skins count only while their surfaces are visible; the main skin counts whenever it
  // exists.
  if (insert_ && insertView_->isVisible() && insert_->IsAnyActive()) return true;
  return insertDelay_ && insertDelayView_->isVisible() && insertDelay_->IsAnyActive();
}

}  // namespace macro
