#pragma once
// Helpers for the language tests: the shipped tables' folder, a font database stand-in with a
// chosen set of families, and the Qt GUI application the real font database needs.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ui/language/font_database.h"

namespace language::test {

// bin/lang of the build, where the build copies data/lang.
inline std::filesystem::path ShippedTables() {
  const char* bin = std::getenv("ZENTAK_BIN_DIR");
  return std::filesystem::path(bin ? bin : "bin") / "lang";
}

class FakeFontDatabase : public FontDatabase {
 public:
  std::set<std::string> families;
  std::vector<std::string> calls;  // "add <file name>", "remove <handle>"
  bool filesAreFonts = true;

  bool HasFamily(const std::string& family) const override { return families.count(family) > 0; }
  int AddFontFile(const std::filesystem::path& file) override {
    calls.push_back("add " + file.filename().string());
    return filesAreFonts ? nextHandle_++ : -1;
  }
  void RemoveFontFile(int handle) override { calls.push_back("remove " + std::to_string(handle)); }

 private:
  int nextHandle_ = 7;
};

inline void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  static int argc = 1;
  static char name[] = "language_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace language::test
