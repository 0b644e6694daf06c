/*
 * Checks the mouse's button-assignment catalogue: the order of its menu tree, the exact bytes of
 * item blocks, matching a function block back to its item, repairing blocks that have no action
 * ID, and the factory item of each button. Each entry names its parent by index into
 * ButtonCatalogue(), with -1 for the top level. Helpers build blocks from a kind, action, repeat
 * count and event words, and read blocks back as raw bytes, so the comparisons see every byte.
 */
#include "device/mouse/button_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using macro::FunctionBlock;
using mouse::CatalogueEntry;

// Covers the whole block, unused words included (254 bytes in the tests below), so stray bytes
// after the events also make a comparison fail.
std::vector<std::uint8_t> BlockBytes(const FunctionBlock& b) {
  auto p = reinterpret_cast<const std::uint8_t*>(&b);
  return {p, p + sizeof b};
}

// Zeroes the whole block first, so every byte past the given words is zero and byte comparisons
// stay repeatable; eventCount is the word count narrowed to eight bits.
FunctionBlock Block(std::uint8_t kind, std::uint8_t action, std::uint8_t repeat,
                    std::vector<std::uint16_t> words) {
  FunctionBlock b;
  std::memset(&b, 0, sizeof b);
  b.kind = kind, b.action = action, b.repeatCount = repeat;
  b.eventCount = std::uint8_t(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) b.SetWord(i, words[i]);
  return b;
}

// Each name is followed by a space, with '*' before the space for a hidden entry, so the expected
// strings end in a space.
std::string Names(const std::vector<const CatalogueEntry*>& entries) {
  std::string s;
  for (auto* e : entries) s += std::string(e->name) + (e->hidden ? "* " : " ");
  return s;
}

// Scans in catalogue order, so children come out in menu order; a parent of -1 gives the top
// level.
std::vector<const CatalogueEntry*> ChildrenOf(int parent) {
  std::vector<const CatalogueEntry*> out;
  for (const CatalogueEntry& e : mouse::ButtonCatalogue())
    if (e.parent == parent) out.push_back(&e);
  return out;
}

// The name must exist: FindCatalogueEntry gives nullptr for an unknown name, and the pointer
// difference would then mean nothing.
int IndexOf(std::string_view name) {
  return int(mouse::FindCatalogueEntry(name) - mouse::ButtonCatalogue().data());
}

// The menu's shape: sub-menus in order with their items; '*' marks items hidden by the form.
TEST(ButtonCatalogue, CarriesTheAssignmentMenuStructure) {
  EXPECT_EQ(Names(ChildrenOf(-1)),
            "Macro MultiMedia Profile* Dpi ReportRate* Window Editor MouseBtnLeft MouseBtnRight "
            "MouseBtnMid MouseBtn4B MouseBtn5F MouseBtnLDBClick FireButton KeyboardRepeat* "
            "MouseBtnRepeat* HotKey ScrollUp* ScrollDown* TiltLeft* TiltRight* AssignLaunch* "
            "WindowsKey Shift* OpenDriver* SmartKey LightEffect MacroGroupSwitch KeyDisabled ");
  EXPECT_EQ(Names(ChildrenOf(IndexOf("Macro"))), "MacroManagement MacroSelect* ");
  EXPECT_EQ(Names(ChildrenOf(IndexOf("Dpi"))), "DpiCycle DpiInc DpiDec DpiShift ");
  EXPECT_EQ(Names(ChildrenOf(IndexOf("Window"))),
            "Calculator Email Favorites WebForward WebBackward WebStop MyComputer WebRefresh "
            "ACHome WebSearch Desktop Execute* CloseWindow* Max* Min* ");
  EXPECT_EQ(Names(ChildrenOf(IndexOf("Editor"))),
            "Cut Copy Paste Cancel Repeat* SelectAll Search New Save Open Print* ");
  // For these sub-menus only the number of items is checked.
  EXPECT_EQ(ChildrenOf(IndexOf("MultiMedia")).size(), 8u);
  EXPECT_EQ(ChildrenOf(IndexOf("Profile")).size(), 3u);
  EXPECT_EQ(ChildrenOf(IndexOf("ReportRate")).size(), 3u);

  // Headers carry captions but no block; the device decides four items each time.
  const CatalogueEntry* dpi = mouse::FindCatalogueEntry("Dpi");
  // A header is a sub-menu with a caption index but an all-zero block.
  EXPECT_TRUE(dpi->isSubMenu);
  EXPECT_EQ(dpi->languageEntry, 9);
  // MacroManagement carries action 7, the same ID that repair later gives to a bare macro block.
  EXPECT_EQ(mouse::FindCatalogueEntry("MacroManagement")->languageEntry, 54);
  EXPECT_EQ(mouse::FindCatalogueEntry("MacroManagement")->block.action, 7);
  EXPECT_EQ(mouse::FindCatalogueEntry("SmartKey")->shownBy, mouse::MenuSwitch::kSmartKey);
  EXPECT_EQ(mouse::FindCatalogueEntry("LightEffect")->shownBy, mouse::MenuSwitch::kLightEffect);
  EXPECT_EQ(mouse::FindCatalogueEntry("MacroGroupSwitch")->shownBy, mouse::MenuSwitch::kMacroGroup);
  EXPECT_EQ(mouse::FindCatalogueEntry("DpiShift")->shownBy, mouse::MenuSwitch::kDpiShift);
  EXPECT_EQ(mouse::FindCatalogueEntry("Nothing"), nullptr);
}

