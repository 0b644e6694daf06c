/*
 * Exercises the macro library against a real file in a temporary directory, with a view stub that
 * logs every callback. Tests can therefore check both the resulting entries and the exact order of
 * window updates. Each test loads a library, usually through LoadWith, which writes a file and
 * loads it. It then drives adding, deleting, renaming, storing the working record, searching,
 * automatic naming, import and export of single macro files, and adoption of a macro read from the
 * device. Saved bytes are read back through SavedFile, so persistence, damaged-file recovery and
 * the 15-character name limit are checked at the byte level.
 */
#include "macro/macro_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utf16.h"
#include "tests/support/temp_dir.h"

using macro::FunctionRecord;
using macro::MacroLibrary;
using macro::MacroLibraryImage;
using ::testing::ElementsAre;

namespace {

// Records what the library asks the window to do.
class RecordingView : public macro::MacroLibraryView {
 public:
  void RefillNameList() override { calls.push_back("refill"); }
  void AppendLine(int i) override { calls.push_back("append " + std::to_string(i)); }
  void RemoveLine(int i) override { calls.push_back("remove " + std::to_string(i)); }
  void UpdateLine(int i) override { calls.push_back("update " + std::to_string(i)); }
  void ShowWorkingName() override { calls.push_back("name"); }
  void SelectLine(int i) override { calls.push_back("select " + std::to_string(i)); }
  void RebuildSelectMenu() override { calls.push_back("menu"); }
  void Resynchronise() override { calls.push_back("resync"); }
  // Each callback appends its name and any index, so ElementsAre can assert the order, for example
  // "remove 0" then "select 0".
  std::vector<std::string> calls;
};

// Builds a default record with the given name and one event word per element. eventCount is taken
// from the vector size, so an empty list gives a record with no events.
FunctionRecord Macro(std::u16string_view name, std::vector<std::uint16_t> words) {
  FunctionRecord r = macro::DefaultMacroRecord();
  r.SetName(name);
  r.block.eventCount = std::uint8_t(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) r.block.SetWord(i, words[i]);
  return r;
}

std::string FileBytes(const MacroLibraryImage& image) {
  std::vector<std::uint8_t> data = macro::SerializeLibrary(image);
  return std::string(data.begin(), data.end());
}

std::string EmptyFile() { return FileBytes(macro::EmptyLibraryImage()); }

class MacroLibraryTest : public ::testing::Test {
 protected:
  // Runs before every test, so each one starts with a fresh directory and with the recording view
  // attached before any Load.
  void SetUp() override {
    dir.UseAsRoots();
    library.SetView(&view);
  }
  // Writes a library file with these entries and loads it.
  void LoadWith(const std::vector<FunctionRecord>& entries) {
    MacroLibraryImage image = macro::EmptyLibraryImage();
    image.SetCount(std::uint16_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) image.records[i] = entries[i];
    TempDir::Write(MacroLibrary::FilePath(), FileBytes(image));
    library.Load(true);
    ASSERT_EQ(library.Count(), int(entries.size()));
    // Clears the log so a test sees only the calls its own steps cause, not the refill from this
    // Load.
    view.calls.clear();
  }
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (int i = 0; i < library.Count(); ++i) names.push_back(library.Entry(i).Name());
    return names;
  }
  std::string SavedFile() const { return TempDir::Read(MacroLibrary::FilePath()); }

  TempDir dir;
  RecordingView view;
  MacroLibrary library;
};

}  // namespace

TEST_F(MacroLibraryTest, MissingFileIsCreatedEmpty) {
  // With no file present, Load creates one holding the empty image: count 0 and the bare 0xDBDB
  // checksum.
  library.Load(true);
  EXPECT_EQ(library.Count(), 0);
  std::string file = SavedFile();
  ASSERT_EQ(file.size(), 30004u);
  EXPECT_EQ(file.substr(0, 2), std::string(2, '\0'));
  EXPECT_EQ(file.substr(30002), "\xDB\xDB");
  EXPECT_THAT(view.calls, ElementsAre("refill"));
}

