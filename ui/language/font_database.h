#pragma once
// The fonts of the desktop as the language tables see them: which families are installed, and
// font files that this process adds for itself. QtFontDatabase is the program's; tests use a
// stand-in that holds a chosen set of families.
#include <filesystem>
#include <string>

namespace language {

class FontDatabase {
 public:
  virtual ~FontDatabase() = default;
  // Whether a family of exactly this name (case-sensitive) is installed.
  virtual bool HasFamily(const std::string& family) const = 0;
  // Makes a font file usable by this process: a handle, or -1 when the file holds no font.
  virtual int AddFontFile(const std::filesystem::path& file) = 0;
  virtual void RemoveFontFile(int handle) = 0;
};

// The font database of the Qt GUI application (fontconfig on Linux).
class QtFontDatabase : public FontDatabase {
 public:
  bool HasFamily(const std::string& family) const override;
  int AddFontFile(const std::filesystem::path& file) override;
  void RemoveFontFile(int handle) override;
};

}  // namespace language
