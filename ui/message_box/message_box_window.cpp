#include "ui/message_box/message_box_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QKeyEvent>
#include <QScreen>
#include <limits>
#include <string_view>

#include "common/paths.h"
#include "device/language_text.h"
#include "skin/control_names.h"
#include "skin/qt/skin_view.h"

namespace ui {
namespace {

namespace names = skin_names;

// Caption colours the skins are drawn for: red titles, white text.
constexpr skin::Colour kRed = skin::Rgb(255, 0, 0);
constexpr skin::Colour kWhite = skin::Rgb(255, 255, 255);

// The elements that close the box, with the answer each gives.
struct CloseElement {
  std::string_view name;
  int result;
};
constexpr CloseElement kCloseElements[] = {
    {names::message::kOk1, MessageBoxWindow::kOk},
    {names::popup::kOk, MessageBoxWindow::kOk},
    {names::popup::kAltOk, MessageBoxWindow::kOk},
    {names::popup::kCancel, MessageBoxWindow::kCancel},
    {names::popup::kExit, MessageBoxWindow::kCancel},
    {names::popup::kAltCancle, MessageBoxWindow::kCancel},
    {names::popup::kAltExit, MessageBoxWindow::kCancel},
    {names::popup::kAltCancel, MessageBoxWindow::kCancel},
};

// A static caption: shows text only, never reacts to the mouse.
skin::CaptionStyle StaticCaption(int size, std::uint8_t style, skin::Colour colour) {
  skin::CaptionStyle caption = skin::CaptionStyle::WithFont({size, style, colour});
  caption.disable = true;
  caption.multiLine = true;
  return caption;
}

skin::CaptionStyle ButtonCaption() {
  return skin::CaptionStyle::WithFont({12, skin::kBold, kWhite});
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(platform::Pump& pump, QWidget* placeOn)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      pump_(pump),
      placeOn_(placeOn),
      image_(new skin::SkinView(this)) {
  setWindowModality(Qt::ApplicationModal);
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

  result_ = 0;
  const QPointer<QWidget> wasActive = QApplication::activeWindow();
  show();
  raise();
  activateWindow();
  setFocus();
  // The answer comes from a click or a key; a program that ends meanwhile answers "cancel".
  while (result_ == 0 && !pump_.Terminating())
    pump_.WaitFor([this] { return result_ != 0; }, std::numeric_limits<platform::Tick>::max() / 2);
  hide();
  skin::GiveActivationBack(wasActive);  // the window the box came from
  skin_.reset();
  return result_ == 0 ? kCancel : result_;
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
  for (const CloseElement& element : kCloseElements)
    if (button.name == element.name) Answer(element.result);
}

void MessageBoxWindow::Answer(int result) {
  if (skin_ && result_ == 0) result_ = result;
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
      QWidget::keyPressEvent(event);
  }
}

// Closed by the desktop (a close shortcut, the task list): the question is not answered.
void MessageBoxWindow::closeEvent(QCloseEvent* event) {
  Answer(kCancel);
  event->ignore();
}

}  // namespace ui
