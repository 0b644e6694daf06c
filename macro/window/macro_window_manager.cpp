// The macro manager's page and the clicks of every mode.
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "device/main_window_port.h"
#include "macro/window/event_list_view.h"
#include "macro/window/macro_window.h"
#include "macro/window/window_texts.h"
#include "skin/control_names.h"
#include "skin/qt/center_edit.h"
#include "skin/qt/skin_view.h"

namespace macro {

namespace names = skin_names::macro;
namespace popup = skin_names::popup;

namespace {

// Group numbers passed to MakeToggle for each set of choices on the manager page and the insert
// pop-ups. Single switches get -1 instead of a group.
constexpr int kDelayGroup = 1, kRecordSideGroup = 2, kLoopGroup = 3;

// Callers use this for menu anchors and hit tests. A null skin or a missing control gives a
// default Rect rather than failing, so a skin without that control still works.
skin::Rect ControlRect(skin::TSkin* skin, std::string_view name) {
  skin::TSkinButton* b = skin ? skin->FindButton(name) : nullptr;
  return b ? b->main.rect : skin::Rect{};
}

// Converts through UTF-16, so file names with characters outside the local code page keep them.
std::filesystem::path QtPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace

// Needs main_ loaded and the embedded widgets already created, because both are used without
// checks. The two insert skins may fail to load, and each use of them below is guarded.
void MacroWindow::BuildManagerPage() {
  skin::TSkin& m = *main_;
  // The on/off switch of recorded delays stands alone. The three delay choices below form one
  // group, shared in number with the pop-ups so ChooseDelayOption reads either skin the same way.
  m.MakeToggle(names::kDelayOnOff, -1);
  m.MakeToggle({names::kDelayOn, names::kDelayOff, names::kDelayOnFixed}, kDelayGroup);
  m.MakeToggle({names::kRecordAfter, names::kRecordBefore}, kRecordSideGroup);
  m.MakeToggle({names::kLoopTimes, names::kLoopTimesUntilPress, names::kLoopTimesUntilRelease},
               kLoopGroup);
  m.MakeToggle(names::kItemInsert, -1);
  m.SetCaption(names::kStartRecord, texts::Text(language_entry::kStart));

  // Each pair names a skin caption control and the language entry it shows. A control the skin
  // lacks is passed to SetCaption like any other.
  const std::pair<const char*, int> captions[] = {
      {names::kCaptionMacroSelect, language_entry::kMacroSelect},
      {names::kCaptionMacroName, language_entry::kMacroName},
      {names::kCaptionEditTimes, language_entry::kRepeatTheMacro},
      {names::kCaptionDelayTime, language_entry::kDelayTime},
      {names::kCaptionDelayOn, language_entry::kRecord},
      {names::kCaptionDelayOff, language_entry::kIgnore},
      {names::kCaptionDelayFixed, language_entry::kFixed},
      {names::kCaptionRecordMode, language_entry::kRecordMode},
      {names::kCaptionRecordBefore, language_entry::kStartRecordBefore},
      {names::kCaptionRecordAfter, language_entry::kStartRecordAfter},
      {names::kCaptionKeySeqNo, language_entry::kNumber},
      {names::kCaptionKeySeqDevice, language_entry::kDevice},
      {names::kCaptionKeySeqAction, language_entry::kAction},
      {names::kCaptionKeySeqKey, language_entry::kKey},
      {names::kCaptionInsertOption, language_entry::kPlaybackOption},
  };
  for (const auto& [control, text] : captions) m.SetCaption(control, texts::Text(text));
  // The repeat choices take two lines in the longer languages.
  m.SetWrappedCaption(names::kCaptionLoopUntilPress,
                      texts::Text(language_entry::kRepeatUntilKeyPress));
  m.SetWrappedCaption(names::kCaptionLoopUntilRelease,
                      texts::Text(language_entry::kRepeatUntilRelease));
  // The milliseconds unit is one fixed text for every language.
  m.SetCaption(names::kCaptionEditDelay, texts::kMilliseconds);

  // The repeat-count edit accepts 1 to 255 before it is placed over its skin control.
  repeatEdit_->SetRange(1, 255);
  Embed(&m, names::kEditMacroName, nameEdit_);
  Embed(&m, names::kListMacroName, nameList_);
  Embed(&m, names::kEditTimes, repeatEdit_);
  Embed(&m, names::kEditFixedDelay, fixedDelayEdit_);
  // The list is placed only when the skin has its control. Columns are looked up in the skin by
  // name.
  if (skin::TSkinButton* list = m.FindButton(names::kListKeySequence)) {
    // The event list takes the whole control, rows drawn over the skin's own picture.
    m.SetEnabled(names::kListKeySequence, false);
    const skin::Rect& r = list->main.rect;
    eventList_->setGeometry(r.left, r.top, r.Width(), r.Height());
    // Turns a column's window rectangle into one relative to the list. For example, with the list
    // at left 20, top 100, a column at (24,100)-(60,118) becomes (4,0)-(40,18). An absent column
    // stays an empty Rect instead of being shifted to negative coordinates.
    auto column = [&](std::string_view name) {
      skin::Rect c = ControlRect(&m, name);
      return c.Empty() ? skin::Rect{} : c.Offset(-r.left, -r.top);
    };
    eventList_->SetBackground(&m.Normal(), r,
                              {column(names::kListColumnNo), column(names::kListColumnDevice),
                               column(names::kListColumnAction), column(names::kListColumnKey)});
    eventList_->show();
    // Raised above the skin view, so the rows paint on top of the skin picture and receive the
    // clicks.
    eventList_->raise();
  }

  // The insert pop-ups sit on "Page Insert Option", hidden until opened. The control itself
  // only marks their place: shown, it would take the pointer's hover over the whole panel and
  // paint its picture over the playback options' captions and states.
  skin::Rect page = ControlRect(&m, names::kPageInsertOption);
  m.SetVisible(names::kPageInsertOption, false);
  // Both pop-ups load at the page control's top-left corner. They overlap there, and
  // OpenInsertPopup shows at most one of them at a time.
  insert_ = LoadSkin(names::kInsertFile, insertView_, page.left, page.top);
  insertDelay_ = LoadSkin(names::kInsertDelayFile, insertDelayView_, page.left, page.top);
  // Both pop-ups carry the same delay switch and choices as the manager page, with the same names
  // and group. Their OK and Cancel read Save and Cancel.
  for (skin::TSkin* s : {insert_.get(), insertDelay_.get()}) {
    if (!s) continue;
    s->SetCaption(popup::kOk, texts::Text(language_entry::kSave));
    s->SetCaption(popup::kCancel, texts::Text(language_entry::kCancel));
    s->MakeToggle(names::kDelayOnOff, -1);
    s->MakeToggle({names::kDelayOn, names::kDelayOff, names::kDelayOnFixed}, kDelayGroup);
    s->SetCaption(names::kCaptionDelayOn, texts::Text(language_entry::kRecord));
    s->SetCaption(names::kCaptionDelayOff, texts::Text(language_entry::kIgnore));
    s->SetCaption(names::kCaptionDelayFixed, texts::Text(language_entry::kFixed));
    s->SetCaption(names::kCaptionDelayTime, texts::Text(language_entry::kDelayTime));
    s->SetCaption(names::kCaptionEditDelay, texts::kMilliseconds);
  }
  if (insert_) {
    insert_->SetCaption(names::kStartRecord, texts::Text(language_entry::kStart));
    Embed(insert_.get(), names::kEditFixedDelay, fixedDelay1Edit_);
    // The fixed-delay edit of the record pop-up stays hidden with its pop-up until OpenInsertPopup
    // shows them together.
    fixedDelay1Edit_->hide();
  }
  if (insertDelay_) {
    // The delay pop-up reuses the fixed-delay caption for its insert-delay label. Its edit
    // supplies the value that CloseInsertPopup hands to InsertOk.
    insertDelay_->SetCaption(names::kCaptionDelayFixed, texts::Text(language_entry::kInsertDelay));
    Embed(insertDelay_.get(), names::kEditFixedDelay, insertDelayEdit_);
    insertDelayEdit_->hide();
  }
  // Both pop-up views start hidden. The page control was hidden above as well, so the manager page
  // shows no pop-up until Insert is chosen.
  insertView_->hide();
  insertDelayView_->hide();
}

// --- clicks ------------------------------------------------------------------------------------

void MacroWindow::OnClick(skin::TSkin& skin, skin::TSkinButton& button) {
  // The name is copied, so it stays valid whatever the handlers below do to the skin's buttons.
  const std::string name = button.name;
  // Pop-up clicks are routed first because the pop-ups also have OK, Cancel and Exit. Without
  // this, a pop-up's OK would close the whole window.
  if (&skin == insert_.get() || &skin == insertDelay_.get()) {
    OnInsertClick(skin, name);
    return;
  }
  if (name == popup::kOk) {
    // The window closes as OK only when BuildBlock succeeds. Otherwise it closes as cancelled, so
    // the caller's record stays untouched.
    done(BuildBlock() ? kWindowOk : kWindowCancel);
    return;
  }
  if (name == popup::kCancel || name == popup::kExit) {
    done(kWindowCancel);
    return;
  }
  // Remaining modes have nothing handled here beyond OK, Cancel and Exit.
  switch (mode_) {
    case ButtonFunctionMode::kShortcut:
      OnShortcutClick(name);
      break;
    case ButtonFunctionMode::kMouseRepeat:
      // In repeated-click mode, only the button-choice control reacts, by opening the menu of the
      // three clicks.
      if (name == names::kBtn) ShowMouseButtonMenu();
      break;
    case ButtonFunctionMode::kMacroManager:
      OnManagerClick(name);
      break;
    case ButtonFunctionMode::kMacroSelect:
      OnSelectClick(name);
      break;
    default:
      break;
  }
}

// The skin has already flipped the clicked toggle, so its checked state is the new value. The four
// toggles map in order to modifiers[0..3].
void MacroWindow::OnShortcutClick(const std::string& name) {
  FunctionRecord& w = library_.Working();
  const char* toggles[4] = {names::kCtrl, names::kShift, names::kAlt, names::kWin};
  for (int i = 0; i < 4; ++i)
    if (name == toggles[i]) w.modifiers[i] = main_->IsChecked(toggles[i]) ? 1 : 0;
  // Checking None disables and unchecks the four modifiers but leaves w.modifiers as they were.
  // Unchecking None then restores the earlier checks, e.g. Ctrl and Alt come back checked.
  if (name == names::kNone) {
    bool none = main_->IsChecked(names::kNone);
    w.noModifier = none ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
      main_->SetEnabled(toggles[i], !none);
      main_->SetChecked(toggles[i], !none && w.modifiers[i]);
    }
  }
}

// The three repeat choices map to SetRepeatFlags 0, 1 and 2. The select control opens the library
// menu below itself.
void MacroWindow::OnSelectClick(const std::string& name) {
  if (name == names::kMacroSelect || name == names::kMacroSelectUnderscore)
    ShowLibraryMenu(name);
  else if (name == names::kRepeatTimes)
    SetRepeatFlags(0);
  else if (name == names::kRepeatAlways)
    SetRepeatFlags(1);
  else if (name == names::kRepeatBreak)
    SetRepeatFlags(2);
}

// Delay choices are tried first, because ChooseDelayOption answers false for any other name. Each
// click runs at most one handler, and the enabled states are refreshed afterwards in every case.
void MacroWindow::OnManagerClick(const std::string& name) {
  FunctionRecord& w = library_.Working();
  if (ChooseDelayOption(*main_, name, w))
    OptionsChanged();
  else if (name == names::kNew)
    NewEntry();
  else if (name == names::kDelete)
    DeleteEntry();
  else if (name == names::kExportMacro)
    ExportMacro();
  else if (name == names::kImportMacro)
    ImportMacro();
  else if (name == names::kStartRecord)
    editor_.StartStopFromButton();
  else if (name == names::kRecordAfter || name == names::kRecordBefore) {
    // The before and after choices form one group, so the after toggle's state alone decides. Only
    // the record-after bit is replaced; the other option bits stay.
    bool after = main_->IsChecked(names::kRecordAfter);
    w.recordingOptions = std::uint8_t((w.recordingOptions & ~FunctionRecord::kRecordAfter) |
                                      (after ? FunctionRecord::kRecordAfter : 0));
    OptionsChanged();
  } else if (name == names::kLoopTimes)
    SetRepeatFlags(0);
  else if (name == names::kLoopTimesUntilPress)
    SetRepeatFlags(1);
  else if (name == names::kLoopTimesUntilRelease)
    SetRepeatFlags(2);
  else if (name == names::kMacroSelect || name == names::kMacroSelectUnderscore)
    ShowLibraryMenu(name);
  else if (name == names::kInsertDelay)
    editor_.InsertDelay();
  else if (name == names::kItemDelete)
    editor_.DeleteSelected();
  else if (name == names::kItemDeleteAll)
    editor_.DeleteAll();
  else if (name == names::kItemUp)
    editor_.MoveUp();
  else if (name == names::kItemDown)
    editor_.MoveDown();
  else if (name == names::kItemInsert) {
    // The Insert toggle has already flipped. Checked opens the pop-up in the editor's current
    // insert mode; unchecked closes it as cancelled.
    if (main_->IsChecked(names::kItemInsert))
      OpenInsertPopup(editor_.GetInsertMode());
    else
      CloseInsertPopup(false);
  }
  RefreshStates();
}

// Clicks on either pop-up. OK and Cancel close it with or without inserting, Start toggles the
// insert recording, and the mode selector opens the mode menu.
void MacroWindow::OnInsertClick(skin::TSkin& skin, const std::string& name) {
  if (name == popup::kOk)
    CloseInsertPopup(true);
  else if (name == popup::kCancel || name == popup::kExit)
    CloseInsertPopup(false);
  else if (name == names::kStartRecord)
    editor_.InsertStartStop();
  else if (name == names::kInsertModeSelect)
    ShowInsertMenu(skin);
  else
    ChooseDelayOption(skin, name, editor_.InsertOptions());
  // Other names are tried as delay choices against the editor's insert options. Names that are no
  // choice do nothing, and the states are refreshed either way.
  RefreshStates();
}

// The delay choices of the manager and of the insert pop-up: recorded delays on or off, and a
// fixed delay instead of the recorded ones. False when `name` is not one of them.
bool MacroWindow::ChooseDelayOption(skin::TSkin& skin, const std::string& name,
                                    FunctionRecord& record) {
  bool delays = false, fixed = false;
  if (name == names::kDelayOnOff) {
    // The switch turns recorded delays on and off only; the fixed-delay choice stays for when
    // they come back on.
    const bool on = skin.IsChecked(names::kDelayOnOff);
    record.recordingOptions =
        std::uint8_t((record.recordingOptions & ~FunctionRecord::kRecordDelays) |
                     (on ? FunctionRecord::kRecordDelays : 0));
    LoadOptionStates();
    return true;
  }
  // Off sets neither flag. On sets recorded delays only. On Fixed sets both recorded delays and
  // the fixed-delay flag.
  if (name == names::kDelayOn) {
    delays = true;
  } else if (name == names::kDelayOnFixed) {
    delays = fixed = true;
  } else if (name != names::kDelayOff) {
    return false;
  }
  // The flags are rebuilt together, so a choice never keeps the fixed-delay flag of the previous
  // one. The other option bits keep their values.
  record.recordingOptions = std::uint8_t((record.recordingOptions & ~0x03) |
                                         (delays ? FunctionRecord::kRecordDelays : 0) |
                                         (fixed ? FunctionRecord::kUseFixedDelay : 0));
  LoadOptionStates();
  return true;
}

// Exactly one flag is set for 0 to 2. For example, 1 gives repeatTimes false, untilPress true and
// untilRelease false. Any other value clears all three.
void MacroWindow::SetRepeatFlags(int which) {
  FunctionRecord& w = library_.Working();
  w.repeatTimes = which == 0;
  w.untilPress = which == 1;
  w.untilRelease = which == 2;
  LoadOptionStates();
  OptionsChanged();
}

// The block is rebuilt from the new options only for a selected entry and never during a
// recording.
void MacroWindow::OptionsChanged() {
  if (library_.Selected() >= 0 && !editor_.Recording()) editor_.RebuildBlock();
}

// --- library entries ---------------------------------------------------------------------------

void MacroWindow::NewEntry() {
  // The typed name is cut to the record's name length before it is checked or stored.
  std::u16string name = nameEdit_->text().left(int(FunctionRecord::kNameChars)).toStdU16String();
  // A name that is empty or already used is not taken, and the new entry stays unnamed. So New
  // never creates a duplicate name.
  bool free = !name.empty() && library_.FindByName(name) < 0;
  // The first unnamed entry is reused before the library grows. Add answers a negative index when
  // the library is full, and the user is told.
  int index = library_.FindByName(u"");
  if (index >= 0) {
    // The first unnamed entry starts afresh.
    library_.Working() = DefaultMacroRecord();
    library_.Working().SetName(free ? name : u"");
    library_.StoreWorking(index);
  } else {
    index = library_.Add(free ? name : u"");
    if (index < 0) {
      Message(texts::LibraryFullText());
      return;
    }
  }
  // The new entry is selected and shown, and focus goes to the name edit so a name can be typed at
  // once.
  editor_.SelectEntry(index);
  ShowSelection();
  nameEdit_->setFocus();
}

// The index is kept across the modal question because the selection or a recording can change
// while the question is open. The check after the question catches that.
void MacroWindow::DeleteEntry() {
  int index = library_.Selected();
  if (index < 0) return;
  if (Message(texts::Text(language_entry::kDeleteMacroQuestion)) != kWindowOk) return;
  if (library_.Selected() != index || editor_.Recording()) return;  // changed during the question
  library_.Delete(index);
  // After the deletion, the library's own selection decides which entry the editor shows next.
  editor_.SelectEntry(library_.Selected());
  ShowSelection();
}

void MacroWindow::ExportMacro() {
  // Export needs the library's consent and at least one event. The proposed file name is the
  // entry's name with the macro extension.
  if (!library_.CanExport() || editor_.List().Empty()) return;
  std::u16string proposed = library_.Working().Name() + u".macro";
  std::filesystem::path path;
  // A dialog set through SetFileDialogs replaces the Qt file dialog, for example in tests. A
  // cancelled choice gives an empty path, and nothing happens.
  if (dialogs_.save) {
    path = dialogs_.save(proposed);
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("macro"));
    dialog.setNameFilter(
        QStringLiteral("%1 (*%2)").arg(texts::kMacroFilterName, texts::kMacroExtension));
    dialog.selectFile(QString::fromStdU16String(proposed));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = QtPath(dialog.selectedFiles().front());
  }
  if (path.empty()) return;
  // A path with another extension keeps it and gets the macro extension appended after it.
  if (path.extension() != texts::kMacroExtension) path += texts::kMacroExtension;
  library_.Export(path);
}

