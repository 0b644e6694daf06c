// Fuzz target for what the update server sends: the folder page and the release notes. The
// first byte chooses the language of the note asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "update/listing_parser.h"
#include "update/release_notes.h"
#include "update/update_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int language = data[0] % 8;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const update::Listing listing = update::ParseListing(text, "127.0.0.1:8080");
  for (const update::ListingEntry& entry : listing.files)
    if (!update::IsPlainFileName(entry.name) || entry.size == 0) __builtin_trap();
  const auto lines = update::ReleaseNoteLines(text);
  for (const update::ListingEntry& entry : listing.files)
    update::ReleaseNote(lines, entry.name, update::NoteLanguageCode(language));
  update::ReleaseNote(lines, "VersionList.txt", update::NoteLanguageCode(language));
  return 0;
}
