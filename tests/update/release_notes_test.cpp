// "VersionList.txt": sections, language blocks with the English fallback, empty lines.
#include <gtest/gtest.h>

#include "update/release_notes.h"

namespace {

using update::ReleaseNote;
using update::ReleaseNoteLines;

const std::vector<std::string> kNotes = ReleaseNoteLines(
    "\xEF\xBB\xBF[Zentak Game device integration 1.2.0.0 Setup.run]\r\n"
    "<EN>\r\n"
    "First line\r\n"
    "\r\n"
    "Second line\r\n"
    "\r\n"
    "<GERMAN>\r\n"
    "Erste Zeile\r\n"
    "[mouse.hex] firmware\r\n"
    "<FR>\r\n"
    "\r\n"
    "Nouvelle\r\n"
    "<EN>\r\n"
    "New\r\n"
    "[light.hex]\r\n"
    "<KO>\r\n"
    "[empty.hex]\r\n"
    "<EN>\r\n");

TEST(ReleaseNotesTest, LanguageBlocksWithEnglishFallback) {
  const struct {
    const char* file;
    const char* code;
    std::u16string note;
  } cases[] = {
      // An empty line between two text lines keeps one line break; a trailing one adds nothing.
      {"Zentak Game device integration 1.2.0.0 Setup.run", "EN", u"First line\n\nSecond line"},
      {"Zentak Game device integration 1.2.0.0 Setup.run", "GERMAN", u"Erste Zeile"},
      {"Zentak Game device integration 1.2.0.0 Setup.run", "JPN", u"First line\n\nSecond line"},
      // Leading empty lines are followed by text, so they stay.
      {"mouse.hex", "FR", u"\nNouvelle"},
      {"mouse.hex", "KO", u"New"},
      {"light.hex", "EN", u""},  // no English block: nothing
      {"empty.hex", "EN", u""},
      {"missing.hex", "EN", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReleaseNote(kNotes, c.file, c.code), c.note) << c.file << " " << c.code;
}

TEST(ReleaseNotesTest, TextIsReadAsUtf8AndBadBytesDoNotStopIt) {
  const auto lines = ReleaseNoteLines("[a.hex]\n<EN>\nGr\xC3\xBC\xC3\x9F\xFF\n");
  EXPECT_EQ(ReleaseNote(lines, "a.hex", "EN"), u"Grüß\uFFFD");
}

}  // namespace
