// Recording through the application-wide event filter: synthetic key and mouse events with
// native scan codes and chosen timestamps, delivered to a window as the platform delivers them.
#include "macro/qt_input_hooks.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <vector>

#include "macro/qt_key_names.h"
#include "tests/support/temp_dir.h"

using macro::FunctionRecord;
using macro::MacroEditor;

namespace {

// X11 and Wayland native scan codes are evdev codes plus 8.
constexpr quint32 Native(int evdev) { return quint32(evdev + 8); }

// Stands in for the window's answers to the hooks; each answer is a plain field that a test can
// flip between events.
class FakeTarget : public macro::InputTarget {
 public:
  bool WindowActive() const override { return active; }
  bool CaptureFocused() const override { return capture; }
  bool OnOwnSurface(QPointF) const override { return surface; }
  bool SkinControlActive() const override { return skinControl; }
  bool active = true, capture = false, surface = true, skinControl = false;
};

// Counts the input that gets through the filter.
class CountingWindow : public QWindow {
 public:
  // Counts only the events that reach the window, so a zero shows the filter swallowed them.
  int keys = 0, mouse = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
  void keyReleaseEvent(QKeyEvent*) override { ++keys; }
  void mousePressEvent(QMouseEvent*) override { ++mouse; }
  void mouseReleaseEvent(QMouseEvent*) override { ++mouse; }
};

class CaptureView : public macro::MacroEditorView {
 public:
  // Keeps the last captured word and name so the capture test can check them.
  void KeyCaptured(std::uint16_t word, const std::u16string& name) override {
    capturedWord = word, capturedName = name;
  }
  std::uint16_t capturedWord = 0;
  std::u16string capturedName;
};

class QtInputHooksTest : public ::testing::Test {
 protected:
  // Creates the one QGuiApplication that events and windows need, once per process. argc and argv
  // are static because Qt keeps referring to them for the application's lifetime.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_input_hooks_test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  // Every test works on a single entry "M", selected in the editor, with the hooks connected
  // before any recording starts.
  void SetUp() override {
    dir.UseAsRoots();
    editor.SetView(&view);
    editor.SetHooks(&hooks);
    library.Add(u"M");
    editor.SelectEntry(0);
  }

  // Sends the event to the window through sendEvent, so it passes any installed event filter
  // first. It carries the native scan code and the timestamp that the recorder reads.
  void Key(QEvent::Type type, int evdev, quint64 time, bool autoRepeat = false) {
    QKeyEvent event(type, 0, Qt::NoModifier, Native(evdev), 0, 0, QString(), autoRepeat);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(&window, &event);
  }
  void Tap(int evdev, quint64 down, quint64 up) {
    Key(QEvent::KeyPress, evdev, down);
    Key(QEvent::KeyRelease, evdev, up);
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, quint64 time) {
    QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(&window, &event);
  }
  // Returns the recorded list as raw 16-bit words, for comparing against the expected encodings.
  std::vector<std::uint16_t> Words() const {
    std::vector<std::uint16_t> words;
    for (int i = 0; i < editor.List().Count(); ++i)
      words.push_back(editor.List().Line(i).Event().Word());
    return words;
  }
  void SetOptions(std::uint8_t options, int fixedDelay = 20) {
    library.Working().recordingOptions = options;
    library.Working().SetFixedDelay(fixedDelay);
  }