TEST_F(MacroLibraryTest, DamagedFileIsReplacedAndItsBytesKept) {
  std::string good = FileBytes([] {
    MacroLibraryImage image = macro::EmptyLibraryImage();
    image.SetCount(1);
    image.records[0] = Macro(u"Keep", {0x0004, 0x4004});
    return image;
  }());
  std::string badSum = good;
  badSum[100] ^= 1;
  std::string tooMany = EmptyFile();
  tooMany[0] = 101;
  tooMany[30002] = char(0xDB + 101 - 0x100);
  tooMany[30003] = char(0xDC);
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {{"30003 bytes", good.substr(0, 30003)},
               {"30005 bytes", good + '\0'},
               {"bad checksum", badSum},
               {"count 101", tooMany},
               {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::Write(MacroLibrary::FilePath(), c.content);
    // Every damaged form, including a zero-length file, leaves an empty library. The file is
    // rewritten as the empty image and the rejected bytes are kept verbatim beside it under the
    // .damaged suffix.
    library.Load(false);
    EXPECT_EQ(library.Count(), 0);
    EXPECT_EQ(SavedFile(), EmptyFile());
    std::filesystem::path kept = MacroLibrary::FilePath();
    kept += ".damaged";
    EXPECT_EQ(TempDir::Read(kept), c.content);
  }
}

TEST_F(MacroLibraryTest, LoadWithRefreshClearsTheLastNameSlot) {
  FunctionRecord odd = Macro(u"Odd", {});
  odd.nameBytes[30] = 'Z';  // a 16th character written by someone else
  LoadWith({});
  MacroLibraryImage image = macro::EmptyLibraryImage();
  image.SetCount(1);
  image.records[0] = odd;
  image.records[1] = Macro(u"Stale", {});  // beyond the count: carried, never shown
  TempDir::Write(MacroLibrary::FilePath(), FileBytes(image));

  // Load(false) keeps the stray character in the sixteenth name slot. Load(true) zeroes it, while
  // the name and the record beyond the count survive unchanged.
  library.Load(false);
  EXPECT_EQ(library.Entry(0).nameBytes[30], 'Z');
  library.Load(true);
  EXPECT_EQ(library.Entry(0).nameBytes[30], 0);
  EXPECT_EQ(library.Entry(0).Name(), u"Odd");
  EXPECT_EQ(library.Image().records[1].Name(), u"Stale");
  EXPECT_THAT(view.calls, ElementsAre("refill"));
}

TEST_F(MacroLibraryTest, FifteenCharacterNamesKeptAndSixteenthNeverStored) {
  LoadWith({});
  // Add and Rename keep at most 15 characters. The 16- and 17-character inputs are cut, and the
  // sixteenth slot (record bytes 30 and 31) is zero in the saved file.
  ASSERT_EQ(library.Add(u"ABCDEFGHIJKLMNO"), 0);
  ASSERT_EQ(library.Add(u"abcdefghijklmnop"), 1);
  EXPECT_EQ(library.Working().Name(), u"abcdefghijklmno");
  ASSERT_TRUE(library.Rename(0, u"0123456789ABCDEFG", false));
  ASSERT_TRUE(library.Save());
  std::string file = SavedFile();
  EXPECT_EQ(utf16::ReadField(reinterpret_cast<const std::uint8_t*>(file.data()) + 2, 16),
            u"0123456789ABCDE");
  EXPECT_EQ(utf16::ReadField(reinterpret_cast<const std::uint8_t*>(file.data()) + 302, 16),
            u"abcdefghijklmno");
  EXPECT_EQ(file.substr(2 + 30, 2), std::string(2, '\0'));
  EXPECT_EQ(file.substr(302 + 30, 2), std::string(2, '\0'));
}

TEST_F(MacroLibraryTest, AddDeleteRenameAndStore) {
  LoadWith({Macro(u"A", {1}), Macro(u"B", {2})});
  // This stale working edit shows that Add replaces the working record with the new default entry
  // rather than copying the edit into it.
  library.Working().block.eventCount = 9;
  EXPECT_EQ(library.Add(u"C"), 2);
  EXPECT_EQ(library.Working(), library.Entry(2));
  EXPECT_EQ(library.Working().block.eventCount, 0);  // a fresh default record
  EXPECT_THAT(view.calls, ElementsAre("append 2", "name"));

  // Rename refuses an index past the last entry and an empty name. For the successful call with
  // true, the working record's name follows too.
  EXPECT_FALSE(library.Rename(3, u"X", true));
  EXPECT_FALSE(library.Rename(0, u"", true));
  EXPECT_TRUE(library.Rename(2, u"Cee", true));
  EXPECT_EQ(library.Working().Name(), u"Cee");
  library.Working().block.eventCount = 1;
  // StoreWorking copies the working record into the given entry and refuses indexes outside
  // 0..Count−1.
  EXPECT_TRUE(library.StoreWorking(2));
  EXPECT_EQ(library.Entry(2).block.eventCount, 1);
  EXPECT_FALSE(library.StoreWorking(3));
  EXPECT_FALSE(library.StoreWorking(-1));

  view.calls.clear();
  library.Delete(0);  // the same position stays selected
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B", u"Cee"}));
  EXPECT_EQ(library.Selected(), 0);
  library.Delete(1);  // the last one: the new last is selected
  EXPECT_EQ(library.Selected(), 0);
  library.Delete(5);  // out of range: nothing
  library.Delete(0);
  EXPECT_EQ(library.Selected(), -1);
  EXPECT_EQ(library.Count(), 0);
  // Each removal is followed by a select of the new selection, with −1 once the library is empty.
  EXPECT_THAT(view.calls,
              ElementsAre("remove 0", "select 0", "remove 1", "select 0", "remove 0", "select -1"));
  EXPECT_EQ(library.Image().records[0], macro::ZeroRecord());  // nothing of a deleted macro lingers
}

TEST_F(MacroLibraryTest, AddFailsWhenFull) {
  LoadWith({});
  // 100 entries fill the library; the next Add returns −1 and import is reported as impossible.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(library.Add(u"M" + utf16::FromUtf8(std::to_string(i))), i);
  EXPECT_EQ(library.Add(u"one more"), -1);
  EXPECT_EQ(library.Count(), 100);
  EXPECT_FALSE(library.CanImport());
}

TEST_F(MacroLibraryTest, FindByNameAndByEvents) {
  FunctionRecord other = Macro(u"Twice", {0x0004, 0x4004});
  other.block.repeatCount = 5;
  // Entries 1 and 3 are both unnamed and eventless, so the searches below show that the first
  // match wins.
  LoadWith({Macro(u"Short", {0x0004}), Macro(u"", {}), other, Macro(u"", {})});
  EXPECT_EQ(library.FindByName(u"Twice"), 2);
  // Name search is exact and case-sensitive: neither a different case nor a prefix matches.
  EXPECT_EQ(library.FindByName(u"twice"), -1);
  EXPECT_EQ(library.FindByName(u"Tw"), -1);
  EXPECT_EQ(library.FindByName(u""), 1);

  FunctionRecord probe = Macro(u"", {0x0004, 0x4004});
  probe.block.kind = 0x88;  // kind and repeat fields are not compared
  probe.block.SetWord(2, 0x1234);  // words beyond the count neither
  // Only eventCount and the counted words are compared. Count 2 matches entry 2, count 1 matches
  // entry 0's single word 0x0004, and count 0 matches entry 1.
  EXPECT_EQ(library.FindByEvents(probe.block), 2);
  probe.block.eventCount = 1;
  EXPECT_EQ(library.FindByEvents(probe.block), 0);
  probe.block.eventCount = 0;
  EXPECT_EQ(library.FindByEvents(probe.block), 1);
  probe = Macro(u"", {0x0004, 0x4005});
  EXPECT_EQ(library.FindByEvents(probe.block), -1);
}

TEST_F(MacroLibraryTest, NamingUnnamedEntriesFillsGaps) {
  LoadWith({Macro(u"New-00001", {}), Macro(u"", {}), Macro(u"New-00003", {}), Macro(u"", {})});
  library.Select(3);
  // Numbers are taken lowest first among those not in use: with 1 and 3 taken, the blanks get 2
  // and 4.
  EXPECT_TRUE(library.NameUnnamed(false));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"New-00001", u"New-00002", u"New-00003",
                                                  u"New-00004"}));
  EXPECT_EQ(library.Working().Name(), u"New-00004");  // the selected entry's name goes along
  EXPECT_EQ(view.calls.back(), "select 3");
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "menu"), view.calls.end());
  view.calls.clear();
  // With no unnamed entry left, it returns false and leaves the view untouched.
  EXPECT_FALSE(library.NameUnnamed(false));
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(MacroLibraryTest, NamingOnlyTheSelectedEntry) {
  LoadWith({Macro(u"", {}), Macro(u"", {})});
  EXPECT_FALSE(library.NameUnnamed(true));  // nothing selected
  library.Select(1);
  EXPECT_TRUE(library.NameUnnamed(true));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"", u"New-00001"}));
}