void MacroWindow::ImportMacro() {
  // Room is checked before the file dialog, so the user is never asked for a file the library
  // cannot take.
  if (!library_.CanImport()) {
    Message(texts::LibraryFullText());
    return;
  }
  std::filesystem::path path;
  if (dialogs_.open) {
    path = dialogs_.open();
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("macro"));
    dialog.setNameFilter(
        QStringLiteral("%1 (*%2)").arg(texts::kMacroFilterName, texts::kMacroExtension));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = QtPath(dialog.selectedFiles().front());
  }
  if (path.empty()) return;
  // Import answers the new entry's index, or a negative value when the file is refused.
  int index = library_.Import(path);
  if (index < 0) {
    // A damaged or foreign file changes nothing, and the user hears so.
    Message(texts::ImportFailedText());
    return;
  }
  editor_.SelectEntry(index);
  ShowSelection();
}

// --- name edit ---------------------------------------------------------------------------------

void MacroWindow::NameEdited() {
  // Runs on each edit of the name. The name counts as taken only when another entry than the
  // selected one has it, so an entry's own name and empty text are never marked.
  int other = library_.FindByName(nameEdit_->text().toStdU16String());
  bool taken = !nameEdit_->text().isEmpty() && other >= 0 && other != library_.Selected();
  // A taken name shows in a distinct text colour. An empty style sheet restores the default.
  nameEdit_->setStyleSheet(taken ? QStringLiteral("color: #FF00FF;") : QString());
}