TEST(ButtonCatalogue, ItemBlocksAreByteExact) {
  std::vector<std::uint8_t> max(254, 0);
  // The first four bytes are kind, action, repeat count and event count. Nine 16-bit events
  // follow, so this head is 4 + 18 = 22 bytes and the rest of the block is zero.
  std::vector<std::uint8_t> head = {7,    50,   1,    9,    0x00, 0x04, 0x2C, 0x00,
                                    0x0A, 0xC0, 0x2C, 0x40, 0x00, 0x44, 0x0A, 0xC0,
                                    0x1B, 0x00, 0x0A, 0xC0, 0x1B, 0x40};
  std::copy(head.begin(), head.end(), max.begin());
  EXPECT_EQ(BlockBytes(mouse::CatalogueBlock("Max")), max);

  std::vector<std::uint8_t> doubleClick(254, 0);
  // Kind 0, action 16, repeat 2 and four events give a head of 4 + 8 = 12 bytes.
  head = {0, 16, 2, 4, 0x01, 0x20, 0x14, 0xC0, 0x01, 0x60, 0x14, 0xC0};
  std::copy(head.begin(), head.end(), doubleClick.begin());
  EXPECT_EQ(BlockBytes(mouse::CatalogueBlock("MouseBtnLDBClick")), doubleClick);

  std::vector<std::uint8_t> off(254, 0);
  // KeyDisabled has kind 7, action 77, repeat 1 and no events.
  off[0] = 7, off[1] = 77, off[2] = 1;
  EXPECT_EQ(BlockBytes(mouse::CatalogueBlock("KeyDisabled")), off);
  EXPECT_EQ(BlockBytes(mouse::CatalogueBlock("Dpi")), std::vector<std::uint8_t>(254, 0));
}

// Every item's own block finds that item, except MacroSelect, whose block is the first macro
// entry's; the walk is depth first in menu order.
TEST(ButtonCatalogue, EachItemBlockMatchesItsOwnItem) {
  for (const CatalogueEntry& e : mouse::ButtonCatalogue()) {
    // Headers are skipped because their zero block is not meant to find them.
    if (e.isSubMenu) continue;
    const CatalogueEntry* found = mouse::MatchCatalogueEntry(e.block);
    ASSERT_NE(found, nullptr) << e.name;
    // MacroSelect's block is identical to MacroManagement's, so the depth-first walk reaches
    // MacroManagement first.
    EXPECT_EQ(found->name, e.name == "MacroSelect" ? "MacroManagement" : e.name);
  }
}

