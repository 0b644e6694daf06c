/*
 * The profile manager as a skinned dialog. Run copies the record into state_, builds the skin with
 * five profile rows, embeds a name edit and a path edit, and runs modally with the window watcher
 * paused. The edits write to state_ on Enter or a left click elsewhere and revert on Esc or a
 * right click. Element clicks select rows, apply, browse, import, export or close. Run writes
 * state_ back only on OK and releases the skin afterwards, so skin_ and host_ are set only during
 * a run.
 */
#include "profile/profile_manager_window.h"

#include <QApplication>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include "common/utf16.h"
#include "device/language_text.h"
#include "device/watcher_pause.h"
#include "platform/window_watch/window_watcher.h"
#include "profile/session_notice.h"
#include "skin/caption_look.h"
#include "skin/control_names.h"
#include "skin/qt/embed_control.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"

namespace profile {

namespace pm = skin_names::profile_manager;
namespace popup = skin_names::popup;
namespace entry = language_entry;

namespace {

// Wide enough for the size, type and date columns of the program dialog's detail view.
constexpr int kProgramDialogWidth = 800;
constexpr int kProgramDialogHeight = 500;

using skin::kRed;
using skin::kWhite;

// Lists what IsProgramFile accepts.
class ProgramFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  // Accepts every row when the source is not a file-system model; otherwise IsProgramFile decides,
  // which keeps directories visible for navigation.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return true;
    return IsProgramFile(files->fileInfo(files->index(row, 0, parent)));
  }
};

}  // namespace

// Directories pass so the dialog can descend into them. A file passes when it is executable or its
// suffix is exe in any case, such as GAME.EXE.
bool IsProgramFile(const QFileInfo& file) {
  if (file.isDir()) return true;
  if (!file.isFile()) return false;
  return file.isExecutable() || file.suffix().compare("exe", Qt::CaseInsensitive) == 0;
}

// The edits and the notice are created once, hidden and owned by the dialog; each run places them
// again.
ProfileManagerWindow::ProfileManagerWindow(QWidget* parent, platform::Pump& pump)
    : SkinnedDialog(parent, pump),
      nameEdit_(new QLineEdit(this)),
      pathEdit_(new QLineEdit(this)),
      sessionNotice_(new QLabel(this)) {
  sessionNotice_->setObjectName("sessionNotice");
  // The length limits match the record's slot sizes, so typed text fits without being cut.
  nameEdit_->setMaxLength(int(kNameChars));
  pathEdit_->setMaxLength(int(kPathChars));
  nameEdit_->setFrame(false);
  pathEdit_->setFrame(false);
  // The filters let eventFilter see Esc on each edit.
  nameEdit_->installEventFilter(this);
  pathEdit_->installEventFilter(this);
  // Enter commits the edit into state_.
  connect(nameEdit_, &QLineEdit::returnPressed, this, [this] { StoreName(); });
  connect(pathEdit_, &QLineEdit::returnPressed, this, [this] { StorePath(); });
  nameEdit_->hide();
  pathEdit_->hide();
  sessionNotice_->hide();
}

ProfileManagerWindow::~ProfileManagerWindow() = default;

int ProfileManagerWindow::Run(const std::filesystem::path& skinFolder, ProfileManagerRecord& record,
                              const skin::Rect& where, ProfileManagerHost& host) {
  state_ = record;
  host_ = &host;
  skin_ = skin::CreateSkin(
      skinFolder, pm::kFile, this, nullptr,
      [this](skin::TSkin& skin, skin::TSkinButton& button) { OnClick(skin, button); }, 0, 0,
      &pump_);
  // Without a skin no modal loop runs; host_ is cleared, record is untouched and cancel is
  // returned.
  if (!skin_) {
    host_ = nullptr;
    return kCancel;
  }
  skin_->ApplyWindowShape(where, true, kWhite);

  SetTexts();
  for (int n = 1; n <= kManagedProfiles; ++n)
    skin_->LinkCompanion(pm::kProfile.Name(n), pm::kProfileLabel.Name(n), true, true);
  skin_->MakeToggle({pm::kProfile.Name(1), pm::kProfile.Name(2), pm::kProfile.Name(3),
                     pm::kProfile.Name(4), pm::kProfile.Name(5)},
                    1);
  skin::EmbedControl(this, skin_.get(), pm::kProfileName, nameEdit_, false);
  skin::EmbedControl(this, skin_.get(), pm::kExecutablePath, pathEdit_, false);
  nameEdit_->setAlignment(Qt::AlignHCenter);
  // Fills both edits and checks the selected row.
  ShowProfile(state_.Selected());

  int result = kCancel;
  {
    // Another window's switch would change the profiles under the user's edits.
    const device::WatcherPause pause(*host_);
    // The application-wide filter sees mouse presses on every child, so a click outside an edit
    // commits or reverts it. It is removed before the watcher pause ends.
    qApp->installEventFilter(this);
    result = RunModal(parentWidget());
    qApp->removeEventFilter(this);
  }

  // Only OK returns the edits; Apply clicks have already reached the device through the host.
  if (result == kOk) record = state_;
  nameEdit_->hide();
  pathEdit_->hide();
  sessionNotice_->hide();
  // The skin is released after each run; the edits remain but are hidden.
  skin_.reset();
  host_ = nullptr;
  return result;
}

