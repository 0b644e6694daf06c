#pragma once
// The update server's folder page: one "<A HREF=...>name</A>" link per entry, each preceded by
// its date, time and size (or "<dir>" for a folder). Only files with plain names come out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace update {

struct ListingEntry {
  std::string name;
  std::uint64_t size = 0;  // as the page lists it
};

struct Listing {
  bool hostFound = false;  // the first line names the server; without it nothing is read
  std::vector<ListingEntry> files;
};

// A name that stays inside the folder it is saved into: not empty, not "." or "..", without
// slash, backslash, colon or control characters.
bool IsPlainFileName(std::string_view name);

// Reads the page's links in order; entries without a positive size and names that are not plain
// are left out.
Listing ParseListing(std::string_view page, std::string_view host);

}  // namespace update
