/*
 * Shows a borderless, application-modal dialog and runs it in a loop of the program's own message
 * pump until it hides or the program ends. It also maps skin element names to the answer that
 * closes it. RunModal resets the result to 0 before showing, so Answer accepts only the first
 * answer given during a run.
 */
#include "skin/qt/skinned_dialog.h"

#include <limits>

#include "skin/control_names.h"
#include "skin/qt/skin_view.h"

namespace skin {

namespace {

namespace popup = skin_names::popup;

struct CloseElement {
  std::string_view name;
  int answer;
};
constexpr CloseElement kCloseElements[] = {
    {popup::kOk, SkinnedDialog::kOk},          {skin_names::message::kOk1, SkinnedDialog::kOk},
    {popup::kAltOkUpper, SkinnedDialog::kOk},  {popup::kAltOk, SkinnedDialog::kOk},
    {popup::kCancel, SkinnedDialog::kCancel},  {popup::kExit, SkinnedDialog::kCancel},
    {popup::kAltCancel, SkinnedDialog::kCancel}, {popup::kAltCancle, SkinnedDialog::kCancel},
    {popup::kAltExit, SkinnedDialog::kCancel},
};

}  // namespace

SkinnedDialog::SkinnedDialog(QWidget* parent, platform::Pump& pump)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), pump_(pump) {
  setWindowModality(Qt::ApplicationModal);
}

int SkinnedDialog::CloseAnswer(std::string_view name) {
  for (const CloseElement& element : kCloseElements)
    if (name == element.name) return element.answer;
  return 0;
}

void SkinnedDialog::Answer(int answer) {
  // result() stays 0 only until the first done() of a run, so later answers in the same run are
  // ignored, and a hidden window takes none.
  if (isVisible() && result() == 0) done(answer);
}

int SkinnedDialog::RunModal(QWidget* returnTo) {
  // Without this reset, an answer left over from the previous run would make Answer ignore every
  // answer of this one.
  setResult(0);
  show();
  raise();
  activateWindow();
  // Each wait can return early, so the loop checks visibility and program termination again before
  // waiting once more.
  while (isVisible() && !pump_.Terminating())
    pump_.WaitFor([this] { return !isVisible(); }, std::numeric_limits<platform::Tick>::max() / 2);
  hide();
  GiveActivationBack(returnTo);
  // Any other result gives kCancel, including 0 when the program ends before an answer.
  return result() == kOk ? kOk : kCancel;
}

}  // namespace skin
