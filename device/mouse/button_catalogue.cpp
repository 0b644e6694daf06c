/*
 * Builds the button-assignment menu once as a flat table, using a small builder that records each
 * sub-menu header and stamps the items that follow with that header's index as their parent.
 * Entries are looked up by name, which is a linear scan that includes headers, or by block
 * contents, which is a depth-first walk comparing kind, repeat count and event words.
 * RepairButtonBlock combines the block match with the "KeyDisabled" fallback. DefaultButtonEntry
 * maps button indices to named entries that are resolved on its first call.
 */
#include "device/mouse/button_catalogue.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace mouse {
namespace {

// Function kinds of the catalogue blocks.
constexpr std::uint8_t kMouse = 0, kRepeatKey = 4, kRepeatClick = 2, kShortcut = 3, kMedia = 5,
                       kEdit = 6, kWindow = 7, kMacro = 8, kDevice = 9;
// Kinds are compared only in their low 7 bits, so the top bit of a kind byte never affects a
// match.
constexpr std::uint8_t kKindMask = 0x7F;

// parent_ carries state between calls, so items must be added in menu order, right after the
// header they belong to.
class TableBuilder {
 public:
  // Headers are always added with parent -1, so sub-menus cannot nest. Each later Item takes this
  // header's index: for example, "Macro" is index 0, so "MacroManagement" gets parent 0.
  void SubMenu(std::string_view name, int language, bool hidden = false) {
    entries_.push_back({name, language, hidden, MenuSwitch::kNone, true, -1, {}});
    parent_ = int(entries_.size()) - 1;
  }
  // This must be called before the top-level items; otherwise they would fall under the last
  // header added ("Editor").
  void TopLevel() { parent_ = -1; }

  void Item(std::string_view name, int language, std::uint8_t kind, std::uint8_t action,
            std::uint8_t repeat, std::initializer_list<std::uint16_t> words, bool hidden = false,
            MenuSwitch shownBy = MenuSwitch::kNone) {
    CatalogueEntry e{name, language, hidden, shownBy, false, parent_, {}};
    // Zeroing the whole block clears unused words and any padding, so table blocks copy and
    // compare the same way every time.
    std::memset(&e.block, 0, sizeof e.block);
    e.block.kind = kind;
    e.block.action = action;
    e.block.repeatCount = repeat;
    // eventCount comes from the length of the word list; an empty list gives 0, and SetWord is
    // never called.
    e.block.eventCount = std::uint8_t(words.size());
    std::size_t i = 0;
    for (std::uint16_t w : words) e.block.SetWord(i++, w);
    entries_.push_back(e);
  }
  void Hidden(std::string_view name, int language, std::uint8_t kind, std::uint8_t action,
              std::uint8_t repeat, std::initializer_list<std::uint16_t> words) {
    Item(name, language, kind, action, repeat, words, true);
  }

  // The entries are moved out, which leaves the builder empty; it is called once, at the end of
  // BuildCatalogue.
  std::vector<CatalogueEntry> Take() { return std::move(entries_); }

