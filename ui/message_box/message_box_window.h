#pragma once
// The program's own message box: a borderless, skinned modal window that shows a title and up
// to two lines of message and tells whether the user confirmed. Every confirmation and warning of
// the program goes through it. The window is made once and reused; each call loads its skin,
// waits for the answer in the message pump and releases the skin again.
//
// Which of its close elements a skin offers decides whether the box is a notice (one OK) or a
// question (OK and CANCEL). Enter answers OK, Escape cancel.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/pump.h"
#include "skin/qt/skinned_dialog.h"
#include "skin/skin.h"

namespace skin {
class SkinView;
}

namespace ui {

class MessageBoxWindow : public skin::SkinnedDialog {
  Q_OBJECT
 public:
  // `placeOn` is the window the box centres on (the main window); none, or a hidden one, means
  // the screen.
  explicit MessageBoxWindow(platform::Pump& pump, QWidget* placeOn = nullptr);
  ~MessageBoxWindow() override;

  // The usual call: the box on "skin_message.ini" of the program's skins.
  int Run(const std::u16string& title, const std::u16string& message,
          const std::u16string& secondMessage);
  // Shows the box on a skin file and waits for the answer: kOk or kCancel; kCancel without
  // showing anything when the skin cannot be loaded, when the program is ending, or when a box
  // is showing already. An empty title shows the language table's "WARNING!".
  int ShowMessage(const std::filesystem::path& skinFolder, const std::string& skinFile,
                  const std::u16string& title, const std::u16string& message,
                  const std::u16string& secondMessage);

  // The interface font of the current language (family, character set) for the captions.
  void SetInterfaceFont(const std::string& family, int charset);
  void SetPlaceOn(QWidget* placeOn) { placeOn_ = placeOn; }

  // The skin while the box shows, otherwise none.
  skin::TSkin* Skin() const { return skin_.get(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ElementClick(skin::TSkinButton& button);
  void SetTexts(const std::u16string& title, const std::u16string& message,
                const std::u16string& secondMessage);
  void Place();

  QWidget* placeOn_;
  skin::SkinView* image_;  // shows every call's skin
  std::unique_ptr<skin::TSkin> skin_;
  std::string fontFamily_;
  int charset_ = 1;
};

}  // namespace ui
