// The event-list edits of the macro engine: each case starts from a macro in the library, runs
// one edit and compares the rebuilt 254-byte block, in the working record and in the library
// slot, byte for byte.
#include "macro/macro_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/temp_dir.h"

using macro::EventList;
using macro::FunctionBlock;
using macro::FunctionRecord;
using macro::InsertMode;
using macro::LineKind;
using macro::MacroEditor;
using macro::MacroEvent;
using macro::MouseInsert;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Event words used below.
constexpr std::uint16_t kADown = 0x0004, kAUp = 0x4004;
// A release word is the press word with 0x4000 added: B press 0x0005, release 0x4005.
constexpr std::uint16_t kBDown = 0x0005, kBUp = 0x4005;
// Mouse words carry 0x2000, with 1 for the left button and 2 for the right; the release adds
// 0x4000 as for keys.
constexpr std::uint16_t kLeftDown = 0x2001, kLeftUp = 0x6001;
constexpr std::uint16_t kRightDown = 0x2002, kRightUp = 0x6002;
// A delay word stores its milliseconds in the low bits over 0xC000: 0x14 is 20 and 0x32 is 50. The
// edit cases give 250 ms as 0xC0FA.
constexpr std::uint16_t kDelay20 = 0xC014;
constexpr std::uint16_t kDelay50 = 0xC032;

// Stands in for the dialog: it records what the editor asked of it, and `confirm` decides how a
// delete-all question is answered.
class RecordingView : public macro::MacroEditorView {
 public:
  void OpenDelayEditor(int line) override { editorOpenedAt = line; }
  bool ConfirmDeleteAll() override {
    ++confirmations;
    return confirm;
  }
  void ShowSelectMacroFirst() override { ++selectFirstMessages; }
  int editorOpenedAt = -1;
  bool confirm = true;
  int confirmations = 0;
  int selectFirstMessages = 0;
};

// The block as stored: kind, action, repeat count, event count and the 125 words little-endian.
std::array<std::uint8_t, 254> BlockBytes(const FunctionBlock& block) {
  // Copies the block object's first 254 bytes raw, so the check sees every word slot, including
  // words past the event count.
  std::array<std::uint8_t, 254> bytes;
  std::memcpy(bytes.data(), &block, bytes.size());
  return bytes;
}

// The default macro block (kind 8, action 7, one run) holding `counted` words, with `stale`
// words after them that a shorter list leaves in place.
std::array<std::uint8_t, 254> ExpectedBlock(const std::vector<std::uint16_t>& counted,
                                            const std::vector<std::uint16_t>& stale = {}) {
  // Zero-filled, so slots beyond both lists compare as zero.
  std::array<std::uint8_t, 254> bytes{};
  bytes[0] = 0x08;
  bytes[1] = 0x07;
  bytes[2] = 0x01;
  // The count byte holds only the counted words, even when stale words follow them.
  bytes[3] = std::uint8_t(counted.size());
  std::size_t at = 4;
  // Words are written low byte first: 0xC014 becomes 0x14, 0xC0.
  for (std::uint16_t w : counted) bytes[at++] = w & 0xFF, bytes[at++] = w >> 8;
  // Words of the starting list past the new count stay in their slots. Deleting two of five lines
  // leaves start[3] and start[4] at offsets 10 to 13, behind a count of 3.
  for (std::size_t i = counted.size(); i < stale.size(); ++i)
    bytes[4 + 2 * i] = stale[i] & 0xFF, bytes[5 + 2 * i] = stale[i] >> 8;
  return bytes;
}

class MacroEditorTest : public ::testing::Test {
 protected:
  // The temp directory is made the root before any case touches the library.
  void SetUp() override {
    dir.UseAsRoots();
    editor_->SetView(view_.get());
  }
  // A fresh library, engine and view; the reference members below still name the first ones.
  void Reset() {
    view_ = std::make_unique<RecordingView>();
    // The old editor goes before the library is replaced, because it was built on a reference to
    // that library.
    editor_.reset();
    library_ = std::make_unique<macro::MacroLibrary>();
    // The new editor is built on the new library, so cases after Reset reach them through editor_
    // and library_.
    editor_ = std::make_unique<MacroEditor>(*library_, namer);
    editor_->SetView(view_.get());
  }