TEST_F(MacroLibraryTest, ImportNameCandidates) {
  LoadWith({Macro(u"Combo", {}), Macro(u"Combo#1", {}), Macro(u"ABCDEFGHIJKLMNO", {})});
  // A free name is kept as is. A taken one gets #n with the smallest free n, and the base is
  // shortened so the result stays within 15 characters: 13 letters + #1, or 12 letters + #10 once
  // #1 to #9 are taken.
  EXPECT_EQ(library.ImportName(u"Fresh"), u"Fresh");
  EXPECT_EQ(library.ImportName(u"Combo"), u"Combo#2");
  EXPECT_EQ(library.ImportName(u"ABCDEFGHIJKLMNO"), u"ABCDEFGHIJKLM#1");

  std::vector<FunctionRecord> many;
  many.push_back(Macro(u"ABCDEFGHIJKLMNO", {}));
  for (int k = 1; k <= 9; ++k) {
    many.push_back(Macro(u"ABCDEFGHIJKLM#" + utf16::FromUtf8(std::to_string(k)), {}));
  }
  LoadWith(many);
  EXPECT_EQ(library.ImportName(u"ABCDEFGHIJKLMNO"), u"ABCDEFGHIJKL#10");
}

TEST_F(MacroLibraryTest, ImportTakesTheFileEventsAndKeepsTheWindowOptions) {
  FunctionRecord file = Macro(u"Combo", {0x0004, 0xC014, 0x4004});
  file.repeatValue = 9;
  file.untilPress = 1;
  file.repeatTimes = 0;
  file.block.kind = 0x88;
  ASSERT_TRUE(macro::WriteMacroFile(dir / "combo.macro", file));

  LoadWith({Macro(u"Combo", {}), Macro(u"Combo#1", {})});
  library.Working().SetFixedDelay(333);  // the window's current option
  // The file supplies the events, kind and count, and its name is the base for the new entry's
  // name. The fixed delay comes from the working record. repeatValue and repeatTimes come back as
  // 1 even though the file held 9 and 0.
  int index = library.Import(dir / "combo.macro");
  ASSERT_EQ(index, 2);
  const FunctionRecord& entry = library.Entry(2);
  EXPECT_EQ(entry.Name(), u"Combo#2");
  EXPECT_EQ(entry.FixedDelay(), 333);
  EXPECT_EQ(entry.repeatValue, 1);
  EXPECT_EQ(entry.repeatTimes, 1);
  EXPECT_TRUE(std::equal(std::begin(file.block.eventBytes), std::end(file.block.eventBytes),
                         std::begin(entry.block.eventBytes)));
  EXPECT_EQ(entry.block.kind, 0x88);
  EXPECT_EQ(entry.block.eventCount, 3);
  EXPECT_EQ(library.Working(), entry);
  EXPECT_EQ(library.Selected(), 2);
  EXPECT_EQ(view.calls.back(), "select 2");
}

