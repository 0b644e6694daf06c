/*
 * MacroLibrary keeps the whole library image in memory, along with one working record and a
 * selected index. Edits change only `image_` and report each change through the MacroLibraryView
 * calls. They do not write the file; Save writes the current image, and Load replaces it from
 * disk. Import and AdoptDeviceMacro build on Add, FindByName, the naming helpers and StoreWorking.
 * They rely on the order those steps run in, for example giving names only after the record has
 * been stored.
 */
#include "macro/macro_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/utf16.h"

namespace macro {
namespace {

constexpr int kGeneratedNames = 100;

// The result is formatted into a 32-byte buffer. For example, "New-%05d" with 7 gives "New-00007",
// and "#%d" with 12 gives "#12".
std::u16string Numbered(const char* format, int n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return utf16::FromUtf8(text);
}

// The first `length` units of `text`, never ending inside a surrogate pair.
std::u16string_view Cut(std::u16string_view text, std::size_t length) {
  if (text.size() <= length) return text;
  // If the last kept unit is a high surrogate, it is dropped as well. Example: length 15 with
  // text[14] in D800..DBFF returns 14 units, so the low surrogate is not cut off from its pair.
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return text.substr(0, length);
}

void CopyHeader(FunctionRecord& to, const FunctionRecord& from) {
  // Only the first kHeaderBytes bytes are copied. The rest of `to`, including its event block,
  // keeps its own content.
  std::memcpy(&to, &from, FunctionRecord::kHeaderBytes);
}

}  // namespace

MacroLibrary::MacroLibrary()
    : image_(EmptyLibraryImage()), working_(DefaultMacroRecord()) {}

// A null view is mapped to the built-in do-nothing `noView_`, so View() always has an object to
// call.
void MacroLibrary::SetView(MacroLibraryView* view) { view_ = view ? view : &noView_; }

std::filesystem::path MacroLibrary::FilePath() { return paths::ConfigFile(kFileName); }

void MacroLibrary::Load(bool refresh) {
  std::filesystem::path file = FilePath();
  std::string content;
  // The limit is one byte more than the image size. A longer file is therefore read as 30005 bytes
  // and fails the exact-size check instead of being read in full.
  bool readable = ReadWholeFile(file, content, sizeof(MacroLibraryImage) + 1);
  std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(content.data()),
                                     readable ? content.size() : 0);
  if (!readable || !ParseLibraryFile(data, image_)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      // Keep the damaged bytes for the user rather than losing them to the empty library.
      std::filesystem::path kept = file;
      kept += ".damaged";
      std::filesystem::rename(file, kept, ec);
    }
    // A failed parse leaves `image_` as it was, so the image is reset explicitly before the empty
    // library is saved.
    image_ = EmptyLibraryImage();
    Save();
  }
  // If the old selection is past the new count, it is dropped.
  if (selected_ >= Count()) selected_ = -1;
  if (refresh) {
    for (int i = 0; i < Count(); ++i) {
      // The last two bytes of each stored name are zeroed before the list is refilled from the
      // names.
      image_.records[i].nameBytes[30] = 0;
      image_.records[i].nameBytes[31] = 0;
    }
    View().RefillNameList();
  }
}

bool MacroLibrary::Save() const { return WriteFileAtomic(FilePath(), SerializeLibrary(image_)); }

void MacroLibrary::Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

int MacroLibrary::FindByName(std::u16string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (image_.records[i].Name() == name) return i;
  }
  return -1;
}

int MacroLibrary::FindByEvents(const FunctionBlock& block) const {
  std::span<const std::uint8_t> events = block.CountedEventBytes();
  for (int i = 0; i < Count(); ++i) {
    const FunctionBlock& entry = image_.records[i].block;
    if (entry.eventCount != block.eventCount) continue;
    if (std::ranges::equal(entry.CountedEventBytes(), events)) return i;
  }
  return -1;
}

int MacroLibrary::Add(std::u16string_view name) {
  int index = Count();
  if (index >= kMaxEntries) return -1;
  working_ = DefaultMacroRecord();
  working_.SetName(name);
  SetCount(index + 1);
  image_.records[index] = working_;
  View().AppendLine(index);
  View().ShowWorkingName();
  return index;
}

void MacroLibrary::Delete(int index) {
  int count = Count();
  if (index < 0 || index >= count) return;
  View().RemoveLine(index);
  // Later entries shift down one slot, and the freed last slot is zeroed. Example: count 5,
  // deleting 1 moves slots 2..4 to 1..3, zeroes slot 4, sets the count to 4 and selects 1.
  std::copy(image_.records + index + 1, image_.records + count, image_.records + index);
  image_.records[count - 1] = ZeroRecord();
  SetCount(--count);
  selected_ = count == 0 ? -1 : std::min(index, count - 1);
  View().SelectLine(selected_);
}

