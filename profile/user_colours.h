#pragma once
// The user colours of the colour window and their file "config/customDefineColor.txt": sixteen
// entries A to P (the window shows the first nine), one text line each, "Color<letter>=<value>"
// with the value as six or more upper-case hexadecimal digits. A value keeps red in its low
// byte, so pure red is written 0000FF; an empty entry is -1, written FFFFFFFF.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace profile {

constexpr int kUserColourEntries = 16;
constexpr std::int32_t kEmptyColour = -1;
constexpr const char* kUserColourFile = "customDefineColor.txt";

class UserColours {
 public:
  // The defaults: red, orange, yellow, green, blue, cyan, magenta, white, then black.
  UserColours();

  // Reads the file; each line that is missing, that is not entry i's own "Color" key, or whose
  // value is not a colour gives entry i its default. A missing file gives all defaults.
  void Load(const std::filesystem::path& file);
  // The sixteen lines, in entry order, each ending in CR LF.
  std::string Text() const;
  // Writes all sixteen lines atomically; false (the old file intact) when it cannot.
  bool Save(const std::filesystem::path& file) const;

  std::int32_t Entry(int i) const { return entries_[std::size_t(i)]; }
  void SetEntry(int i, std::int32_t value) { entries_[std::size_t(i)] = value; }
  bool IsEmpty(int i) const { return entries_[std::size_t(i)] == kEmptyColour; }
  // The colour an entry shows: black for an empty one.
  std::uint32_t Shown(int i) const { return IsEmpty(i) ? 0 : std::uint32_t(Entry(i)); }

  static std::int32_t DefaultEntry(int i);

 private:
  std::array<std::int32_t, kUserColourEntries> entries_;
};

}  // namespace profile
