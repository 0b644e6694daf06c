#include "ui/message_box/message_box_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QKeyEvent>
#include <QScreen>

#include "common/paths.h"
#include "device/language_text.h"
#include "skin/caption_look.h"
#include "skin/control_names.h"
#include "skin/qt/skin_view.h"

namespace ui {
namespace {

namespace names = skin_names;

using skin::kRed;
using skin::kWhite;

// A static caption: shows text only, never reacts to the mouse.
skin::CaptionStyle StaticCaption(int size, std::uint8_t style, skin::Colour colour) {
  skin::CaptionStyle caption = skin::CaptionStyle::WithFont({size, style, colour});
  caption.disable = true;
  caption.multiLine = true;
  return caption;
}

skin::CaptionStyle ButtonCaption() { return skin::FontCaption(12, skin::kBold, kWhite, 0); }

}  // namespace

MessageBoxWindow::MessageBoxWindow(platform::Pump& pump, QWidget* placeOn)
    : SkinnedDialog(nullptr, pump), placeOn_(placeOn), image_(new skin::SkinView(this)) {
  setFocusPolicy(Qt::StrongFocus);
}

MessageBoxWindow::~MessageBoxWindow() = default;

void MessageBoxWindow::SetInterfaceFont(const std::string& family, int charset) {
  fontFamily_ = family;
  charset_ = charset;
}

int MessageBoxWindow::Run(const std::u16string& title, const std::u16string& message,
                          const std::u16string& secondMessage) {
  return ShowMessage(paths::SkinsDir(), names::message::kFile, title, message, secondMessage);
}

int MessageBoxWindow::ShowMessage(const std::filesystem::path& skinFolder,
                                  const std::string& skinFile, const std::u16string& title,
                                  const std::u16string& message,
                                  const std::u16string& secondMessage) {
  // A call from a wait inside a showing box (a device event, say) would pull the skin from under
  // the first one; it answers "cancel" instead.
  if (skin_ || pump_.Terminating()) return kCancel;

  skin_ = skin::CreateSkin(skinFolder, skinFile, this, image_,
                           [this](skin::TSkin&, skin::TSkinButton& button) { ElementClick(button); },
                           0, 0, &pump_);
  if (!skin_) return kCancel;
  if (!fontFamily_.empty()) skin_->SetSkinFont(fontFamily_, charset_, false);
  SetTexts(title.empty() ? device::LanguageText(language_entry::kWarning) : title, message,
           secondMessage);
  skin_->Flush(true);
  Place();

  // The answer comes from a click or a key; a program that ends meanwhile answers "cancel".
  // Afterwards the window the box came from is active again.
  const QPointer<QWidget> wasActive = QApplication::activeWindow();
  const int answer = RunModal(wasActive);
  skin_.reset();
  return answer;
}

void MessageBoxWindow::SetTexts(const std::u16string& title, const std::u16string& message,
                                const std::u16string& secondMessage) {
  skin_->SetCaptionStyle(names::popup::kTitle, title, StaticCaption(14, skin::kBold, kRed));
  skin_->SetCaptionStyle(names::message::kCaptionMessage, message,
                         StaticCaption(10, skin::kBold, kWhite));
  skin_->SetCaptionStyle(names::message::kCaptionMessage1, secondMessage,
                         StaticCaption(10, skin::kBold, kWhite));
  const std::u16string ok = device::LanguageText(language_entry::kOk);
  skin_->SetCaptionStyle(names::message::kOk1, ok, ButtonCaption());
  skin_->SetCaptionStyle(names::popup::kOk, ok, ButtonCaption());
  skin_->SetCaptionStyle(names::popup::kCancel, device::LanguageText(language_entry::kCancel),
                         ButtonCaption());
}

// Centred on the main window, or on the screen when there is none to see; shaped by the mask
// with white as the outside.
void MessageBoxWindow::Place() {
  QRect reference;
  if (placeOn_ && placeOn_->isVisible()) {
    reference = placeOn_->window()->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    reference = screen->availableGeometry();  // one monitor, not the middle of all of them
  }
  skin_->ApplyWindowShape({reference.left(), reference.top(), reference.left() + reference.width(),
                           reference.top() + reference.height()},
                          true, kWhite);
}

void MessageBoxWindow::ElementClick(skin::TSkinButton& button) {
  if (const int answer = CloseAnswer(button.name)) Answer(answer);
}

void MessageBoxWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Answer(kOk);
      return;
    case Qt::Key_Escape:
      Answer(kCancel);
      return;
    default:
      SkinnedDialog::keyPressEvent(event);
  }
}

// The keys go to the box itself while it shows.
void MessageBoxWindow::showEvent(QShowEvent* event) {
  SkinnedDialog::showEvent(event);
  setFocus();
}

// Closed by the desktop (a close shortcut, the task list): the question is not answered.
void MessageBoxWindow::closeEvent(QCloseEvent* event) {
  Answer(kCancel);
  event->ignore();
}

}  // namespace ui
