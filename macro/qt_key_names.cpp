/*
 * Links evdev-style scan codes to Qt keys in both directions through one table. SystemName looks
 * up a scan code and extended flag and returns Qt's native text for that key.
 * ScanInputFromKeyEvent prefers the native scan code. When that is 0, it searches the same table
 * in reverse by Qt key, with the keypad modifier counted as part of the key. Keys missing from the
 * table get no name and no scan input, which includes left/right modifiers and the ISO key.
 */
#include "macro/qt_key_names.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace macro {
namespace {

// One table row: a scan code, whether it is the extended form of that code, and the Qt key found
// there.
struct QtKeyPlace {
  std::uint16_t scanCode;
  bool extended;
  int key;  // Qt::Key, with Qt::KeypadModifier for number-pad keys
};

// OR-ing the keypad modifier into the key value separates number-pad keys from main keys with the
// same Qt::Key. Example: Key_7 is scan 8, while Key_7 | kPad is scan 71.
constexpr int kPad = Qt::KeypadModifier;

// Keys whose meaning does not depend on the left/right side. The ISO key beside left Shift
// (scan code 86) depends on the layout and is left to the table.
constexpr QtKeyPlace kPlaces[] = {
    {1, false, Qt::Key_Escape},
    {2, false, Qt::Key_1},
    {3, false, Qt::Key_2},
    {4, false, Qt::Key_3},
    {5, false, Qt::Key_4},
    {6, false, Qt::Key_5},
    {7, false, Qt::Key_6},
    {8, false, Qt::Key_7},
    {9, false, Qt::Key_8},
    {10, false, Qt::Key_9},
    {11, false, Qt::Key_0},
    {12, false, Qt::Key_Minus},
    {13, false, Qt::Key_Equal},
    {14, false, Qt::Key_Backspace},
    {15, false, Qt::Key_Tab},
    {16, false, Qt::Key_Q},
    {17, false, Qt::Key_W},
    {18, false, Qt::Key_E},
    {19, false, Qt::Key_R},
    {20, false, Qt::Key_T},
    {21, false, Qt::Key_Y},
    {22, false, Qt::Key_U},
    {23, false, Qt::Key_I},
    {24, false, Qt::Key_O},
    {25, false, Qt::Key_P},
    {26, false, Qt::Key_BracketLeft},
    {27, false, Qt::Key_BracketRight},
    {28, false, Qt::Key_Return},
    {30, false, Qt::Key_A},
    {31, false, Qt::Key_S},
    {32, false, Qt::Key_D},
    {33, false, Qt::Key_F},
    {34, false, Qt::Key_G},
    {35, false, Qt::Key_H},
    {36, false, Qt::Key_J},
    {37, false, Qt::Key_K},
    {38, false, Qt::Key_L},
    {39, false, Qt::Key_Semicolon},
    {40, false, Qt::Key_Apostrophe},
    {41, false, Qt::Key_QuoteLeft},
    {43, false, Qt::Key_Backslash},
    {44, false, Qt::Key_Z},
    {45, false, Qt::Key_X},
    {46, false, Qt::Key_C},
    {47, false, Qt::Key_V},
    {48, false, Qt::Key_B},
    {49, false, Qt::Key_N},
    {50, false, Qt::Key_M},
    {51, false, Qt::Key_Comma},
    {52, false, Qt::Key_Period},
    {53, false, Qt::Key_Slash},
    {55, false, Qt::Key_Asterisk | kPad},
    {57, false, Qt::Key_Space},
    {58, false, Qt::Key_CapsLock},
    {59, false, Qt::Key_F1},
    {60, false, Qt::Key_F2},
    {61, false, Qt::Key_F3},
    {62, false, Qt::Key_F4},
    {63, false, Qt::Key_F5},
    {64, false, Qt::Key_F6},
    {65, false, Qt::Key_F7},
    {66, false, Qt::Key_F8},
    {67, false, Qt::Key_F9},
    {68, false, Qt::Key_F10},
    {69, false, Qt::Key_Pause},
    {70, false, Qt::Key_ScrollLock},
    {71, false, Qt::Key_7 | kPad},
    {72, false, Qt::Key_8 | kPad},
    {73, false, Qt::Key_9 | kPad},
    {74, false, Qt::Key_Minus | kPad},
    {75, false, Qt::Key_4 | kPad},
    {76, false, Qt::Key_5 | kPad},
    {77, false, Qt::Key_6 | kPad},
    {78, false, Qt::Key_Plus | kPad},
    {79, false, Qt::Key_1 | kPad},
    {80, false, Qt::Key_2 | kPad},
    {81, false, Qt::Key_3 | kPad},
    {82, false, Qt::Key_0 | kPad},
    {83, false, Qt::Key_Period | kPad},
    {87, false, Qt::Key_F11},
    {88, false, Qt::Key_F12},
    {100, false, Qt::Key_F13},
    {101, false, Qt::Key_F14},
    {102, false, Qt::Key_F15},
    {103, false, Qt::Key_F16},
    {104, false, Qt::Key_F17},
    {105, false, Qt::Key_F18},
    {106, false, Qt::Key_F19},
    {107, false, Qt::Key_F20},
    {108, false, Qt::Key_F21},
    {109, false, Qt::Key_F22},
    {110, false, Qt::Key_F23},
    {118, false, Qt::Key_F24},
    {28, true, Qt::Key_Enter | kPad},
    {53, true, Qt::Key_Slash | kPad},
    {55, true, Qt::Key_Print},
    {69, true, Qt::Key_NumLock},
    {71, true, Qt::Key_Home},
    {72, true, Qt::Key_Up},
    {73, true, Qt::Key_PageUp},
    {75, true, Qt::Key_Left},
    {77, true, Qt::Key_Right},
    {79, true, Qt::Key_End},
    {80, true, Qt::Key_Down},
    {81, true, Qt::Key_PageDown},
    {82, true, Qt::Key_Insert},
    {83, true, Qt::Key_Delete},
    {93, true, Qt::Key_Menu},
    {241, true, Qt::Key_Hangul_Hanja},
    {242, true, Qt::Key_Hangul},
};

}  // namespace

