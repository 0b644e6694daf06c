// The message box on Qt's offscreen platform, on the shipped "skin_message.ini": its texts, the
// answers of its close elements and keys through synthetic input, its place and shape, and the
// calls it refuses. A small skin of the tests' own offers the close elements other skins may use.
#include "ui/message_box/message_box_window.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScreen>
#include <map>

#include "device/language_text.h"
#include "platform/qt_pump.h"
#include "tests/ui/language/language_support.h"
#include "tests/ui/message_box/message_box_support.h"
#include "ui/language/language_choice.h"
#include "ui/language/language_tables.h"

namespace ui {
namespace {

// Each test gets a fresh temporary folder, English tables and one box that every Show call of the
// test reuses. The members are built in the order they are declared, so `dir` and `fonts` exist
// before `tables` needs them, and `pump` exists before `box`.
class MessageBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication("message_box_tests"); }
  void SetUp() override {
    // The small skin in the test folder serves ShowOn and the case of a picture that will not
    // load. The shipped skin serves Show.
    test::WriteMessageSkin(dir.path(), "skin_small.ini");
    tables.SetSystemLanguageId(0x0409);
    tables.ChooseLanguageTable(language::kLanguageEnglish);
    tables.InstallAsLanguageText();
  }

  // Shows the box on the shipped skin with `act` running inside its wait; the answer.
  int Show(std::function<void(MessageBoxWindow&)> act, const std::u16string& title = u"Title",
           const std::u16string& message = u"First line", const std::u16string& second = u"") {
    // This has to be posted before ShowMessage, because ShowMessage blocks in its wait and the
    // posted `act` runs from inside that wait. WhileShowing also resets `stuck` on each call.
    test::WhileShowing(pump, box, std::move(act), &stuck);
    return box.ShowMessage(test::ShippedSkins(), "skin_message.ini", title, message, second);
  }
  // The same on a skin of the test's folder.
  int ShowOn(const std::string& file, std::function<void(MessageBoxWindow&)> act) {
    test::WhileShowing(pump, box, std::move(act), &stuck);
    return box.ShowMessage(dir.path(), file, u"Title", u"Message", u"");
  }
  std::u16string Caption(MessageBoxWindow& shown, const char* name) {
    const skin::TSkinButton* b = shown.Skin() ? shown.Skin()->FindButton(name) : nullptr;
    return b ? b->caption : u"<none>";
  }

  TempDir dir;
  language::test::FakeFontDatabase fonts;
  language::LanguageTables tables{language::test::ShippedTables(), fonts, dir / "font"};
  platform::QtPump pump;
  MessageBoxWindow box{pump};
  bool stuck = false;
};

TEST_F(MessageBoxTest, AnEmptyTitleShowsTheCurrentTablesWarning) {
  ASSERT_TRUE(tables.SelectLanguage(language::kLanguageGerman));
  std::map<std::string, std::u16string> captions;
  const int answer = Show(
      [&](MessageBoxWindow& shown) {
        for (const char* name : {"Caption Title", "Caption Message", "Caption Message1",
                                 "BUTTON_OK", "BUTTON_CANCEL"})
          captions[name] = Caption(shown, name);
        test::ClickElement(shown, "BUTTON_OK");
      },
      u"", u"Alle Einstellungen", u"");
  EXPECT_FALSE(stuck);
  EXPECT_EQ(answer, MessageBoxWindow::kOk);
  EXPECT_EQ(captions["Caption Title"], u"WARNUNG!");
  EXPECT_EQ(captions["Caption Message"], u"Alle Einstellungen");
  EXPECT_EQ(captions["Caption Message1"], u"");  // an empty second message leaves it blank
  EXPECT_EQ(captions["BUTTON_OK"], u"OK");
  EXPECT_EQ(captions["BUTTON_CANCEL"], u"ABBRECHEN");
  EXPECT_EQ(box.Skin(), nullptr);  // released after the call
  EXPECT_FALSE(box.isVisible());
}