bool MacroLibrary::Rename(int index, std::u16string_view name, bool intoWorking) {
  if (index < 0 || index >= Count() || name.empty()) return false;
  FunctionRecord& entry = image_.records[index];
  entry.SetName(name);
  View().UpdateLine(index);
  // The whole name field is copied, so the working record and the entry hold identical name bytes.
  if (intoWorking) std::memcpy(working_.nameBytes, entry.nameBytes, sizeof entry.nameBytes);
  return true;
}

bool MacroLibrary::StoreWorking(int index) {
  if (index < 0 || index >= Count()) return false;
  image_.records[index] = working_;
  View().UpdateLine(index);
  return true;
}

bool MacroLibrary::NameUnnamed(bool selectedOnly) {
  int first = 0;
  int end = Count();
  if (selectedOnly) {
    if (selected_ < 0 || selected_ >= Count()) return false;
    first = selected_;
    end = selected_ + 1;
  }
  bool named = false;
  // One counter serves the whole pass, so candidates already tried are not tried again. Example:
  // "New-00001" is taken, so the first unnamed entry gets "New-00002" and the next one starts at
  // "New-00003". After 100 candidates, any entries still unnamed stay unnamed.
  int n = 0;  // one counter for the whole pass
  for (int i = first; i < end; ++i) {
    if (image_.records[i].HasName()) continue;
    while (n < kGeneratedNames) {
      std::u16string name = Numbered("New-%05d", ++n);
      if (FindByName(name) >= 0) continue;
      Rename(i, name, i == selected_);
      if (i == selected_) View().ShowWorkingName();
      named = true;
      break;
    }
  }
  if (named) {
    View().RebuildSelectMenu();
    View().SelectLine(selected_);
  }
  return named;
}

std::u16string MacroLibrary::ImportName(std::u16string_view base) const {
  base = Cut(base, FunctionRecord::kNameChars);
  if (FindByName(base) < 0) return std::u16string(base);
  // With n entries one of the first n + 1 candidates is free.
  for (int k = 1; k <= kMaxEntries + 1; ++k) {
    std::u16string suffix = Numbered("#%d", k);
    // The base is cut so that base plus suffix fits the name length. Example: the suffix "#3" is 2
    // units, so the base is cut to 13 of the 15.
    std::u16string name(Cut(base, FunctionRecord::kNameChars - suffix.size()));
    name += suffix;
    if (FindByName(name) < 0) return name;
  }
  // An empty result leaves the imported entry unnamed. Import then names it through NameUnnamed.
  return {};
}

bool MacroLibrary::CanExport() const {
  return Count() > 0 && selected_ >= 0 && selected_ < Count() && working_.block.eventCount > 0 &&
         working_.HasName();
}

bool MacroLibrary::Export(const std::filesystem::path& path) const {
  return CanExport() && WriteMacroFile(path, working_);
}

int MacroLibrary::Import(const std::filesystem::path& path) {
  if (!CanImport()) return -1;
  FunctionRecord imported;
  if (!ReadMacroFile(path, imported)) return -1;

  std::u16string name = ImportName(imported.Name());
  // The working record is kept so its header can be put back over the imported record after the
  // assignment below.
  FunctionRecord header = working_;  // the window's options stay in force
  // The first unnamed entry is reused if there is one; Add appends a new entry only when none
  // exists.
  int target = FindByName(u"");
  if (target < 0) target = Add(name);
  if (target < 0) return -1;

  working_ = imported;
  CopyHeader(working_, header);
  // Set directly rather than through Rename so that an empty candidate leaves the entry unnamed
  // (to be named below) instead of keeping the previous working name, which another entry holds.
  working_.SetName(name);
  image_.records[target].SetName(name);
  View().UpdateLine(target);
  // StoreWorking copies the finished working record, with its header, events and name, into the
  // target slot.
  StoreWorking(target);
  selected_ = target;
  // The target is named by this call when ImportName returned empty.
  NameUnnamed(false);
  View().ShowWorkingName();
  View().RebuildSelectMenu();
  View().SelectLine(target);
  return target;
}

void MacroLibrary::AdoptDeviceMacro(FunctionRecord& button) {
  if (!button.block.IsMacro() || button.block.eventCount == 0) return;
  // Load(false) re-reads the file without refreshing the view, so the match is made against the
  // saved library.
  Load(false);
  int match = FindByEvents(button.block);
  if (match >= 0) {
    // The button takes the whole library record, including its name and header.
    button = image_.records[match];
  } else if (Count() < kMaxEntries) {
    for (int n = 0; n < kGeneratedNames; ++n) {
      std::u16string name = Numbered("[%05d]", n);
      if (FindByName(name) >= 0) continue;
      // The header is replaced by the defaults while the button's own events are kept. The button
      // is then named and stored in the next free slot.
      CopyHeader(button, DefaultMacroRecord());
      button.SetName(name);
      int index = Count();
      image_.records[index] = button;
      // The record is placed before the count grows, and the library is saved at once.
      SetCount(index + 1);
      Save();
      break;
    }
  }
  // The view is told to resynchronise whether or not anything was added.
  View().Resynchronise();
}

}  // namespace macro