// An unchanged name of a selected entry does nothing, and empty text restores the entry's name.
void MacroWindow::CommitName() {
  std::u16string name = nameEdit_->text().toStdU16String();
  if (name == library_.Working().Name() && library_.Selected() >= 0) return;
  if (name.empty()) {
    RevertName();
    return;
  }
  // A name that already exists switches to that entry instead of renaming, so two entries never
  // share a name. With no entry selected and a new name, nothing is stored.
  int existing = library_.FindByName(name);
  if (existing >= 0) {
    ChooseLibraryEntry(existing);
  } else if (library_.Selected() >= 0) {
    library_.Rename(library_.Selected(), name, true);
    ShowSelection();
  }
}

// Choosing the selected entry again reloads its name into the edit. With no selection, the working
// record's name is shown.
void MacroWindow::RevertName() {
  if (library_.Selected() >= 0)
    ChooseLibraryEntry(library_.Selected());
  else
    ShowWorkingName();
}

// --- delay editor ------------------------------------------------------------------------------

void MacroWindow::OpenDelayEditor(int line) {
  // The editor opens only on an existing line while edits are allowed. The row is scrolled into
  // view first, so its rectangle lies inside the viewport.
  if (line < 0 || line >= editor_.List().Count() || !editor_.EditsAllowed()) return;
  eventList_->ScrollToLine(line, false);
  QRect row = eventList_->visualItemRect(eventList_->item(line));
  // The row is mapped into the window's coordinates, where the editor is placed over it.
  QPoint at = eventList_->viewport()->mapTo(this, row.topLeft());
  delayEditLine_ = line;
  delayEditor_->setGeometry(at.x(), at.y(), row.width(), row.height());
  delayEditor_->setText(QString::fromStdU16String(editor_.DelayEditText(line)));
  delayEditor_->show();
  delayEditor_->raise();
  delayEditor_->selectAll();
  delayEditor_->setFocus();
  // The list is disabled while the editor is open, so clicks cannot move the caret under it.
  // RefreshStates keeps it disabled while a line is being edited.
  eventList_->setEnabled(false);
}

