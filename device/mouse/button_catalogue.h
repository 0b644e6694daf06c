#pragma once
// The catalogue of button actions, laid out as the button-assignment menu: sub-menu headers and
// items in menu order, each item with its menu name, caption (a language entry), visibility and
// the 254-byte button-function block that choosing it copies into the button record. The menu is
// built from this table, and blocks read back from the mouse are matched against it.
#include <cstdint>
#include <span>
#include <string_view>

#include "macro/function_record.h"

namespace mouse {

// Items whose visibility the current device decides each time the menu opens.
enum class MenuSwitch : std::uint8_t { kNone, kSmartKey, kLightEffect, kMacroGroup, kDpiShift };

struct CatalogueEntry {
  std::string_view name;  // menu item name, e.g. "MouseBtnLeft"
  int languageEntry;      // caption
  bool hidden;            // never shown by this program's menu
  MenuSwitch shownBy;
  bool isSubMenu;  // a header; carries no block
  int parent;      // index of the sub-menu header in the table, -1 at top level
  macro::FunctionBlock block;
};

// Every entry in menu order; a sub-menu header comes right before its items.
std::span<const CatalogueEntry> ButtonCatalogue();

// The entry called `name`, or nullptr.
const CatalogueEntry* FindCatalogueEntry(std::string_view name);
// The block of the entry called `name`; a zero block for unknown names.
const macro::FunctionBlock& CatalogueBlock(std::string_view name);

// The item that the factory defaults give button b (0-15).
const CatalogueEntry& DefaultButtonEntry(int b);

// Walks the menu depth first (a sub-menu's items before the header itself) and returns the first
// item whose kind (low 7 bits) equals the block's and, unless that kind is a macro, whose repeat
// count, event count and counted event words are equal too. nullptr when none matches.
const CatalogueEntry* MatchCatalogueEntry(const macro::FunctionBlock& block);

// For blocks read back from the mouse: a block with action ID 0 takes the action ID of the item
// it matches, or becomes the "Button off" block. True when the block was changed this way.
bool RepairButtonBlock(macro::FunctionBlock& block);

}  // namespace mouse