  // A library of one entry "M" holding `words`, selected, with the list loaded.
  void Start(const std::vector<std::uint16_t>& words) {
    // Add creates the entry; its working record is filled and then copied into slot 0, which gives
    // a stored block to compare against.
    library_->Add(u"M");
    FunctionRecord& w = library_->Working();
    for (std::size_t i = 0; i < words.size(); ++i) w.block.SetWord(i, words[i]);
    w.block.eventCount = std::uint8_t(words.size());
    library_->StoreWorking(0);
    // Selecting the entry loads the list from slot 0.
    editor_->SelectEntry(0);
  }
  void Select(std::set<int> lines, int caret) {
    EventList& list = editor_->List();
    // Every line is set, so no selection is left over from the previous edit.
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, lines.count(i) > 0);
    list.SetCaret(caret);
  }
  std::vector<std::uint16_t> ListWords() const {
    std::vector<std::uint16_t> words;
    const EventList& list = editor_->List();
    for (int i = 0; i < list.Count(); ++i) words.push_back(list.Line(i).Event().Word());
    return words;
  }
  std::set<int> SelectedLines() const {
    std::set<int> lines;
    for (int i = 0; i < editor_->List().Count(); ++i)
      if (editor_->List().Selected(i)) lines.insert(i);
    return lines;
  }

  TempDir dir;
  macro::TableKeyNamer namer;
  // Declaration order matters: view_ and library_ must exist before editor_ is built from
  // *library_, and the references below bind to these first objects only.
  std::unique_ptr<RecordingView> view_ = std::make_unique<RecordingView>();
  std::unique_ptr<macro::MacroLibrary> library_ = std::make_unique<macro::MacroLibrary>();
  std::unique_ptr<MacroEditor> editor_ = std::make_unique<MacroEditor>(*library_, namer);
  RecordingView& view = *view_;
  macro::MacroLibrary& library = *library_;
  MacroEditor& editor = *editor_;
};

// One list edit: the start words, selection and caret, the edit itself, then the expected words,
// selection and caret.
struct EditCase {
  const char* name;
  std::vector<std::uint16_t> start;
  std::set<int> selected;
  int caret;
  std::function<void(MacroEditor&, RecordingView&)> edit;
  std::vector<std::uint16_t> result;
  std::set<int> selectedAfter;
  int caretAfter;
};