TEST_F(MessageBoxTest, TitleAndBothMessagesShowAsGiven) {
  std::map<std::string, std::u16string> captions;
  Show(
      [&](MessageBoxWindow& shown) {
        for (const char* name : {"Caption Title", "Caption Message", "Caption Message1"})
          captions[name] = Caption(shown, name);
        test::ClickElement(shown, "BUTTON_CANCEL");
      },
      u"GAMING MOUSE", u"Firmware file error!", u"(FW 1.02)");
  EXPECT_EQ(captions["Caption Title"], u"GAMING MOUSE");
  EXPECT_EQ(captions["Caption Message"], u"Firmware file error!");
  EXPECT_EQ(captions["Caption Message1"], u"(FW 1.02)");
}

TEST_F(MessageBoxTest, TheShippedSkinAnswersOkForOkAndCancelForCancelAndExit) {
  const std::map<std::string, int> answers = {
      {"BUTTON_OK", 1}, {"BUTTON_CANCEL", 2}, {"BUTTON_EXIT", 2}};
  // Every round runs a separate ShowMessage on the same box, so each answer comes only from the
  // click of its own round.
  for (const auto& [name, expected] : answers) {
    const int answer = Show([&](MessageBoxWindow& shown) { test::ClickElement(shown, name); });
    EXPECT_FALSE(stuck) << name;
    EXPECT_EQ(answer, expected) << name;
  }
}

TEST_F(MessageBoxTest, EveryCloseElementGivesItsAnswer) {
  // The extra controls are numbered 10 to 15 and lie in the band from y = 152. That is below the
  // OK and CANCEL buttons at y = 112 to 144, so a click on one never lands on another control.
  test::WriteMessageSkin(dir.path(), "skin_all.ini",
                         {"BUTTON_OK1, 10,152,40,18", "Ok, 60,152,40,18", "BUTTON_EXIT, 110,152,40,18",
                          "Cancle, 160,152,40,18", "Exit, 210,152,40,18", "Cancel, 10,174,40,18"});
  const std::map<std::string, int> answers = {
      {"BUTTON_OK1", 1},  {"BUTTON_OK", 1}, {"Ok", 1},   {"BUTTON_CANCEL", 2},
      {"BUTTON_EXIT", 2}, {"Cancle", 2},    {"Exit", 2}, {"Cancel", 2},
  };
  for (const auto& [name, expected] : answers) {
    const int answer =
        ShowOn("skin_all.ini", [&](MessageBoxWindow& shown) { test::ClickElement(shown, name); });
    EXPECT_FALSE(stuck) << name;
    EXPECT_EQ(answer, expected) << name;
  }
}