TEST_F(MacroLibraryTest, ImportFillsTheFirstUnnamedEntry) {
  ASSERT_TRUE(macro::WriteMacroFile(dir / "a.macro", Macro(u"Alpha", {0x0004})));
  LoadWith({Macro(u"X", {}), Macro(u"", {}), Macro(u"", {})});
  // The import lands in the first unnamed slot, and the other unnamed entry is given a New- name
  // as well.
  EXPECT_EQ(library.Import(dir / "a.macro"), 1);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"X", u"Alpha", u"New-00001"}));
}

TEST_F(MacroLibraryTest, ImportOfAnUnnamedMacroNeverCopiesAnotherEntrysName) {
  ASSERT_TRUE(macro::WriteMacroFile(dir / "blank.macro", Macro(u"", {0x0004})));
  LoadWith({Macro(u"Taken", {})});
  library.Working() = library.Entry(0);  // the window shows "Taken"
  // An unnamed file gets a fresh New- number instead of the name the working record happened to
  // show.
  EXPECT_EQ(library.Import(dir / "blank.macro"), 1);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Taken", u"New-00001"}));
  EXPECT_EQ(library.Working().Name(), u"New-00001");
}

TEST_F(MacroLibraryTest, InvalidImportChangesNothing) {
  TempDir::Write(dir / "bad.macro", std::string(301, '\0'));
  LoadWith({Macro(u"A", {})});
  // A 301-byte file and a missing path both return −1 without touching the entries or the view.
  EXPECT_EQ(library.Import(dir / "bad.macro"), -1);
  EXPECT_EQ(library.Import(dir / "missing.macro"), -1);
  EXPECT_EQ(library.Count(), 1);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(MacroLibraryTest, ExportNeedsASelectedNamedMacroWithEvents) {
  LoadWith({Macro(u"Hello", {0x000B, 0x400B})});
  library.Working() = library.Entry(0);
  EXPECT_FALSE(library.Export(dir / "none.macro"));  // nothing selected
  library.Select(0);
  library.Working().block.eventCount = 0;
  // CanExport also needs a non-zero event count and a non-empty name in the working record.
  EXPECT_FALSE(library.CanExport());
  library.Working().block.eventCount = 2;
  library.Working().SetName(u"");
  EXPECT_FALSE(library.CanExport());
  library.Working().SetName(u"Hello edited");  // unsaved edits go along
  ASSERT_TRUE(library.Export(dir / "hello.macro"));
  EXPECT_FALSE(std::filesystem::exists(dir / "none.macro"));
  FunctionRecord back = macro::ZeroRecord();
  ASSERT_TRUE(macro::ReadMacroFile(dir / "hello.macro", back));
  EXPECT_EQ(back, library.Working());
}

TEST_F(MacroLibraryTest, AdoptingAKnownMacroTakesTheWholeLibraryRecord) {
  FunctionRecord known = Macro(u"Known", {0x0004, 0xC00A, 0x4004});
  known.untilRelease = 1;
  known.repeatTimes = 0;
  known.block.repeatCount = 0;  // while held
  LoadWith({Macro(u"Other", {0x0005}), known});

  FunctionRecord button = Macro(u"", {0x0004, 0xC00A, 0x4004});
  button.block.kind = 0x88;  // until pressed again on the device
  button.block.action = 7;
  std::string before = SavedFile();
  // The button's events match the stored entry even though its kind and action differ, so the
  // whole library record replaces it. Nothing is saved, and the view is only asked to
  // resynchronise.
  library.AdoptDeviceMacro(button);
  EXPECT_EQ(button, known);
  EXPECT_EQ(library.Count(), 2);
  EXPECT_EQ(SavedFile(), before);
  EXPECT_THAT(view.calls, ElementsAre("resync"));
}

TEST_F(MacroLibraryTest, AdoptingAnUnknownMacroAddsItUnderAFreeNumber) {
  LoadWith({Macro(u"[00000]", {0x0005})});
  FunctionRecord button = Macro(u"", {0x0004, 0x4004});
  button.repeatValue = 0;
  button.recordingOptions = 0;
  button.block.repeatCount = 3;
  // With [00000] taken, the new entry becomes [00001]: a default record with that name and the
  // device's block. It is saved, so a fresh library reading the file sees it.
  library.AdoptDeviceMacro(button);

  FunctionRecord expected = macro::DefaultMacroRecord();
  expected.SetName(u"[00001]");
  expected.block = button.block;
  EXPECT_EQ(button, expected);
  ASSERT_EQ(library.Count(), 2);
  EXPECT_EQ(library.Entry(1), expected);
  EXPECT_EQ(library.Entry(1).block.repeatCount, 3);  // the device's block is kept

  MacroLibrary reread;
  reread.Load(false);
  ASSERT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.Entry(1), expected);
}