void MacroWindow::CommitDelayEditor() {
  if (delayEditLine_ < 0) return;
  int line = delayEditLine_;
  // The line is cleared before hiding. Hiding the focused editor sends it FocusOut, which
  // eventFilter would otherwise turn into a second commit.
  delayEditLine_ = -1;
  delayEditor_->hide();
  eventList_->setEnabled(true);
  // The text is committed only after the window's state is reset. The editor reports its changes
  // back through the view callbacks.
  editor_.CommitDelay(line, delayEditor_->text().toStdU16String());
}

void MacroWindow::CancelDelayEditor() {
  // Cancelling hands nothing to the editor. The refresh restores the enabled states that the open
  // editor had held back.
  if (delayEditLine_ < 0) return;
  delayEditLine_ = -1;
  delayEditor_->hide();
  eventList_->setEnabled(true);
  RefreshStates();
}

bool MacroWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && watched == nameEdit_) {
      RevertName();
      return true;
    }
    if (key->key() == Qt::Key_Escape && watched == delayEditor_) {
      CancelDelayEditor();
      return true;
    }
  }
  // Losing focus commits the delay. False lets the editor still see its FocusOut.
  if (event->type() == QEvent::FocusOut && watched == delayEditor_ && delayEditLine_ >= 0) {
    CommitDelayEditor();
    return false;
  }
  // Presses on any of the three skin views go to SurfaceClick first. They then still reach the
  // view, so the skin also handles its click.
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == mainView_ || watched == insertView_ || watched == insertDelayView_)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    skin::TSkin* skin = watched == mainView_     ? main_.get()
                        : watched == insertView_ ? insert_.get()
                                                 : insertDelay_.get();
    SurfaceClick(skin, mouse->position().toPoint(), mouse->button());
  }
  return QDialog::eventFilter(watched, event);
}

