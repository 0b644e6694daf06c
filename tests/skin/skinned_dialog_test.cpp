// The frame of the skinned modal windows: which skin elements close one with which answer, and
// the modal loop, which waits in the message pump and ends on the window's answer or on the
// program's end.
#include "skin/qt/skinned_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/qt_pump.h"
#include "tests/support/qt_application.h"

namespace {

using skin::SkinnedDialog;

TEST(SkinnedDialogCloseNames, EverySpellingOfTheSkinsClosesWithItsAnswer) {
  const struct {
    const char* name;
    int answer;
  } cases[] = {
      {"BUTTON_OK", SkinnedDialog::kOk},        {"BUTTON_OK1", SkinnedDialog::kOk},
      {"OK", SkinnedDialog::kOk},               {"Ok", SkinnedDialog::kOk},
      {"BUTTON_CANCEL", SkinnedDialog::kCancel}, {"BUTTON_EXIT", SkinnedDialog::kCancel},
      {"Cancel", SkinnedDialog::kCancel},       {"Cancle", SkinnedDialog::kCancel},
      {"Exit", SkinnedDialog::kCancel},
      // Other elements, and near misses, close nothing.
      {"ok", 0}, {"BUTTON_OK2", 0}, {"Profile Apply", 0}, {"BUTTON_CANCEL ", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SkinnedDialog::CloseAnswer(c.name), c.answer) << c.name;
}

class SkinnedDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("skin_qt_tests");
  }

  platform::QtPump pump;
  QWidget owner;
  SkinnedDialog dialog{&owner, pump};
};

// The answer is what the window closed with; a window closed without kOk (Escape's reject, a
// result of its own) answers cancel. The pump's timers run while the window waits, and the
// window is hidden afterwards.
TEST_F(SkinnedDialogTest, RunEndsWithTheAnswerTheWindowClosedWith) {
  owner.show();
  const struct {
    int closedWith;
    int answer;
  } cases[] = {{SkinnedDialog::kOk, SkinnedDialog::kOk},
               {SkinnedDialog::kCancel, SkinnedDialog::kCancel},
               {QDialog::Rejected, SkinnedDialog::kCancel},
               {7, SkinnedDialog::kCancel}};
  for (const auto& c : cases) {
    bool shown = false;
    pump.StartTimer(
        10,
        [&] {
          shown = dialog.isVisible();
          dialog.done(c.closedWith);
        },
        false);
    EXPECT_EQ(dialog.RunModal(&owner), c.answer) << c.closedWith;
    EXPECT_TRUE(shown) << c.closedWith;
    EXPECT_FALSE(dialog.isVisible());
  }
}

// A program that ends while the window waits ends the wait: the answer is cancel, and a run
// started afterwards returns at once.
TEST_F(SkinnedDialogTest, TheProgramsEndAnswersCancel) {
  QTimer::singleShot(10, &dialog, [&] { pump.Terminate(); });
  EXPECT_EQ(dialog.RunModal(nullptr), SkinnedDialog::kCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.RunModal(nullptr), SkinnedDialog::kCancel);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