  TempDir dir;
  macro::MacroLibrary library;
  macro::QtKeyNamer namer;
  CaptureView view;
  MacroEditor editor{library, namer};
  FakeTarget target;
  macro::QtInputHooks hooks{editor, target};
  CountingWindow window;
};

using WordList = std::vector<std::uint16_t>;

TEST_F(QtInputHooksTest, PressWaitReleaseRecordsDownDelayUp) {
  editor.StartStopFromButton();
  ASSERT_TRUE(hooks.KeyboardInstalled());
  Tap(KEY_A, 100000, 100120);
  // Press 0x0004, then the 120 ms gap as 0xC000 + 120 = 0xC078, then the release 0x4004, which is
  // the press word with 0x4000 added.
  EXPECT_EQ(Words(), (WordList{0x0004, 0xC078, 0x4004}));
  EXPECT_EQ(editor.List().Line(0).text, u"A");
  EXPECT_EQ(editor.List().Line(1).text, u"120 ms");
  EXPECT_EQ(window.keys, 0);  // swallowed while recording
  editor.StartStopFromButton();
  EXPECT_FALSE(hooks.KeyboardInstalled());
  EXPECT_EQ(library.Entry(0).block.eventCount, 3);
  Tap(KEY_A, 200000, 200010);  // no hook, no recording; the window gets the keys
  EXPECT_EQ(window.keys, 2);
  EXPECT_EQ(library.Entry(0).block.eventCount, 3);
}

TEST_F(QtInputHooksTest, DelayOptions) {
  struct Case {
    const char* name;
    std::uint8_t options;
    int fixedDelay;
    WordList words;
  } cases[] = {
      {"measured",
       FunctionRecord::kRecordDelays,
       20,
       {0x0004, 0xC078, 0x4004, 0xC000 | 5000, 0x0005}},
      {"fixed 30",
       FunctionRecord::kRecordDelays | FunctionRecord::kUseFixedDelay,
       30,
       {0x0004, 0xC01E, 0x4004, 0xC01E, 0x0005}},
      {"fixed 0 records 1 ms",
       FunctionRecord::kRecordDelays | FunctionRecord::kUseFixedDelay,
       0,
       {0x0004, 0xC001, 0x4004, 0xC001, 0x0005}},
      {"no delays", 0, 20, {0x0004, 0x4004, 0x0005}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetOptions(c.options, c.fixedDelay);
    editor.StartStopFromButton();
    // Each case taps A for 120 ms, then presses B 7000 ms after A's release. Measured delays are
    // capped at 5000, fixed ones use the chosen value with 0 raised to 1, and without delays only
    // the key words remain.
    Tap(KEY_A, 1000, 1120);
    Key(QEvent::KeyPress, KEY_B, 1120 + 7000);  // 7 s later: at most 5000 ms
    editor.StartStopFromButton();
    EXPECT_EQ(Words(), c.words);
  }
}

TEST_F(QtInputHooksTest, AutoRepeatAddsNothing) {
  editor.StartStopFromButton();
  Key(QEvent::KeyPress, KEY_A, 0);
  Key(QEvent::KeyPress, KEY_A, 500, true);  // flagged by the platform
  Key(QEvent::KeyPress, KEY_A, 530, true);
  Key(QEvent::KeyPress, KEY_A, 560);  // or not flagged: the same key again
  Key(QEvent::KeyRelease, KEY_A, 600);
  // Only the first press and the release count. 0xC258 = 600 ms spans from the press at 0 to the
  // release at 600.
  EXPECT_EQ(Words(), (WordList{0x0004, 0xC258, 0x4004}));
  EXPECT_EQ(window.keys, 0);
}

TEST_F(QtInputHooksTest, HanjaAddsPressDelayAndReleaseEachTime) {
  editor.StartStopFromButton();
  Tap(KEY_HANJA, 0, 40);
  Tap(KEY_HANJA, 100, 140);
  // Each tap gives press, a 10 ms delay and release, regardless of the 40 ms it lasted. The gap
  // 0xC064 = 100 ms matches press to press, not the 60 ms since the release.
  EXPECT_EQ(Words(), (WordList{0x0091, 0xC00A, 0x4091, 0xC064, 0x0091, 0xC00A, 0x4091}));
}

TEST_F(QtInputHooksTest, MediaKeysRecordTheirConsumerUsage) {
  editor.StartStopFromButton();
  Tap(KEY_MUTE, 0, 10);
  // The consumer usage 0xE2 shows up with 0x1000 added for the press and 0x5000 for the release.
  EXPECT_EQ(Words(), (WordList{0x10E2, 0xC00A, 0x50E2}));
  EXPECT_EQ(editor.List().Line(0).text, u"Mute");
}

TEST_F(QtInputHooksTest, The125thLineStopsRecording) {
  SetOptions(0);
  editor.StartStopFromButton();
  // Without delays each tap offers two words. Recording stops at 125, so the 63rd press is stored
  // and its release is dropped.
  for (int i = 0; i < 63; ++i) Tap(KEY_A, 10 * i, 10 * i + 5);  // 126 events offered
  EXPECT_FALSE(editor.Recording());
  EXPECT_FALSE(hooks.KeyboardInstalled());
  EXPECT_EQ(editor.List().Count(), 125);
  EXPECT_EQ(library.Entry(0).block.eventCount, 125);
  EXPECT_EQ(library.Entry(0).block.Word(124), 0x0004);
}

TEST_F(QtInputHooksTest, KeysForAnotherWindowAreNeitherRecordedNorSwallowed) {
  editor.StartStopFromButton();
  target.active = false;
  // With the window inactive, the keys reach it and nothing is recorded. Once active again, B is
  // recorded and swallowed, so the key count stays at 2.
  Tap(KEY_A, 0, 100);
  EXPECT_EQ(window.keys, 2);
  EXPECT_EQ(editor.List().Count(), 0);
  target.active = true;
  Tap(KEY_B, 200, 300);
  EXPECT_EQ(window.keys, 2);
  EXPECT_EQ(Words(), (WordList{0x0005, 0xC064, 0x4005}));
}

TEST_F(QtInputHooksTest, KeyCaptureFieldTakesPressesAndRecordsNothing) {
  // Recording is not started here. F5's press goes to the view as word 0x003E, its release is
  // swallowed too, and the list stays empty.
  editor.SetHookWishes(true, false);
  target.capture = true;
  Key(QEvent::KeyPress, KEY_F5, 0);
  Key(QEvent::KeyRelease, KEY_F5, 10);
  EXPECT_EQ(view.capturedWord, 0x003E);
  EXPECT_EQ(view.capturedName, u"F5");
  EXPECT_EQ(window.keys, 0);
  EXPECT_EQ(editor.List().Count(), 0);
}

TEST_F(QtInputHooksTest, MouseClicksOnTheWindowSurfaceAreRecordedNeverSwallowed) {
  editor.StartStopFromButton();
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 1000);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 1080);
  Mouse(QEvent::MouseButtonPress, Qt::BackButton, 1100);
  Mouse(QEvent::MouseButtonRelease, Qt::BackButton, 1110);
  // Left button gives 0x2001 and 0x6001 with 80 ms between them. A 20 ms gap runs from the left
  // release at 1080 to the back press at 1100, then back gives 0x2008 and 0x6008 10 ms apart.
  EXPECT_EQ(Words(), (WordList{0x2001, 0xC050, 0x6001, 0xC014, 0x2008, 0xC00A, 0x6008}));
  EXPECT_EQ(window.mouse, 4);