// Esc belongs to the name edit and the delay editor (above); anywhere else it would close the
// window as cancelled and throw away every recording, entry and rename made since it opened.
// The window closes only through its own elements.
void MacroWindow::keyPressEvent(QKeyEvent* event) {
  // Esc is accepted and dropped here, so the dialog's default handling never sees it.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MacroWindow::SurfaceClick(skin::TSkin* skin, QPoint position, Qt::MouseButton button) {
  // With the delay editor open, a left click commits it and a right click cancels it. The click
  // does nothing else here.
  if (delayEditLine_ >= 0) {
    if (button == Qt::LeftButton)
      CommitDelayEditor();
    else if (button == Qt::RightButton)
      CancelDelayEditor();
    return;
  }
  // Only the manager commits or reverts names this way, and only when there is an entry or typed
  // text.
  if (!Managing() || !main_) return;
  if (library_.Selected() < 0 && nameEdit_->text().isEmpty()) return;
  auto hit = [&](std::string_view name) {
    return skin == main_.get() &&
           ControlRect(main_.get(), name).Contains(position.x(), position.y());
  };
  if (button == Qt::RightButton) {
    RevertName();
  } else if (button == Qt::LeftButton) {
    // A click on New leaves the typed text alone, so NewEntry can take it as the new entry's name.
    if (hit(names::kNew)) return;
    // Opening the library menu reverts the typed name instead of renaming the current entry just
    // before another is chosen. Any other left click commits it.
    if (hit(names::kMacroSelectUnderscore) || hit(names::kMacroSelect))
      RevertName();
    else
      CommitName();
  }
}

