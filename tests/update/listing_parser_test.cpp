// The folder page: sizes, folders, names that could leave the download folder, the host line.
#include <gtest/gtest.h>

#include "update/listing_parser.h"

namespace {

using update::ListingEntry;
using update::ParseListing;

// The title carries the host. ParseListing sets hostFound only when this first line names the host
// it is given, and reads no files otherwise.
constexpr char kHead[] =
    "<html><head><title>files.example - /download1707/Olvane99999/7in1/</title></head>\r\n";

// Builds one listing row: date, time, a size or directory marker, then a link whose text is the
// file name. The names asserted below come from the link text, since one row further down uses an
// HREF that differs from its text.
std::string Line(const std::string& size, const std::string& name) {
  return " 1/15/2026  3:04 PM " + size + " <A HREF=\"/x/" + name + "\">" + name + "</A><br>\r\n";
}

// Keeps only the names of the parsed files, in the order the parser produced them.
std::vector<std::string> Names(const update::Listing& listing) {
  std::vector<std::string> names;
  for (const ListingEntry& e : listing.files) names.push_back(e.name);
  return names;
}

// Of the six rows, the directory row, the zero-size file and the size containing a letter are
// dropped, which leaves three. The last size, 10^12, is above 2^32, so sizes must be held wider
// than 32 bits to compare equal.
TEST(ListingParserTest, ReadsFilesWithTheirSizesAndSkipsFolders) {
  const std::string page = std::string(kHead) +
                           "<pre><A HREF=\"/download1707/\">[To Parent Directory]</A><br><br>\r\n" +
                           Line("&lt;dir&gt;", "Beta") + Line("1234", "VersionList.txt") +
                           Line("0", "empty.hex") + Line("12a", "odd.hex") +
                           " 1/15/2026 3:04 PM 7 <A HREF=\"a\">a.hex</A><br> 1/15/2026 3:04 PM "
                           "1000000000000 <A HREF=\"b\">b.hex</A><br>\r\n</pre>";
  const update::Listing listing = ParseListing(page, "files.example");
  ASSERT_TRUE(listing.hostFound);
  ASSERT_EQ(listing.files.size(), 3u);
  EXPECT_EQ(listing.files[0].name, "VersionList.txt");
  EXPECT_EQ(listing.files[0].size, 1234u);
  EXPECT_EQ(listing.files[1].name, "a.hex");  // two links on one line
  EXPECT_EQ(listing.files[1].size, 7u);
  EXPECT_EQ(listing.files[2].name, "b.hex");
  EXPECT_EQ(listing.files[2].size, 1000000000000u);
}

// Every name with a slash or backslash, a drive colon, a lone dot or double dot, a tab, or no
// characters at all is left out of the listing. IsPlainFileName rejects the same list, while a
// name with spaces passes.
TEST(ListingParserTest, NamesThatAreNoPlainFileNamesAreLeftOut) {
  const char* bad[] = {"../x", "a/b", "C:x", "..", ".", "a\\b",
                       "..\\Zentak Game device integration 9.0.0.0 Setup.run", "tab\tname",
                       ""};
  std::string page = kHead;
  for (const char* name : bad) page += Line("10", name);
  page += Line("10", "good.hex");
  EXPECT_EQ(Names(ParseListing(page, "files.example")), (std::vector<std::string>{"good.hex"}));
  for (const char* name : bad) EXPECT_FALSE(update::IsPlainFileName(name)) << name;
  EXPECT_TRUE(update::IsPlainFileName("Zentak Game device integration 1.2.0.0 Setup.run"));
}

// The title lacks the host and the host stands only on the second line. Because the first line
// decides, no file is read. An empty page also reports no host.
TEST(ListingParserTest, AFirstLineWithoutTheHostReadsNothing) {
  const std::string page = "<html><head><title>/download1707/</title></head>\r\n" +
                           std::string("files.example\r\n") + Line("10", "a.hex");
  const update::Listing listing = ParseListing(page, "files.example");
  EXPECT_FALSE(listing.hostFound);
  EXPECT_TRUE(listing.files.empty());
  EXPECT_FALSE(ParseListing("", "files.example").hostFound);
}

// A link whose tag is never closed, or whose opening tag has no closing bracket, ends its line
// without yielding a file. Reading resumes on the next line.
TEST(ListingParserTest, UnclosedLinksEndTheLine) {
  const std::string page = std::string(kHead) + " 5 <A HREF=\"x\">never closed\r\n" +
                           " 5 <A HREF=\"x\"\r\n" + Line("6", "after.hex");
  EXPECT_EQ(Names(ParseListing(page, "files.example")), (std::vector<std::string>{"after.hex"}));
}

}  // namespace