TEST_F(MacroLibraryTest, AdoptLeavesEmptyAndNonMacroRecordsAndAFullLibraryAlone) {
  LoadWith({});
  FunctionRecord empty = Macro(u"", {});
  FunctionRecord keys = Macro(u"", {0x00E0, 0, 0, 0, 0x0004});
  keys.block.kind = 3;
  FunctionRecord emptyCopy = empty, keysCopy = keys;
  // A record with no events and one whose kind is 3 are both left unchanged and not added.
  library.AdoptDeviceMacro(empty);
  library.AdoptDeviceMacro(keys);
  EXPECT_EQ(empty, emptyCopy);
  EXPECT_EQ(keys, keysCopy);
  EXPECT_EQ(library.Count(), 0);
  EXPECT_TRUE(view.calls.empty());

  std::vector<FunctionRecord> full;
  for (int i = 0; i < 100; ++i) full.push_back(Macro(u"M" + utf16::FromUtf8(std::to_string(i)), {}));
  LoadWith(full);
  FunctionRecord button = Macro(u"", {0x0004});
  FunctionRecord copy = button;
  // With 100 entries there is no room, so the button stays as it was.
  library.AdoptDeviceMacro(button);
  EXPECT_EQ(button, copy);
  EXPECT_EQ(library.Count(), 100);
}

TEST_F(MacroLibraryTest, AdoptReloadsTheFileDiscardingUnsavedEdits) {
  LoadWith({Macro(u"Saved", {0x0004})});
  library.Add(u"Unsaved");
  FunctionRecord button = Macro(u"", {0x0004});
  // Adoption reloads the file first, dropping the unsaved "Unsaved" entry, then matches the button
  // to "Saved".
  library.AdoptDeviceMacro(button);
  EXPECT_EQ(library.Count(), 1);
  EXPECT_EQ(button.Name(), u"Saved");
}