// --- menus -------------------------------------------------------------------------------------

QMenu* MacroWindow::BuildLibraryMenu() {
  // One action per entry, each capturing its index. The menu is parented to the window, and
  // ShowLibraryMenu deletes it after it closes.
  auto* menu = new QMenu(this);
  for (int i = 0; i < library_.Count(); ++i) {
    QAction* action = menu->addAction(LibraryMenuCaption(library_.Entry(i).Name()));
    connect(action, &QAction::triggered, this, [this, i] { ChooseLibraryEntry(i); });
  }
  return menu;
}

void MacroWindow::ShowLibraryMenu(std::string_view anchor) {
  // The library menu is locked during a recording or while an insert pop-up is open. It opens
  // below the clicked control.
  if (editor_.Recording() || insertPopup_) return;
  std::unique_ptr<QMenu> menu(BuildLibraryMenu());
  skin::Rect r = ControlRect(main_.get(), anchor);
  menu->exec(mapToGlobal(QPoint(r.left, r.bottom)));
}

void MacroWindow::ChooseMouseButton(int button) {
  // Only 0 to 2 are accepted. The caption takes entry kLeftClick plus the choice, so the three
  // click texts follow one another in the language table.
  if (button < 0 || button > 2) return;
  mouseChoice_ = button;
  main_->SetCaption(names::kBtn, texts::Text(language_entry::kLeftClick + button));
}

void MacroWindow::ShowMouseButtonMenu() {
  QMenu menu(this);
  for (int i = 0; i < 3; ++i) {
    QAction* action =
        menu.addAction(QString::fromStdU16String(texts::Text(language_entry::kLeftClick + i)));
    connect(action, &QAction::triggered, this, [this, i] { ChooseMouseButton(i); });
  }
  skin::Rect r = ControlRect(main_.get(), names::kBtn);
  menu.exec(mapToGlobal(QPoint(r.left, r.bottom)));
}

void MacroWindow::ChooseInsertMode(InsertMode mode) {
  // Ignored during a recording. Otherwise the mode is set and the pop-up reopened, which can
  // switch between the record and delay pop-ups.
  if (editor_.Recording()) return;
  editor_.SetInsertMode(mode);
  OpenInsertPopup(mode);
}

void MacroWindow::ShowInsertMenu(skin::TSkin& skin) {
  QMenu menu(this);
  const std::pair<int, InsertMode> entries[] = {
      {language_entry::kStartRecordBefore, InsertMode::kRecordBefore},
      {language_entry::kStartRecordAfter, InsertMode::kRecordAfter},
      {language_entry::kInsertDelayBefore, InsertMode::kDelayBefore},
      {language_entry::kInsertDelayAfter, InsertMode::kDelayAfter},
  };
  for (const auto& [text, mode] : entries) {
    QAction* action = menu.addAction(QString::fromStdU16String(texts::Text(text)));
    action->setCheckable(true);
    // The mode in force is shown checked.
    action->setChecked(editor_.GetInsertMode() == mode);
    connect(action, &QAction::triggered, this, [this, mode = mode] { ChooseInsertMode(mode); });
  }
  // Pop-up control rectangles are relative to the pop-up skin, so they are shifted by its image
  // origin before the menu is placed below the selector.
  skin::Rect r =
      ControlRect(&skin, names::kInsertModeSelect).Offset(skin.ImageLeft(), skin.ImageTop());
  menu.exec(mapToGlobal(QPoint(r.left, r.bottom)));
}