// The first row matching both the scan code and the extended flag gives the name. Example: (28,
// false) is Return and (28, true) is the keypad Enter. Left Shift (42) has no row, so the result
// is empty.
std::u16string QtKeyNamer::SystemName(std::uint16_t scanCode, bool extended) const {
  for (const QtKeyPlace& place : kPlaces) {
    if (place.scanCode != scanCode || place.extended != extended) continue;
    QString text = QKeySequence(place.key).toString(QKeySequence::NativeText);
    return text.toStdU16String();
  }
  return {};
}

std::optional<ScanInput> ScanInputFromKeyEvent(const QKeyEvent& event) {
  std::uint8_t release = event.type() == QEvent::KeyRelease ? key_flags::kRelease : 0;
  // A nonzero native code is converted directly. The release flag is added only when that
  // conversion gives a result.
  if (event.nativeScanCode() != 0) {
    std::optional<ScanInput> input = ScanInputFromNativeScanCode(event.nativeScanCode());
    if (input) input->flags |= release;
    return input;
  }
  // Only the keypad modifier joins the key, so Shift or Ctrl held down does not change the match.
  // Example: Key_Enter with KeypadModifier finds (28, extended), while Key_Return finds (28,
  // plain).
  int key = event.key() | ((event.modifiers() & Qt::KeypadModifier) ? kPad : 0);
  for (const QtKeyPlace& place : kPlaces) {
    if (place.key != key) continue;
    // The extended flag comes from the matched row, and the release flag from the event type.
    return ScanInput{place.scanCode,
                     std::uint8_t((place.extended ? key_flags::kExtended : 0) | release)};
  }
  return std::nullopt;
}

}  // namespace macro