void ProfileManagerWindow::SetTexts() {
  using device::LanguageText;
  skin_->SetCaptionStyle(popup::kTitle, LanguageText(entry::kProfileManagement),
                         skin::FontCaption(14, skin::kBold, kRed, 0));
  const skin::CaptionStyle caption = skin::FontCaption(10, skin::kBold, kWhite, -1);
  skin_->SetCaptionStyle(pm::kCaptionProfileList, LanguageText(entry::kProfileList), caption);
  skin_->SetCaptionStyle(pm::kCaptionProfileItem, LanguageText(entry::kProfileItem), caption);
  skin_->SetCaptionStyle(pm::kCaptionProfileName, LanguageText(entry::kProfileName), caption);
  skin_->SetCaptionStyle(pm::kCaptionHintProfileName, LanguageText(entry::kProfileName), caption);
  skin_->SetCaptionStyle(pm::kCaptionProfilePath, LanguageText(entry::kProfilePath), caption);
  const skin::CaptionStyle button = skin::FontCaption(10, skin::kBold, kWhite, 0);
  skin_->SetCaptionStyle(popup::kOk, LanguageText(entry::kOk), button);
  skin_->SetCaptionStyle(popup::kCancel, LanguageText(entry::kCancel), button);
  skin_->SetCaptionStyle(pm::kProfileApply, LanguageText(entry::kApply), button);
  // The import and export buttons carry the words of the main window's profile menu.
  skin_->SetCaptionStyle(pm::kImport, LanguageText(entry::kImport), button);
  skin_->SetCaptionStyle(pm::kExport, LanguageText(entry::kExport), button);
  const skin::CaptionStyle row = skin::FontCaption(10, 0, kWhite, 0);
  for (int n = 1; n <= kManagedProfiles; ++n) {
    // Row captions show the profile names; each label shows the localised word for profile
    // followed by its number, 1-5.
    skin_->SetCaptionStyle(pm::kProfile.Name(n), state_.Name(n - 1), row);
    skin_->SetCaptionStyle(pm::kProfileLabel.Name(n),
                           LanguageText(entry::kProfile) + utf16::FromUtf8(std::to_string(n)), row);
  }

  // Native Wayland windows cannot be watched; say so where it matters.
  const bool wayland = platform::IsWaylandSession();
  sessionNotice_->setVisible(wayland);
  if (wayland) {
    sessionNotice_->setText(QString::fromStdU16String(WaylandSwitchingNotice()));
    QPalette palette = sessionNotice_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xA7, 0xAF, 0xBA));
    sessionNotice_->setPalette(palette);
    sessionNotice_->setWordWrap(true);
    // Beside the OK button, where the window's bottom row has room; else along the bottom edge.
    const int lineHeight = sessionNotice_->fontMetrics().height();
    if (const skin::TSkinButton* ok = skin_->FindButton(popup::kOk)) {
      const skin::Rect r = ok->skinRect;
      sessionNotice_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // An OK button at left 300 gives the notice an x of 16 and a width of 268, at the button's
      // top and height.
      sessionNotice_->setGeometry(16, r.top, std::max(0, r.left - 32), r.Height());
    } else {
      sessionNotice_->setAlignment(Qt::AlignCenter);
      // Without an OK button the notice is one text line, 4 pixels above the bottom edge, across
      // the full width.
      sessionNotice_->setGeometry(0, height() - lineHeight - 4, width(), lineHeight);
    }
    sessionNotice_->raise();
  }
}

void ProfileManagerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focusing and selecting the name lets typing replace it at once.
  nameEdit_->setFocus();
  nameEdit_->selectAll();
}

// Every reject ends the dialog with kCancel as its result.
void ProfileManagerWindow::reject() { done(kCancel); }

// ---- Profiles and edits ----

void ProfileManagerWindow::ShowProfile(int index) {
  // Out-of-range indexes are ignored.
  if (index < 0 || index >= kManagedProfiles) return;
  state_.selected = index;
  nameEdit_->setText(QString::fromStdU16String(state_.Name(index)));
  pathEdit_->setText(QString::fromStdU16String(state_.Path(index)));
  // Keeps the row caption in step with the stored name.
  skin_->SetCaption(pm::kProfile.Name(index + 1), state_.Name(index));
  for (int n = 1; n <= kManagedProfiles; ++n)
    skin_->SetChecked(pm::kProfile.Name(n), n == index + 1);
}