// Built fresh for each opening, owned by the caller. When the list is full, the insert entries are
// hidden rather than disabled. Edit Delay needs the caret on a delay line, Delete needs a
// selection, and the whole menu is disabled when edits are not allowed.
QMenu* MacroWindow::BuildEventMenu() {
  auto* menu = new QMenu(this);
  const EventList& list = editor_.List();
  bool full = list.Full();
  bool allowed = editor_.EditsAllowed();
  QAction* before =
      menu->addAction(QString::fromStdU16String(texts::Text(language_entry::kStartRecordBefore)));
  connect(before, &QAction::triggered, this, [this] { editor_.StartStopAtCaret(false); });
  QAction* after =
      menu->addAction(QString::fromStdU16String(texts::Text(language_entry::kStartRecordAfter)));
  connect(after, &QAction::triggered, this, [this] { editor_.StartStopAtCaret(true); });
  before->setVisible(!full);
  after->setVisible(!full);
  QAction* delay =
      menu->addAction(QString::fromStdU16String(texts::Text(language_entry::kInsertDelay)));
  connect(delay, &QAction::triggered, this, [this] { editor_.InsertDelay(); });
  delay->setVisible(!full);
  QMenu* mouse =
      menu->addMenu(QString::fromStdU16String(texts::Text(language_entry::kInsertMouseEvent)));
  mouse->menuAction()->setVisible(!full);
  const std::pair<std::uint16_t, int> buttons[] = {
      {MacroEvent::kLeft, language_entry::kLeft},
      {MacroEvent::kRight, language_entry::kRight},
      {MacroEvent::kMiddle, language_entry::kMiddle},
      {MacroEvent::kForward, language_entry::kForward},
      {MacroEvent::kBackward, language_entry::kBackward}};
  const std::pair<MouseInsert, int> whats[] = {{MouseInsert::kDown, language_entry::kDown},
                                               {MouseInsert::kUp, language_entry::kUp},
                                               {MouseInsert::kClick, language_entry::kClick}};
  // Five buttons with three actions each give 15 mouse-event actions. The submenus take their
  // names from MouseButtonName.
  for (const auto& [bit, text] : buttons) {
    QMenu* sub = mouse->addMenu(QString::fromStdU16String(MouseButtonName(bit)));
    for (const auto& [what, whatText] : whats) {
      QAction* action = sub->addAction(QString::fromStdU16String(texts::Text(whatText)));
      // Copies of the structured bindings are captured, because the bindings themselves cannot be
      // captured directly before C++20.
      connect(action, &QAction::triggered, this,
              [this, bit = bit, what = what] { editor_.InsertMouseEvent(bit, what); });
    }
  }
  QAction* edit =
      menu->addAction(QString::fromStdU16String(texts::Text(language_entry::kEditDelay)));
  bool onDelay = list.HasCaret() && list.Line(list.Caret()).Kind() == LineKind::kDelay;
  edit->setEnabled(onDelay);
  connect(edit, &QAction::triggered, this, [this] { OpenDelayEditor(editor_.List().Caret()); });
  QAction* remove =
      menu->addAction(QString::fromStdU16String(texts::Text(language_entry::kDelete)));
  remove->setEnabled(list.SelectedCount() > 0);
  connect(remove, &QAction::triggered, this, [this] { editor_.DeleteSelected(); });
  menu->setEnabled(allowed);
  return menu;
}

void MacroWindow::ShowEventMenu(QPoint globalPosition) {
  std::unique_ptr<QMenu> menu(BuildEventMenu());
  menu->exec(globalPosition);
}

// --- insert pop-up -----------------------------------------------------------------------------

void MacroWindow::OpenInsertPopup(InsertMode mode) {
  // Only the manager has pop-ups. An open delay editor is cancelled and a running recording
  // stopped first. insertPopup_ becomes 1 for the record modes and 2 for the delay modes.
  if (!Managing()) return;
  CancelDelayEditor();
  editor_.StopRecording();
  bool record = mode == InsertMode::kRecordBefore || mode == InsertMode::kRecordAfter;
  insertPopup_ = record ? 1 : 2;
  // A pop-up whose skin failed to load stays hidden, though insertPopup_ still marks it open.
  insertView_->setVisible(record && insert_);
  fixedDelay1Edit_->setVisible(record && insert_);
  insertDelayView_->setVisible(!record && insertDelay_);
  insertDelayEdit_->setVisible(!record && insertDelay_);
  // The visible pop-up and its edit are raised above the main view.
  for (QWidget* w : std::initializer_list<QWidget*>{insertView_, fixedDelay1Edit_, insertDelayView_,
                                                    insertDelayEdit_})
    if (w->isVisible()) w->raise();
  main_->SetChecked(names::kItemInsert, true);
  main_->SetCaption(names::kCaptionInsertOption, texts::Text(language_entry::kInsert));
  // The mode selector shows the mode in force.
  const int modeTexts[] = {language_entry::kStartRecordBefore, language_entry::kStartRecordAfter,
                           language_entry::kInsertDelayBefore, language_entry::kInsertDelayAfter};
  for (skin::TSkin* s : {insert_.get(), insertDelay_.get()})
    if (s) s->SetCaption(names::kInsertModeSelect, texts::Text(modeTexts[int(mode)]));
  LoadOptionStates();
  RefreshStates();
}