TEST_F(MacroEditorTest, ListEditsRebuildTheBlockByteForByte) {
  const std::vector<std::uint16_t> five = {kADown, kAUp, kBDown, kBUp, kLeftDown};
  // A new delay is 20 ms (0xC014). CommitDelay reads a leading number and ignores " ms".
  // Unreadable text or a number past 32 bits gives 10, 0 becomes 1, and 20000 clamps to 16383,
  // stored as 0xFFFF, that is 0xC000 plus 0x3FFF. Key lines ignore CommitDelay.
  const EditCase cases[] = {
      {"insert delay before the caret line",
       {kADown, kAUp},
       {1},
       1,
       [](MacroEditor& e, RecordingView&) { e.InsertDelay(); },
       {kADown, kDelay20, kAUp},
       {1},
       1},
      {"insert delay into an empty list appends",
       {},
       {},
       -1,
       [](MacroEditor& e, RecordingView&) { e.InsertDelay(); },
       {kDelay20},
       {0},
       0},
      {"delay editor: a number before ms",
       {kADown, kDelay20, kAUp},
       {1},
       1,
       [](MacroEditor& e, RecordingView&) { e.CommitDelay(1, u" 250 ms"); },
       {kADown, 0xC0FA, kAUp},
       {1},
       1},
      {"delay editor: unreadable text gives 10",
       {kADown, kDelay20, kAUp},
       {1},
       1,
       [](MacroEditor& e, RecordingView&) { e.CommitDelay(1, u"abc"); },
       {kADown, 0xC00A, kAUp},
       {1},
       1},
      {"delay editor: 20000 clamps to 16383",
       {kADown, kDelay20, kAUp},
       {1},
       1,
       [](MacroEditor& e, RecordingView&) { e.CommitDelay(1, u"20000"); },
       {kADown, 0xFFFF, kAUp},
       {1},
       1},
      {"delay editor: 0 becomes 1",
       {kADown, kDelay20, kAUp},
       {1},
       1,
       [](MacroEditor& e, RecordingView&) { e.CommitDelay(1, u"0 ms"); },
       {kADown, 0xC001, kAUp},
       {1},
       1},
      {"delay editor: a number past 32 bits is unreadable",
       {kDelay20},
       {0},
       0,
       [](MacroEditor& e, RecordingView&) { e.CommitDelay(0, u"99999999999"); },
       {0xC00A},
       {0},
       0},
      {"delay editor leaves key lines alone",
       {kADown, kAUp},
       {0},
       0,
       [](MacroEditor& e, RecordingView&) { e.CommitDelay(0, u"30"); },
       {kADown, kAUp},
       {0},
       0},
      {"insert right click before the caret line",
       {kADown, kAUp},
       {0},
       0,
       [](MacroEditor& e, RecordingView&) {
         // A click inserts press and release before the caret line, and selection and caret follow
         // that line from 0 to 2.
         e.InsertMouseEvent(MacroEvent::kRight, MouseInsert::kClick);
       },
       {kRightDown, kRightUp, kADown, kAUp},
       {2},
       2},
      {"insert left down, then left up, in order",
       {kADown},
       {0},
       0,
       [](MacroEditor& e, RecordingView&) {
         // Each insert goes before the caret line, and the caret moves with that line, so press
         // then release land in order.
         e.InsertMouseEvent(MacroEvent::kLeft, MouseInsert::kDown);
         e.InsertMouseEvent(MacroEvent::kLeft, MouseInsert::kUp);
       },
       {kLeftDown, kLeftUp, kADown},
       {2},
       2},
      {"move lines 2 and 4 of 5 down",
       five,
       {1, 3},
       3,
       [](MacroEditor& e, RecordingView&) { e.MoveDown(); },
       {kADown, kBDown, kAUp, kLeftDown, kBUp},
       {2, 4},
       4},
      {"move lines 3 and 5 of 5 up",
       five,
       {2, 4},
       2,
       [](MacroEditor& e, RecordingView&) { e.MoveUp(); },
       {kADown, kBDown, kAUp, kLeftDown, kBUp},
       {1, 3},
       1},
      {"move up with the first line selected does nothing",
       five,
       {0, 2},
       2,
       [](MacroEditor& e, RecordingView&) { e.MoveUp(); },
       five,
       {0, 2},
       2},
      {"move down with the last line selected does nothing",
       five,
       {4},
       4,
       [](MacroEditor& e, RecordingView&) { e.MoveDown(); },
       five,
       {4},
       4},
      {"delete lines 2 and 4: the caret lands where the first was",
       five,
       {1, 3},
       3,
       [](MacroEditor& e, RecordingView&) { e.DeleteSelected(); },
       {kADown, kBDown, kLeftDown},
       {1},
       1},
      {"delete the last two lines: the caret is the new last line",
       five,
       {3, 4},
       4,
       [](MacroEditor& e, RecordingView&) { e.DeleteSelected(); },
       {kADown, kAUp, kBDown},
       {2},
       2},
      {"delete all after OK",
       five,
       {0},
       0,
       [](MacroEditor& e, RecordingView&) { e.DeleteAll(); },
       {},
       {},
       -1},
      {"delete all refused by the user",
       five,
       {0},
       0,
       [](MacroEditor& e, RecordingView& v) {
         // Refusing the confirmation leaves the list, the selection and both blocks as they were.
         v.confirm = false;
         e.DeleteAll();
       },
       five,
       {0},
       0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh library and editor, so no state carries over between cases.
    Reset();
    Start(c.start);
    Select(c.selected, c.caret);
    c.edit(*editor_, *view_);
    EXPECT_EQ(ListWords(), c.result);
    EXPECT_EQ(SelectedLines(), c.selectedAfter);
    EXPECT_EQ(editor_->List().Caret(), c.caretAfter);
    // The working record and slot 0 must both hold the rebuilt block. The start list is passed as
    // the stale words, since a shorter list leaves its old tail in place.
    EXPECT_EQ(BlockBytes(library_->Working().block), ExpectedBlock(c.result, c.start));
    EXPECT_EQ(BlockBytes(library_->Entry(0).block), ExpectedBlock(c.result, c.start));
  }
}

TEST_F(MacroEditorTest, BlockBytesSpelledOut) {
  Start({kADown, kAUp});
  Select({1}, 1);
  editor.InsertDelay();
  editor.CommitDelay(1, u"120 ms");
  auto bytes = BlockBytes(library.Entry(0).block);
  // 120 ms is 0x78 over 0xC0, stored 0x78, 0xC0; A up follows as 0x04, 0x40, and the slot after
  // the third word reads zero.
  EXPECT_THAT(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12),
              ElementsAre(0x08, 0x07, 0x01, 0x03, 0x04, 0x00, 0x78, 0xC0, 0x04, 0x40, 0x00, 0x00));
  // InsertDelay opens the delay editor on the inserted line.
  EXPECT_EQ(view.editorOpenedAt, 1);
  EXPECT_EQ(editor.List().Line(1).text, u"120 ms");
}