void ProfileManagerWindow::StoreName() {
  const int i = state_.Selected();
  // The text is cut to the slot, then shown back, so the edit and the row caption show what was
  // kept.
  state_.SetName(i, nameEdit_->text().toStdU16String());
  nameEdit_->setText(QString::fromStdU16String(state_.Name(i)));
  skin_->SetCaption(pm::kProfile.Name(i + 1), state_.Name(i));
}

void ProfileManagerWindow::StorePath() {
  const int i = state_.Selected();
  // The typed path is stored in BoundProgramPath form, so after Enter an existing file shows as
  // its canonical path.
  state_.SetPath(i, BoundProgramPath(pathEdit_->text().toStdU16String()));
  pathEdit_->setText(QString::fromStdU16String(state_.Path(i)));
}

void ProfileManagerWindow::RestoreName() {
  nameEdit_->setText(QString::fromStdU16String(state_.Name(state_.Selected())));
}

void ProfileManagerWindow::RestorePath() {
  pathEdit_->setText(QString::fromStdU16String(state_.Path(state_.Selected())));
}

bool ProfileManagerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Esc takes back what the edit holds; it does not close the window.
    if (watched == nameEdit_) {
      RestoreName();
      return true;
    }
    if (watched == pathEdit_) {
      RestorePath();
      return true;
    }
  }
  // Presses count only while the skin exists and this window is active, and only on the dialog or
  // its descendants; buttons other than left and right are ignored.
  if (event->type() == QEvent::MouseButtonPress && skin_ && isActiveWindow()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget == this || isAncestorOf(widget))) {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton || button == Qt::RightButton)
        ClickOutsideEdits(watched, button == Qt::LeftButton);
    }
  }
  // The event passes on after handling, so the click still reaches its target.
  return QDialog::eventFilter(watched, event);
}

void ProfileManagerWindow::ClickOutsideEdits(QObject* target, bool left) {
  // A press elsewhere commits an edit with the left button and reverts it with the right; a press
  // on the edit itself leaves it alone.
  if (nameEdit_->isVisible() && target != nameEdit_) left ? StoreName() : RestoreName();
  if (pathEdit_->isVisible() && target != pathEdit_) left ? StorePath() : RestorePath();
}

// ---- Element clicks ----

void ProfileManagerWindow::OnClick(skin::TSkin&, skin::TSkinButton& button) {
  const std::string& name = button.name;
  // A click on the row or on its label selects profile n - 1.
  for (int n = 1; n <= kManagedProfiles; ++n)
    if (name == pm::kProfile.Name(n) || name == pm::kProfileLabel.Name(n))
      return ShowProfile(n - 1);
  // Sends the current edits to the device without closing the window.
  if (name == pm::kProfileApply) return host_->ApplyProfileRecord(state_);
  if (name == pm::kBrowser1 || name == pm::kImport || name == pm::kExport) {
    if (name == pm::kBrowser1)
      Browse();
    else if (name == pm::kImport)
      Import();
    else
      host_->ExportProfile(state_.Selected());
    // Each of these may open a file dialog, so activation goes back to this window afterwards.
    return skin::GiveActivationBack(this);  // after the file dialog
  }
  // CloseAnswer gives a non-zero result for close elements; other names do nothing.
  if (const int answer = CloseAnswer(name)) done(answer);
}

void ProfileManagerWindow::Browse() {
  QFileDialog dialog(this);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the proxy filter needs Qt's own dialog
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setProxyModel(new ProgramFilter(&dialog));
  // Makes the dialog at least 800 by 500, or larger if its size hint asks for more.
  dialog.resize(dialog.sizeHint().expandedTo(QSize(kProgramDialogWidth, kProgramDialogHeight)));
  const QFileInfo current(pathEdit_->text());
  // Starts in the folder of the current path with its file selected; an empty path keeps the
  // dialog's default folder.
  if (!pathEdit_->text().isEmpty()) {
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  pathEdit_->setText(dialog.selectedFiles().first());
  // The chosen file goes through StorePath like typed text.
  StorePath();
}

// After the host loads a file into the selected profile, the device record is read back, the
// selection is restored over the fresh record's own, and the result is applied. Edits to other
// profiles that were not yet applied are replaced by the device's values.
void ProfileManagerWindow::Import() {
  const int selected = state_.Selected();
  host_->ImportProfile(selected);
  state_ = host_->DeviceRecord();
  state_.selected = selected;
  ShowProfile(selected);
  host_->ApplyProfileRecord(state_);
}

}  // namespace profile