 private:
  std::vector<CatalogueEntry> entries_;
  int parent_ = -1;
};

// The assignment menu in its order. Captions are language entries; for most items the caption
// and the action ID are the same entry.
std::vector<CatalogueEntry> BuildCatalogue() {
  TableBuilder t;
  // Table order decides matching, because MatchCatalogueEntry returns the first hit.
  t.SubMenu("Macro", 7);
  t.Item("MacroManagement", 54, kMacro, 7, 1, {});
  // Macro blocks match on kind alone, so a macro block read back always resolves to
  // "MacroManagement" above, never to this hidden entry.
  t.Hidden("MacroSelect", 55, kMacro, 7, 1, {});

  t.SubMenu("MultiMedia", 8);
  t.Item("MediaCenter", 22, kMedia, 22, 0, {0x1183});
  t.Item("PreviousTrack", 23, kMedia, 23, 0, {0x10B6});
  t.Item("NextTrack", 24, kMedia, 24, 0, {0x10B5});
  t.Item("PlayPause", 25, kMedia, 25, 0, {0x10CD});
  t.Item("Stop", 26, kMedia, 26, 0, {0x10B7});
  t.Item("Mute", 27, kMedia, 27, 0, {0x10E2});
  t.Item("VolInc", 28, kMedia, 28, 0, {0x10E9});
  t.Item("VolDec", 29, kMedia, 29, 0, {0x10EA});

  t.SubMenu("Profile", 72, true);
  t.Item("ProfileCycle", 73, kDevice, 73, 1, {0x30C1});
  t.Item("ProfileUp", 74, kDevice, 74, 1, {0x30C2});
  t.Item("ProfileDown", 75, kDevice, 75, 1, {0x30C3});

  t.SubMenu("Dpi", 9);
  t.Item("DpiCycle", 30, kDevice, 30, 1, {0x3004});
  t.Item("DpiInc", 31, kDevice, 31, 1, {0x3005});
  t.Item("DpiDec", 32, kDevice, 32, 1, {0x3006});
  t.Item("DpiShift", 173, kDevice, 173, 1, {0x300A}, false, MenuSwitch::kDpiShift);

  t.SubMenu("ReportRate", 10, true);
  t.Item("ReportRateCycle", 33, kDevice, 33, 1, {0x3001});
  t.Item("ReportRateInc", 34, kDevice, 34, 1, {0x3002});
  t.Item("ReportRateDec", 35, kDevice, 35, 1, {0x3003});

  t.SubMenu("Window", 12);
  t.Item("Calculator", 63, kWindow, 63, 0, {0x1192});
  t.Item("Email", 64, kWindow, 64, 0, {0x118A});
  t.Item("Favorites", 65, kWindow, 65, 0, {0x122A});
  t.Item("WebForward", 66, kWindow, 66, 0, {0x1225});
  t.Item("WebBackward", 67, kWindow, 67, 0, {0x1224});
  t.Item("WebStop", 68, kWindow, 68, 0, {0x1226});
  t.Item("MyComputer", 46, kWindow, 46, 0, {0x1194});
  t.Item("WebRefresh", 69, kWindow, 69, 0, {0x1227});
  t.Item("ACHome", 47, kWindow, 47, 0, {0x1223});
  t.Item("WebSearch", 70, kWindow, 70, 0, {0x1221});
  t.Item("Desktop", 52, kWindow, 52, 0, {0x0800, 0x0007});
  t.Hidden("Execute", 53, kWindow, 53, 0, {0x0800, 0x0015});
  t.Hidden("CloseWindow", 48, kWindow, 48, 1, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400});
  t.Hidden("Max", 50, kWindow, 50, 1,
           {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B});
  t.Hidden("Min", 51, kWindow, 51, 1,
           {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011});

  t.SubMenu("Editor", 11);
  t.Item("Cut", 37, kEdit, 37, 0, {0x0100, 0x001B});
  t.Item("Copy", 36, kEdit, 36, 0, {0x0100, 0x0006});
  t.Item("Paste", 40, kEdit, 40, 0, {0x0100, 0x0019});
  t.Item("Cancel", 45, kEdit, 45, 0, {0x0100, 0x001D});
  t.Hidden("Repeat", 42, kEdit, 42, 0, {0x0100, 0x001C});
  t.Item("SelectAll", 44, kEdit, 44, 0, {0x0100, 0x0004});
  // This item is filed under "Editor" but carries the window kind, so matching compares it with
  // window blocks.
  t.Item("Search", 49, kWindow, 49, 0, {0x0100, 0x0009});
  t.Item("New", 38, kEdit, 38, 0, {0x0100, 0x0011});
  t.Item("Save", 43, kEdit, 43, 0, {0x0100, 0x0016});
  t.Item("Open", 39, kEdit, 39, 0, {0x0100, 0x0012});
  t.Hidden("Print", 41, kEdit, 41, 0, {0x0100, 0x0013});

  t.TopLevel();
  t.Item("MouseBtnLeft", 13, kMouse, 13, 0, {0x2001});
  t.Item("MouseBtnRight", 14, kMouse, 14, 0, {0x2002});
  t.Item("MouseBtnMid", 15, kMouse, 15, 0, {0x2004});
  t.Item("MouseBtn4B", 20, kMouse, 20, 0, {0x2008});
  t.Item("MouseBtn5F", 21, kMouse, 21, 0, {0x2010});
  t.Item("MouseBtnLDBClick", 16, kMouse, 16, 2, {0x2001, 0xC014, 0x6001, 0xC014});
  t.Item("FireButton", 61, kMouse, 61, 0, {0x2001, 0x6001});
  // These entries have no words, so each matches any block of its own kind with repeat count 0 and
  // event count 0.
  t.Hidden("KeyboardRepeat", 17, kRepeatKey, 17, 0, {});
  t.Hidden("MouseBtnRepeat", 18, kRepeatClick, 18, 0, {});
  t.Item("HotKey", 19, kShortcut, 19, 0, {});
  t.Hidden("ScrollUp", 59, kMouse, 59, 1, {0x2100});
  t.Hidden("ScrollDown", 60, kMouse, 60, 1, {0x2F00});
  t.Hidden("TiltLeft", 57, kMouse, 57, 0, {0x2080});
  t.Hidden("TiltRight", 58, kMouse, 58, 0, {0x2040});
  t.Hidden("AssignLaunch", 76, kDevice, 76, 1, {0x3080});
  t.Item("WindowsKey", 62, kWindow, 62, 0, {0x0800});
  t.Hidden("Shift", 56, kDevice, 56, 1, {0x3007});
  t.Hidden("OpenDriver", 71, kDevice, 71, 1, {0x30C0});
  t.Item("SmartKey", 78, kDevice, 78, 1, {0x3008}, false, MenuSwitch::kSmartKey);
  t.Item("LightEffect", 197, kDevice, 197, 0, {0x3009}, false, MenuSwitch::kLightEffect);
  t.Item("MacroGroupSwitch", 174, kDevice, 174, 1, {0x300B}, false, MenuSwitch::kMacroGroup);
  // "KeyDisabled" must stay in the table: RepairButtonBlock and DefaultButtonEntry look it up by
  // name and dereference the result.
  t.Item("KeyDisabled", 77, kWindow, 77, 1, {});
  return t.Take();
}