TEST(ButtonCatalogue, MatchingComparesKindRepeatAndCountedEvents) {
  // Macros of any content, with or without the until-press bit, match the first macro item.
  EXPECT_EQ(mouse::MatchCatalogueEntry(Block(0x88, 0, 3, {0x2001, 0x6001}))->name,
            "MacroManagement");
  // Action ID and the words past the count do not matter.
  FunctionBlock copy = Block(6, 0, 0, {0x0100, 0x0006});
  // Word 5 lies past eventCount 2 and must be ignored.
  copy.SetWord(5, 0xBEEF);
  EXPECT_EQ(mouse::MatchCatalogueEntry(copy)->name, "Copy");
  // Bit 7 counts for other kinds only through the low seven bits.
  EXPECT_EQ(mouse::MatchCatalogueEntry(Block(0x80 | 6, 0, 0, {0x0100, 0x0006}))->name, "Copy");

  // Each block below changes one compared part of the Copy block (repeat count, kind, event count
  // or the second word), and each must find nothing.
  EXPECT_EQ(mouse::MatchCatalogueEntry(Block(6, 0, 1, {0x0100, 0x0006})), nullptr);  // repeat
  EXPECT_EQ(mouse::MatchCatalogueEntry(Block(7, 0, 0, {0x0100, 0x0006})), nullptr);  // kind
  EXPECT_EQ(mouse::MatchCatalogueEntry(Block(6, 0, 0, {0x0100})), nullptr);          // count
  EXPECT_EQ(mouse::MatchCatalogueEntry(Block(6, 0, 0, {0x0100, 0x0007})), nullptr);  // word
}

TEST(ButtonCatalogue, RepairCompletesOrReplacesBlocksWithoutActionId) {
  // A zero action with events that match an item takes that item's action ID, 48 here, and keeps
  // its own words.
  FunctionBlock close = Block(7, 0, 1, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400});
  EXPECT_TRUE(mouse::RepairButtonBlock(close));
  EXPECT_EQ(close.action, 48);
  EXPECT_EQ(close.Word(4), 0x4400);

  // A macro block with no action gets MacroManagement's action 7 and keeps its two events.
  FunctionBlock macroBlock = Block(8, 0, 2, {0x2004, 0x6004});
  EXPECT_TRUE(mouse::RepairButtonBlock(macroBlock));
  EXPECT_EQ(macroBlock.action, 7);
  EXPECT_EQ(macroBlock.eventCount, 2);  // the macro's events stay

  // A zero action that matches no item is replaced by the complete KeyDisabled block, and the call
  // still returns true.
  FunctionBlock unknown = Block(7, 0, 1, {0x0400, 0x0004});
  EXPECT_TRUE(mouse::RepairButtonBlock(unknown));
  EXPECT_EQ(BlockBytes(unknown), BlockBytes(mouse::CatalogueBlock("KeyDisabled")));

  // A nonzero action ID leaves the block untouched and makes the call return false.
  FunctionBlock named = Block(7, 99, 1, {0x0400, 0x0004});
  EXPECT_FALSE(mouse::RepairButtonBlock(named));
  EXPECT_EQ(named.action, 99);
  EXPECT_EQ(named.eventCount, 2);
}

TEST(ButtonCatalogue, FactoryButtons) {
  // Buttons 0–7 have these factory items, in this order: button 3 is MouseBtn5F, button 4 is
  // MouseBtn4B, and buttons 6 and 7 are both DpiDec. Every button from 8 to 15 gets KeyDisabled.
  const char* expected[16] = {"MouseBtnLeft", "MouseBtnRight", "MouseBtnMid", "MouseBtn5F",
                              "MouseBtn4B",   "DpiInc",        "DpiDec",      "DpiDec"};
  for (int b = 0; b < 16; ++b)
    EXPECT_EQ(mouse::DefaultButtonEntry(b).name, b < 8 ? expected[b] : "KeyDisabled") << b;
}

}  // namespace
