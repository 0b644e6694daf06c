#pragma once
// The mouse class's five host profiles and their files: "config/Default1.VYK" to
// "config/Default5.VYK" in the data folder, the class configuration file
// "vyk_mouse_config.ini", export and import of single profiles. The mouse class owns one store;
// the profile indices stay fields of the class, which the store reads and updates in place.
// (The class reads "VID", "PID" and "ActiveProfile" itself, as every device class does.)
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "device/mouse/mouse_profile.h"

namespace mouse {

class MouseProfileStore {
 public:
  static constexpr const char* kConfigFile = "vyk_mouse_config.ini";

  using BoundPrograms = std::array<std::u16string, kProfileCount>;

  // `activeProfile` and `currentProfile` are the owning device's indices.
  MouseProfileStore(int& activeProfile, int& currentProfile);

  // The device's copies of the five bound programs, refreshed whenever the profiles were loaded,
  // saved or one was imported.
  void SetBoundProgramCopies(BoundPrograms* copies) { boundPrograms_ = copies; }
  // Called after a successful import through TransferProfile, to refresh the mouse pages.
  void SetImportedHandler(std::function<void()> handler) { imported_ = std::move(handler); }

  // Profile n (0-4).
  MouseProfile& Profile(int n) { return (*profiles_)[std::size_t(n)]; }
  const MouseProfile& Profile(int n) const { return (*profiles_)[std::size_t(n)]; }
  // The profile the pages show and edit (the device's current profile).
  MouseProfile& Current() { return Profile(CurrentIndex()); }
  int CurrentIndex() const;

  // Factory defaults for profile n, or all five when n < 0; above 4 nothing.
  void ResetProfileToDefaults(int n);
  // Masks, checksums and button images of all five profiles.
  void RefreshDerivedFields();

  // Button b (0-15) of the current profile; nullptr outside.
  macro::FunctionRecord* ButtonRecord(int b);
  // The launch path field (521 UTF-16 units) of button b of the current profile, with b in
  // `index`; nullptr outside 0-15.
  std::uint8_t* ButtonLaunchPath(int b, int& index);
  // Profile n, or the current one when n < 0; nullptr above 4. Its bound program is the
  // record's boundProgramBytes.
  MouseProfile* ProfileRecord(int n);
  // The smart-key delay byte of the current profile (the button is not needed).
  std::uint8_t* SmartKeyDelayRecord(int b);

  // "config/Default<n+1>.VYK" in the data folder; the "config" folder itself for n outside 0-4.
  static std::filesystem::path ProfileFilePath(int n);
  // Reads profile n (all five when n < 0); a missing or invalid file is replaced by the factory
  // profile, which is written back at once.
  void LoadProfileFiles(int n);
  // Saves profile n (all five when n < 0) atomically with a fresh checksum; a file that cannot
  // be written is skipped and the record kept.
  void SaveProfileFiles(int n);
  // Writes profile `index` (current when < 0) with a fresh checksum to `path`; false when the
  // file cannot be written.
  bool ExportProfile(int index, const std::filesystem::path& path);
  // Replaces profile `index` (current when < 0) with the file's record when the file is valid.
  bool ImportProfile(int index, const std::filesystem::path& path);
  // `index` (current when < 0) becomes the active profile and "ActiveProfile"; only 0-4.
  void SaveActiveProfileIndex(int index);
  // False only for the path of one of the five profile files.
  static bool IsForeignFile(const std::filesystem::path& path);
  // Import (with the imported handler on success) or export; export always returns true.
  bool TransferProfile(bool import, int index, const std::filesystem::path& path);
  // Deletes "vyk_mouse_config.ini" and the five profile files; the factory copy stays.
  static void DeleteDataFiles();

 private:
  template <typename F>
  void ForEach(int n, F&& f);
  void PublishBoundPrograms();

  std::unique_ptr<std::array<MouseProfile, kProfileCount>> profiles_;
  int& activeProfile_;
  int& currentProfile_;
  BoundPrograms* boundPrograms_ = nullptr;
  std::function<void()> imported_;
};

}  // namespace mouse