const std::vector<CatalogueEntry>& Table() {
  // The table is built on the first call, thread-safe as a function-local static. Entry names are
  // views of string literals, so they stay valid for the life of the program.
  static const std::vector<CatalogueEntry> table = BuildCatalogue();
  return table;
}

bool Matches(const CatalogueEntry& e, const macro::FunctionBlock& block) {
  // Headers carry a zero block, so they are excluded before any field is compared.
  if (e.isSubMenu) return false;
  if ((e.block.kind & kKindMask) != (block.kind & kKindMask)) return false;
  if ((e.block.kind & kKindMask) == kMacro) return true;
  if (e.block.repeatCount != block.repeatCount || e.block.eventCount != block.eventCount)
    return false;
  // Only the first eventCount words are compared, so words after them are ignored. For example,
  // "MouseBtnLDBClick" needs repeat count 2, event count 4 and all four of its words to be equal.
  for (std::size_t i = 0; i < e.block.eventCount; ++i)
    if (e.block.Word(i) != block.Word(i)) return false;
  return true;
}

// Depth first from the entries whose parent is `parent`: each sub-menu's items before the
// sub-menu entry itself.
const CatalogueEntry* Walk(const std::vector<CatalogueEntry>& table, int parent,
                           const macro::FunctionBlock& block) {
  // Each level scans the whole table and keeps the entries with the wanted parent, so siblings are
  // visited in table order.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CatalogueEntry& e = table[i];
    if (e.parent != parent) continue;
    // Because headers are always at top level, the recursion goes only one level deep. Matches on
    // the header itself then returns false, so the walk moves on.
    if (e.isSubMenu)
      if (const CatalogueEntry* found = Walk(table, int(i), block)) return found;
    if (Matches(e, block)) return &e;
  }
  return nullptr;
}

}  // namespace

std::span<const CatalogueEntry> ButtonCatalogue() { return Table(); }

// The first entry with that name wins, and headers count too: "Macro" returns a header whose block
// is zero.
const CatalogueEntry* FindCatalogueEntry(std::string_view name) {
  for (const CatalogueEntry& e : Table())
    if (e.name == name) return &e;
  return nullptr;
}

const macro::FunctionBlock& CatalogueBlock(std::string_view name) {
  // The static keeps the returned reference valid after the call.
  static const macro::FunctionBlock zero{};
  const CatalogueEntry* e = FindCatalogueEntry(name);
  return e ? e->block : zero;
}

const CatalogueEntry& DefaultButtonEntry(int b) {
  // The names are resolved once, on the first call. Indices 0 to 7 take these entries in order.
  static const std::array<const CatalogueEntry*, 8> firstEight = {
      FindCatalogueEntry("MouseBtnLeft"), FindCatalogueEntry("MouseBtnRight"),
      FindCatalogueEntry("MouseBtnMid"),  FindCatalogueEntry("MouseBtn5F"),
      FindCatalogueEntry("MouseBtn4B"),   FindCatalogueEntry("DpiInc"),
      FindCatalogueEntry("DpiDec"),       FindCatalogueEntry("DpiDec")};
  static const CatalogueEntry* const off = FindCatalogueEntry("KeyDisabled");
  // Any other index, negative ones included, gets "KeyDisabled".
  return (b >= 0 && b < 8) ? *firstEight[std::size_t(b)] : *off;
}

const CatalogueEntry* MatchCatalogueEntry(const macro::FunctionBlock& block) {
  // Starting from parent -1 visits the top level in table order and descends into each sub-menu
  // when its header is reached. Sub-menu items therefore come before the top-level mouse items
  // that follow them in the table.
  return Walk(Table(), -1, block);
}

bool RepairButtonBlock(macro::FunctionBlock& block) {
  // Blocks that already carry an action ID are left alone, and the function returns false for
  // them.
  if (block.action != 0) return false;
  // On a match only the action ID is copied and the rest of the block is kept; with no match the
  // whole block is replaced.
  if (const CatalogueEntry* e = MatchCatalogueEntry(block))
    block.action = e->block.action;
  else
    block = CatalogueBlock("KeyDisabled");
  return true;
}

}  // namespace mouse