  // Over the START/STOP control, over a child control or with another window active: nothing.
  target.skinControl = true;
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, 2000);
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, 2010);
  target.skinControl = false, target.surface = false;
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, 3000);
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, 3010);
  target.surface = true, target.active = false;
  Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, 4000);
  Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, 4010);
  // All six later clicks are ignored by the recorder yet still reach the window: 4 + 6 = 10.
  EXPECT_EQ(editor.List().Count(), 7);
  EXPECT_EQ(window.mouse, 10);
}

TEST_F(QtInputHooksTest, DeactivationRemovesTheHooksActivationRestoresThem) {
  editor.StartStopFromButton();
  // Deactivation takes out both hooks, so taps go unrecorded; reactivation puts them back while
  // recording is still on.
  editor.ApplicationActive(false);
  EXPECT_FALSE(hooks.KeyboardInstalled());
  EXPECT_FALSE(hooks.MouseInstalled());
  Tap(KEY_A, 0, 10);
  EXPECT_EQ(editor.List().Count(), 0);
  editor.ApplicationActive(true);
  EXPECT_TRUE(hooks.KeyboardInstalled());
  EXPECT_TRUE(hooks.MouseInstalled());
  Tap(KEY_A, 20, 30);
  EXPECT_EQ(editor.List().Count(), 3);
}

}  // namespace