// Repeat settings go into the kind byte and the repeat count, and each rebuild also stores the
// block in slot 0.
TEST_F(MacroEditorTest, RepeatModesGoIntoKindAndRepeatCount) {
  Start({kADown, kAUp});
  FunctionRecord& w = library.Working();
  w.repeatValue = 3;
  editor.RebuildBlock();
  EXPECT_EQ(w.block.kind, 0x08);
  EXPECT_EQ(w.block.repeatCount, 3);

  // Repeat until press sets the top bit of the kind, 0x08 becoming 0x88, and keeps the count of 3.
  w.repeatTimes = 0, w.untilPress = 1;
  editor.RebuildBlock();
  EXPECT_EQ(w.block.kind, 0x88);
  EXPECT_EQ(w.block.repeatCount, 3);

  // Repeat until release clears that bit and writes a count of 0.
  w.untilPress = 0, w.untilRelease = 1;
  editor.RebuildBlock();
  EXPECT_EQ(w.block.kind, 0x08);
  EXPECT_EQ(w.block.repeatCount, 0);
  EXPECT_EQ(BlockBytes(library.Entry(0).block), BlockBytes(w.block));
}

TEST_F(MacroEditorTest, LoadingLeavesOutWordsItCannotShowAndSwitchesDelaysOn) {
  library.Add(u"M");
  FunctionRecord& w = library.Working();
  // A key without a name (usage 0x00), a tilt word, a mouse word with two buttons, a real key,
  // a consumer key (Mute, 0xE2) and a delay.
  const std::uint16_t words[] = {0x0000, 0x8001, 0x2003, kADown, 0x10E2, kDelay50};
  for (std::size_t i = 0; i < std::size(words); ++i) w.block.SetWord(i, words[i]);
  w.block.eventCount = std::uint8_t(std::size(words));
  // Options are cleared first, so the check below shows that loading turned delay recording on.
  w.recordingOptions = 0;
  library.StoreWorking(0);
  editor.SelectEntry(0);
  // A word without a name, the tilt word and the two-button mouse word are left out; three of six
  // remain.
  EXPECT_EQ(ListWords(), (std::vector<std::uint16_t>{kADown, 0x10E2, kDelay50}));
  EXPECT_EQ(editor.List().Line(1).text, u"Mute");
  EXPECT_EQ(editor.List().Line(2).text, u"50 ms");
  EXPECT_EQ(editor.List().Line(2).Kind(), LineKind::kDelay);
  EXPECT_TRUE(library.Working().recordingOptions & FunctionRecord::kRecordDelays);
  // The next rebuild drops what was left out.
  editor.RebuildBlock();
  EXPECT_EQ(library.Entry(0).block.eventCount, 3);
}

