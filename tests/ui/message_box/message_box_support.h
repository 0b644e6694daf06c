#pragma once
// Helpers for the message box tests: a small skin with the box's elements, the shipped language
// tables, and synthetic clicks on a showing box from inside its wait.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>

#include "skin/qt/skin_view.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/qt_application.h"
#include "tests/support/temp_dir.h"
#include "ui/message_box/message_box_window.h"

namespace ui::test {

// The skin set the build generates into bin/skins.
inline std::filesystem::path ShippedSkins() {
  const char* bin = std::getenv("ZENTAK_BIN_DIR");
  return std::filesystem::path(bin ? bin : "bin") / "skins";
}

using test_support::EnsureApplication;

// A 300 x 200 box: title, two message lines, an OK and a CANCEL button, and an outline 4 pixels
// inside its edges. `extra` adds control lines (numbered from 10) for
// the free band from y = 150 down.
inline void WriteMessageSkin(const std::filesystem::path& folder, const std::string& file,
                             const std::vector<std::string>& extra = {}) {
  using namespace skin;
  using skin::test::Bmp24;
  using skin::test::Solid;
  TempDir::Write(folder / "box_normal.bmp", Bmp24(Solid(300, 200, Rgb(30, 32, 38))));
  TempDir::Write(folder / "box_over.bmp", Bmp24(Solid(300, 200, Rgb(46, 51, 61))));
  TempDir::Write(folder / "box_down.bmp", Bmp24(Solid(300, 200, Rgb(224, 36, 47))));
  Bitmap mask = Solid(300, 200, Rgb(255, 255, 255));
  mask.Fill({4, 4, 296, 196}, Rgb(0, 0, 0));
  TempDir::Write(folder / "box_mask.bmp", Bmp24(mask));
  std::string ini =
      "[SCREEN]\nNormal=box_normal.bmp\nOver=box_over.bmp\nDown=box_down.bmp\nMask=box_mask.bmp\n"
      "[BUTTONPOS]\n"
      "1=Caption Title, 10,10,280,26\n"
      "2=Caption Message, 10,42,280,24\n"
      "3=Caption Message1, 10,70,280,24\n"
      "4=BUTTON_OK, 30,112,100,32\n"
      "5=BUTTON_CANCEL, 170,112,100,32\n";
  for (std::size_t i = 0; i < extra.size(); ++i) ini += std::to_string(10 + i) + "=" + extra[i] + "\n";
  TempDir::Write(folder / file, ini);
}

// Waits until the box is the active window. The offscreen platform keeps a hidden window as the
// focus window, so that showing it again changes nothing and it never becomes active; the focus
// is taken away first then.
inline bool MakeActive(QWidget& box) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    QCoreApplication::processEvents();
    if (box.isActiveWindow()) return true;
    static QWindow* focusSink = new QWindow;  // lives as long as the application
    focusSink->setGeometry(0, 0, 1, 1);
    focusSink->show();
    focusSink->requestActivate();
    QCoreApplication::processEvents();
    focusSink->hide();
    box.activateWindow();
    if (QTest::qWaitForWindowActive(&box, 200)) return true;
  }
  return box.isActiveWindow();
}

// Clicks a control of the showing box with real mouse events on its image.
inline void ClickElement(MessageBoxWindow& box, const std::string& name) {
  ASSERT_TRUE(MakeActive(box)) << "the box never became active";
  ASSERT_TRUE(box.Skin());
  const skin::TSkinButton* button = box.Skin()->FindButton(name);
  ASSERT_TRUE(button) << name;
  const skin::Rect& r = button->skinRect;
  const QPoint at(r.left + r.Width() / 2, r.top + r.Height() / 2);
  auto* view = box.findChild<skin::SkinView*>();  // the box keeps one image for all calls
  ASSERT_TRUE(view);
  QTest::mouseMove(view, at);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  QTest::mouseRelease(view, Qt::LeftButton, {}, at);
}

// Runs `act` inside the box's wait, once it shows. Should `act` leave the box open, it is closed
// after a while (answer "cancel") and `stuck` tells.
inline void WhileShowing(platform::Pump& pump, MessageBoxWindow& box,
                         std::function<void(MessageBoxWindow&)> act, bool* stuck) {
  static int calls = 0;
  const int call = ++calls;
  *stuck = false;
  pump.Post([&box, act = std::move(act), stuck, call] {
    act(box);
    QTimer::singleShot(3000, &box, [&box, stuck, call] {
      if (call == calls && box.Skin()) {
        *stuck = true;
        box.close();
      }
    });
  });
}

}  // namespace ui::test
