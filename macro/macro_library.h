#pragma once
// The library of up to 100 named macros, the working record the macro window edits, and the
// library operations: add, delete, rename, store, naming unnamed entries, .macro import and
// export, and adopting a macro found on the mouse. The library lives in "config/macro.kiv" of the
// data folder; it is read by Load and written only by Save (and when a device macro is adopted or
// a damaged file is replaced).
#include <filesystem>
#include <string>
#include <string_view>

#include "macro/function_record.h"
#include "macro/macro_files.h"
#include "macro/macro_library_view.h"

namespace macro {

class MacroLibrary {
 public:
  static constexpr int kMaxEntries = int(MacroLibraryImage::kSlots);
  static constexpr const char* kFileName = "macro.kiv";

  MacroLibrary();

  // The window that shows the library; null for none. Not owned.
  void SetView(MacroLibraryView* view);

  static std::filesystem::path FilePath();

  // Reads the library file. A missing or invalid file is replaced by an empty library, saved at
  // once; an invalid one is first kept beside as "macro.kiv.damaged". With `refresh` the name
  // fields' last slot is cleared and the name list refilled.
  void Load(bool refresh);
  // Writes the library file atomically; false (file untouched) when it cannot be written.
  bool Save() const;

  int Count() const { return image_.Count(); }
  const FunctionRecord& Entry(int index) const { return image_.records[index]; }
  const MacroLibraryImage& Image() const { return image_; }

  FunctionRecord& Working() { return working_; }
  const FunctionRecord& Working() const { return working_; }
  int Selected() const { return selected_; }
  void Select(int index);  // -1 or an entry index; the window's own selection

  // First entry named exactly `name`; an empty name finds the first unnamed entry. -1: none.
  int FindByName(std::u16string_view name) const;
  // First entry whose counted event words equal the block's. -1: none.
  int FindByEvents(const FunctionBlock& block) const;

  // Appends an entry holding a fresh default record (also made the working record) named `name`
  // (at most 15 characters). -1 when the library is full.
  int Add(std::u16string_view name);
  void Delete(int index);
  bool Rename(int index, std::u16string_view name, bool intoWorking);
  bool StoreWorking(int index);

  // Gives every unnamed entry (or only the selected one) the first free name "New-00001" ..
  // "New-00100". True when any entry was named.
  bool NameUnnamed(bool selectedOnly);

  // The name an imported macro gets: `base`, else base + "#k" with the base cut so the whole
  // fits 15 characters, for the first k that no entry carries.
  std::u16string ImportName(std::u16string_view base) const;

  bool CanExport() const;
  // Writes the working record as a .macro file; false when export is not possible or the file
  // cannot be written.
  bool Export(const std::filesystem::path& path) const;

  bool CanImport() const { return Count() < kMaxEntries; }
  // Imports a .macro file into the first unnamed entry or a new one and selects it. Returns the
  // entry index; -1 when the library is full or the file is not valid.
  int Import(const std::filesystem::path& path);

  // A macro button read from the mouse: takes the library entry with the same events, or adds the
  // macro to the library under a "[00000]" style name and saves the library.
  void AdoptDeviceMacro(FunctionRecord& button);

 private:
  void SetCount(int count) { image_.SetCount(std::uint16_t(count)); }
  MacroLibraryView& View() { return *view_; }

  MacroLibraryImage image_;
  FunctionRecord working_;
  int selected_ = -1;
  MacroLibraryView noView_;
  MacroLibraryView* view_ = &noView_;
};

}  // namespace macro
