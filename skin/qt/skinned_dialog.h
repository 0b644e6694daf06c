#pragma once
// The frame of the program's skinned modal windows (message box, profile manager, colour, macro
// and update windows): a borderless application-modal dialog, the names of the skin elements
// that close one, and the one modal loop they all run in.
#include <QDialog>
#include <string_view>

#include "platform/pump.h"

namespace skin {

class SkinnedDialog : public QDialog {
  Q_OBJECT
 public:
  // What a run answers.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  SkinnedDialog(QWidget* parent, platform::Pump& pump);

  // The answer a click on the skin element `name` closes the window with: kOk for "BUTTON_OK",
  // "BUTTON_OK1", "OK" and "Ok"; kCancel for "BUTTON_CANCEL", "BUTTON_EXIT", "Cancel", "Cancle"
  // and "Exit" (the skins use all of these spellings); 0 for any other element.
  static int CloseAnswer(std::string_view name);

  // Shows the window and waits in the message pump until it closes (done()) or the program
  // ends. Device events, timers and posted work run meanwhile as in every other wait of the
  // program. Then the window is hidden and `returnTo`, the window it came from, is active again.
  // kOk when it closed with kOk, otherwise kCancel.
  int RunModal(QWidget* returnTo);

  // Closes the showing window with `answer`; the first answer of a run is the one it gives.
  void Answer(int answer);

 protected:
  platform::Pump& pump_;
};

}  // namespace skin