TEST_F(MacroEditorTest, EditsNeedASelectedEntryAndRoomInTheList) {
  Start({kADown});
  // -1 deselects the entry, so edits are refused, and starting a recording shows the select-first
  // message instead.
  editor.SelectEntry(-1);
  EXPECT_FALSE(editor.EditsAllowed());
  editor.InsertDelay();
  EXPECT_EQ(editor.List().Count(), 0);
  editor.StartStopFromButton();
  EXPECT_EQ(view.selectFirstMessages, 1);
  EXPECT_FALSE(editor.Recording());

  std::vector<std::uint16_t> full(EventList::kMaxLines, kDelay20);
  Reset();
  // Shadows the fixture's reference, which still names the destroyed editor.
  MacroEditor& editor = *editor_;
  Start(full);
  Select({0}, 0);
  // The list is full at kMaxLines, so both inserts below leave it unchanged.
  EXPECT_FALSE(editor.CanInsert());
  editor.InsertDelay();
  editor.InsertMouseEvent(MacroEvent::kLeft, MouseInsert::kDown);
  EXPECT_EQ(editor.List().Count(), EventList::kMaxLines);
  // Recording into a full macro stops at once.
  editor.StartStopAtCaret(true);
  // The first recorded key meets a full list and ends the recording.
  editor.KeyboardEvent({30, 0}, 0, {true, false});
  EXPECT_FALSE(editor.Recording());
  EXPECT_EQ(editor.List().Count(), EventList::kMaxLines);
}

TEST_F(MacroEditorTest, RecordBeforeAndAfterALine) {
  const macro::KeyContext active{true, false};
  Start({kADown, kAUp});
  Select({1}, 1);
  // false records before the caret line and true after it, as the two runs here show.
  editor.StartStopAtCaret(false);  // before A up
  ASSERT_TRUE(editor.Recording());
  editor.KeyboardEvent({48, 0}, 1000, active);  // B
  // The release comes 50 ms after the press at 1000, so a 0xC032 delay word lands between B down
  // and B up.
  editor.KeyboardEvent({48, macro::key_flags::kRelease}, 1050, active);
  editor.StartStopAtCaret(false);
  EXPECT_FALSE(editor.Recording());
  EXPECT_EQ(ListWords(), (std::vector<std::uint16_t>{kADown, kBDown, kDelay50, kBUp, kAUp}));
  EXPECT_EQ(BlockBytes(library.Entry(0).block),
            ExpectedBlock({kADown, kBDown, kDelay50, kBUp, kAUp}));

  Select({4}, 4);
  editor.StartStopAtCaret(true);  // after the last line
  editor.KeyboardEvent({30, 0}, 5000, active);
  editor.StartStopAtCaret(true);
  EXPECT_EQ(ListWords(),
            (std::vector<std::uint16_t>{kADown, kBDown, kDelay50, kBUp, kAUp, kADown}));
}

TEST_F(MacroEditorTest, StartAndStopWithNothingRecordedKeepsTheLibraryEvents) {
  Start({kADown, kAUp});
  editor.StartStopFromButton();
  EXPECT_TRUE(editor.Recording());
  // Starting clears the list for a new recording.
  EXPECT_EQ(editor.List().Count(), 0);  // a fresh recording
  // Stopping with nothing recorded puts the library's events back and stores them unchanged.
  editor.StartStopFromButton();
  EXPECT_EQ(ListWords(), (std::vector<std::uint16_t>{kADown, kAUp}));
  EXPECT_EQ(BlockBytes(library.Entry(0).block), ExpectedBlock({kADown, kAUp}));
}