// A click on a caption must not close the box. `stillOpen` is sampled before the OK click, which
// is what ends the wait.
TEST_F(MessageBoxTest, CaptionsAreNoAnswer) {
  bool stillOpen = false;
  const int answer = Show([&](MessageBoxWindow& shown) {
    test::ClickElement(shown, "Caption Title");
    test::ClickElement(shown, "Caption Message");
    stillOpen = shown.Skin() != nullptr;
    test::ClickElement(shown, "BUTTON_OK");
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(answer, MessageBoxWindow::kOk);
}

TEST_F(MessageBoxTest, EnterConfirmsAndEscapeCancels) {
  const std::map<int, int> answers = {{Qt::Key_Return, 1}, {Qt::Key_Enter, 1}, {Qt::Key_Escape, 2}};
  // Return and the keypad's Enter both confirm.
  for (const auto& [key, expected] : answers) {
    const int answer = Show([key](MessageBoxWindow& shown) {
      // Synthetic key clicks reach only the active window, so the box is made active first.
      ASSERT_TRUE(test::MakeActive(shown));
      QTest::keyClick(&shown, Qt::Key(key));
    });
    EXPECT_FALSE(stuck) << key;
    EXPECT_EQ(answer, expected) << key;
  }
}

TEST_F(MessageBoxTest, ASkinThatCannotLoadAnswersCancelWithoutShowing) {
  int shows = 0;
  struct ShowCounter : QObject {
    int* count;
    // The filter returns false, so it counts Show events without consuming them and the box
    // behaves as usual.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++*count;
      return false;
    }
  } counter;
  counter.count = &shows;
  box.installEventFilter(&counter);
  // Two separate failure paths are checked: an ini file that is missing, and an ini file that is
  // present but whose picture is not. A count of zero shows proves that neither one reached the
  // screen.
  EXPECT_EQ(box.ShowMessage(dir.path(), "skin_missing.ini", u"T", u"M", u""),
            MessageBoxWindow::kCancel);
  std::filesystem::remove(dir / "box_normal.bmp");  // the ini is there, its picture is not
  EXPECT_EQ(box.ShowMessage(dir.path(), "skin_small.ini", u"T", u"M", u""),
            MessageBoxWindow::kCancel);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(box.Skin(), nullptr);
  box.removeEventFilter(&counter);
}

TEST_F(MessageBoxTest, TheBoxIsCentredOnItsWindowOrTheScreenAndShapedByItsMask) {
  QWidget mainWindow;
  mainWindow.setGeometry(100, 80, 640, 400);
  mainWindow.show();
  QRect placed;
  QRegion shape;
  box.SetPlaceOn(&mainWindow);
  int answer = Show([&](MessageBoxWindow& shown) {
    placed = shown.frameGeometry();
    shape = shown.mask();
    test::ClickElement(shown, "BUTTON_OK");
  });
  EXPECT_EQ(answer, MessageBoxWindow::kOk);
  EXPECT_FALSE(stuck);
  // The 460 x 232 size belongs to the shipped skin_message.ini and not to the tests' 300 x 200
  // skin. Its middle is therefore (230, 116), which is the point checked inside the mask.
  EXPECT_EQ(placed.size(), QSize(460, 232));
  EXPECT_EQ(placed.center(), mainWindow.frameGeometry().center());
  // Shaped: the rounded corners are outside, the middle inside.
  EXPECT_FALSE(shape.isEmpty());
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_TRUE(shape.contains(QPoint(230, 116)));

  mainWindow.hide();  // a hidden main window is no place: the screen is
  answer = Show([&](MessageBoxWindow& shown) {
    placed = shown.frameGeometry();
    // Closing the box without using an element counts as no answer, so the expected answer is
    // cancel.
    shown.close();  // closed by the desktop: not answered
  });
  EXPECT_FALSE(stuck);
  EXPECT_EQ(answer, MessageBoxWindow::kCancel);
  const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
  // A tolerance of one pixel allows for integer halving when the box and the screen differ by an
  // odd number of pixels.
  EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 1);
}

TEST_F(MessageBoxTest, ACallWhileABoxShowsAnswersCancelAndLeavesTheFirstAlone) {
  int nested = 0;
  const int answer = Show([&](MessageBoxWindow& shown) {
    // This nested call is made from inside the first box's wait. It must return cancel at once,
    // and the first box must still take the OK click that follows.
    nested = shown.ShowMessage(test::ShippedSkins(), "skin_message.ini", u"Again", u"", u"");
    test::ClickElement(shown, "BUTTON_OK");
  });
  EXPECT_EQ(nested, MessageBoxWindow::kCancel);
  EXPECT_EQ(answer, MessageBoxWindow::kOk);
}

TEST_F(MessageBoxTest, AProgramThatEndsWhileTheBoxShowsGetsCancel) {
  // Terminating the pump ends the wait of the showing box.
  const int answer = Show([&](MessageBoxWindow&) { pump.Terminate(); });
  EXPECT_EQ(answer, MessageBoxWindow::kCancel);
  EXPECT_FALSE(box.isVisible());
  // No act is posted for this call, so the check also relies on a call after termination returning
  // cancel without waiting.
  EXPECT_EQ(box.ShowMessage(test::ShippedSkins(), "skin_message.ini", u"T", u"M", u""),
            MessageBoxWindow::kCancel);
}

}  // namespace
}  // namespace ui
