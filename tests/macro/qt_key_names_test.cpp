/*
 * Checks how Qt-based key naming turns scan codes into display names. It also checks how key
 * events become a scan code plus release and extended flags. The code comes from the native scan
 * code when there is one, and from the Qt key and keypad modifier otherwise.
 */
#include "macro/qt_key_names.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include <linux/input-event-codes.h>

using macro::ScanInput;
namespace key_flags = macro::key_flags;

namespace {

class QtKeyNames : public ::testing::Test {
 protected:
  // A QGuiApplication must exist before Qt key names or events are used. It is created once, and
  // argc and argv stay static for its lifetime.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_key_names_test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  macro::QtKeyNamer namer;
};

QKeyEvent Event(QEvent::Type type, int key, quint32 nativeScanCode,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return QKeyEvent(type, key, modifiers, nativeScanCode, 0, 0);
}

}  // namespace

TEST_F(QtKeyNames, PlainAndExtendedKeysGetQtNamesModifiersKeepTheTable) {
  EXPECT_EQ(namer.SystemName(30, false), u"A");
  EXPECT_EQ(namer.SystemName(59, false), u"F1");
  EXPECT_EQ(namer.SystemName(71, true), u"Home");
  // Unextended 71 gets a different name from 8, so the two 7 keys stay distinguishable.
  EXPECT_FALSE(namer.SystemName(71, false).empty());  // the keypad 7, named by Qt
  EXPECT_NE(namer.SystemName(71, false), namer.SystemName(8, false));  // unlike the digit 7
  // These codes give empty names from SystemName, while IdentifyKey still names extended 29 as
  // R-CTRL.
  EXPECT_EQ(namer.SystemName(29, false), u"");
  EXPECT_EQ(namer.SystemName(54, true), u"");
  EXPECT_EQ(namer.SystemName(86, false), u"");

  EXPECT_EQ(macro::IdentifyKey(29, key_flags::kExtended, namer).name, u"R-CTRL");
  EXPECT_EQ(macro::NameKeyCode(0x04, namer), u"A");
  EXPECT_EQ(macro::NameKeyCode(0x80CD, namer), u"Play/Pause");
}

TEST_F(QtKeyNames, KeyEventsGiveScanCodeAndFlags) {
  using In = std::optional<ScanInput>;
  // X11 and Wayland report the evdev code plus 8.
  EXPECT_EQ(macro::ScanInputFromKeyEvent(Event(QEvent::KeyPress, Qt::Key_A, KEY_A + 8)),
            (In{{30, 0}}));
  EXPECT_EQ(macro::ScanInputFromKeyEvent(Event(QEvent::KeyRelease, Qt::Key_A, KEY_A + 8)),
            (In{{30, key_flags::kRelease}}));
  EXPECT_EQ(
      macro::ScanInputFromKeyEvent(Event(QEvent::KeyRelease, Qt::Key_Control, KEY_RIGHTCTRL + 8)),
      (In{{29, std::uint8_t(key_flags::kExtended | key_flags::kRelease)}}));
  // Without a native scan code (synthetic events) the Qt key decides.
  EXPECT_EQ(macro::ScanInputFromKeyEvent(Event(QEvent::KeyPress, Qt::Key_Home, 0)),
            (In{{71, key_flags::kExtended}}));
  EXPECT_EQ(macro::ScanInputFromKeyEvent(
                Event(QEvent::KeyPress, Qt::Key_7, 0, Qt::KeypadModifier)),
            (In{{71, 0}}));
  // Without a native code, the keypad modifier is what separates keypad 7 (71) from digit 7 (8).
  EXPECT_EQ(macro::ScanInputFromKeyEvent(Event(QEvent::KeyPress, Qt::Key_7, 0)), (In{{8, 0}}));
  // A bare Shift without a native code and the power key both give no input.
  EXPECT_EQ(macro::ScanInputFromKeyEvent(Event(QEvent::KeyPress, Qt::Key_Shift, 0)), In{});
  EXPECT_EQ(macro::ScanInputFromKeyEvent(Event(QEvent::KeyPress, Qt::Key_PowerOff, KEY_POWER + 8)),
            In{});
}