TEST_F(MacroEditorTest, CancelledInsertRunRestoresBlockListAndOptions) {
  const macro::KeyContext active{true, false};
  Start({kADown, kDelay20, kAUp});
  // A fixed delay of 77 is stored in the entry, so the cancel can be seen to restore the entry's
  // options.
  library.Working().SetFixedDelay(77);
  library.StoreWorking(0);
  const auto before = BlockBytes(library.Entry(0).block);
  Select({1}, 1);
  // Top and caret are set so the cancel can be seen to restore the view position too.
  editor.List().SetTop(1);
  editor.SetInsertMode(InsertMode::kRecordAfter);
  editor.InsertOptions().recordingOptions =
      FunctionRecord::kRecordDelays | FunctionRecord::kUseFixedDelay;
  editor.InsertOptions().SetFixedDelay(30);
  editor.InsertStartStop();
  ASSERT_TRUE(editor.InsertRunOpen());
  editor.KeyboardEvent({48, 0}, 100, active);
  // Press and release are 300 ms apart, but the fixed 30 ms of the insert options gives 0xC01E.
  editor.KeyboardEvent({48, macro::key_flags::kRelease}, 400, active);
  // The insert options rule the recording: a fixed 30 ms gap.
  EXPECT_EQ(ListWords(),
            (std::vector<std::uint16_t>{kADown, kDelay20, kBDown, 0xC01E, kBUp, kAUp}));
  EXPECT_TRUE(editor.InsertOkEnabled());
  // Cancel stops the recording and puts back the block, list, options, caret and top from before
  // the run.
  editor.InsertCancel();
  EXPECT_FALSE(editor.Recording());
  EXPECT_FALSE(editor.InsertRunOpen());
  EXPECT_EQ(ListWords(), (std::vector<std::uint16_t>{kADown, kDelay20, kAUp}));
  EXPECT_EQ(BlockBytes(library.Working().block), before);
  EXPECT_EQ(BlockBytes(library.Entry(0).block), before);
  EXPECT_EQ(library.Working().FixedDelay(), 77);
  EXPECT_EQ(editor.List().Caret(), 1);
  EXPECT_EQ(editor.List().Top(), 1);
}

TEST_F(MacroEditorTest, InsertRunOkKeepsTheEventsAndDelayModeInsertsOneLine) {
  const macro::KeyContext active{true, false};
  Start({kADown, kAUp});
  Select({0}, 0);
  editor.SetInsertMode(InsertMode::kRecordBefore);
  // OK stays disabled until the run changes the event count.
  EXPECT_FALSE(editor.InsertOkEnabled());
  editor.InsertStartStop();
  editor.KeyboardEvent({48, 0}, 0, active);
  editor.InsertStartStop();               // STOP
  EXPECT_TRUE(editor.InsertOkEnabled());  // the count changed
  editor.InsertOk(0);
  EXPECT_FALSE(editor.InsertRunOpen());
  EXPECT_EQ(BlockBytes(library.Entry(0).block), ExpectedBlock({kBDown, kADown, kAUp}));

  Select({2}, 2);
  editor.SetInsertMode(InsertMode::kDelayAfter);
  // In delay-after mode OK inserts one delay of the given length after the caret line, here 50 ms
  // after A up.
  editor.InsertOk(50);
  EXPECT_EQ(BlockBytes(library.Entry(0).block), ExpectedBlock({kBDown, kADown, kAUp, kDelay50}));
  Select({0}, 0);
  editor.SetInsertMode(InsertMode::kDelayBefore);
  editor.InsertOk(20);
  EXPECT_EQ(ListWords(), (std::vector<std::uint16_t>{kDelay20, kBDown, kADown, kAUp, kDelay50}));
}

}  // namespace