void MacroWindow::CloseInsertPopup(bool ok) {
  if (!insertPopup_) return;
  // OK passes the delay pop-up's value even from the record pop-up; the editor decides what to
  // use.
  if (ok)
    editor_.InsertOk(insertDelayEdit_->Value());
  else
    editor_.InsertCancel();
  insertPopup_ = 0;
  // All four pop-up widgets are hidden, whichever one was open. The main skin's Insert toggle and
  // its caption go back to the playback options.
  for (QWidget* w : std::initializer_list<QWidget*>{insertView_, fixedDelay1Edit_, insertDelayView_,
                                                    insertDelayEdit_})
    w->hide();
  if (main_) {
    main_->SetChecked(names::kItemInsert, false);
    main_->SetCaption(names::kCaptionInsertOption, texts::Text(language_entry::kPlaybackOption));
  }
  RefreshStates();
}

// --- enabled states ----------------------------------------------------------------------------

void MacroWindow::RefreshStates() {
  // Nothing is refreshed without a main skin, during a page load, or outside the two macro modes.
  // busy covers both a recording and an open pop-up.
  if (!main_ || loadingPage_) return;
  if (!ChoosingMacro()) return;
  bool recording = editor_.Recording();
  bool busy = recording || insertPopup_ != 0;
  bool selected = library_.Selected() >= 0;
  const EventList& list = editor_.List();
  // In the select mode, only the library menu controls depend on these states.
  if (mode_ == ButtonFunctionMode::kMacroSelect) {
    main_->SetEnabled({names::kMacroSelect, names::kMacroSelectUnderscore}, !busy);
    return;
  }
  skin::TSkin& m = *main_;
  // Mirrors NewEntry: there is room while the library is below its maximum or has an unnamed entry
  // to reuse.
  bool roomForNew = library_.Count() < MacroLibrary::kMaxEntries || library_.FindByName(u"") >= 0;
  m.SetEnabled({names::kNew, names::kImportMacro}, !busy && roomForNew);
  m.SetEnabled(names::kDelete, selected && !busy);
  // Export needs a selected, named entry with at least one event.
  m.SetEnabled(names::kExportMacro,
               selected && !busy && library_.Working().HasName() && !list.Empty());
  for (QWidget* w :
       std::initializer_list<QWidget*>{nameList_, nameEdit_, repeatEdit_, fixedDelayEdit_})
    w->setEnabled(!busy);
  eventList_->setEnabled(!busy && delayEditLine_ < 0);
  m.SetEnabled({names::kDelayOnOff, names::kDelayOn, names::kDelayOff, names::kDelayOnFixed,
                names::kRecordAfter, names::kRecordBefore, names::kLoopTimes,
                names::kLoopTimesUntilPress, names::kLoopTimesUntilRelease, names::kMacroSelect,
                names::kMacroSelectUnderscore, names::kRepeatAlways, popup::kOk},
               !busy);
  m.SetEnabled(names::kInsertDelay, editor_.CanInsert() && !busy);
  m.SetEnabled(names::kItemDelete, editor_.EditsAllowed() && list.SelectedCount() > 0 && !busy);
  m.SetEnabled(names::kItemUp, editor_.CanMoveUp() && !busy);
  m.SetEnabled(names::kItemDown, editor_.CanMoveDown() && !busy);
  m.SetEnabled(names::kItemDeleteAll, selected && !recording && !list.Empty() && !busy);
  // The Insert toggle stays enabled while a pop-up is open, because unchecking it is how the
  // pop-up closes.
  m.SetEnabled(names::kItemInsert, insertPopup_ != 0 || (editor_.CanInsert() && !recording));
  // While a pop-up is open, recording runs from the pop-up's own Start. The main Start is then
  // disabled and keeps its caption.
  m.SetEnabled(names::kStartRecord, insertPopup_ == 0);
  if (insertPopup_ == 0)
    m.SetCaption(names::kStartRecord,
                 texts::Text(recording ? language_entry::kStop : language_entry::kStart));
  RefreshInsertStates();
}

void MacroWindow::RefreshInsertStates() {
  bool recording = editor_.Recording();
  if (insert_) {
    // The pop-up's Start is enabled for a selected entry. It needs either a running recording to
    // stop or room below the line limit.
    insert_->SetEnabled(names::kStartRecord,
                        editor_.Library().Selected() >= 0 &&
                            (recording || editor_.List().Count() < EventList::kMaxLines));
    insert_->SetCaption(
        names::kStartRecord,
        texts::Text(recording && insertPopup_ ? language_entry::kStop : language_entry::kStart));
    insert_->SetEnabled(popup::kOk, editor_.InsertOkEnabled());
    insert_->SetEnabled({names::kDelayOnOff, names::kDelayOn, names::kDelayOff,
                         names::kDelayOnFixed, names::kInsertModeSelect},
                        !recording);
    fixedDelay1Edit_->setEnabled(!recording);
  }
  // The delay pop-up's OK follows whether the editor can insert at all.
  if (insertDelay_) insertDelay_->SetEnabled(popup::kOk, editor_.CanInsert());
}

}  // namespace macro
