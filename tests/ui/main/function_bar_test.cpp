// The choice of the function-page bar's layout from what a device brings: its own pages, the
// synchronisation page when it joins the shared lighting, and its macro-group selector.
#include "ui/main/function_bar.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ChooseFunctionBarTest, LayoutForEachKindOfDevice) {
  using L = FunctionBarLayout;
  struct Case {
    int ownPages;
    bool joinsSync;
    int macroGroup;
    L expected;
  };
  const Case cases[] = {
      // A macro-group selector takes the first slot: the tabs start at position 1.
      {3, false, 1, {L::kWithGroup, 3, 1}},
      {3, false, 0, {L::kWithGroup, 3, 1}},
      {2, true, 2, {L::kWithGroup, 3, 1}},
      {4, true, 0, {L::kWithGroup, 5, 1}},
      // A group index outside 0..2 is no selector.
      {3, false, 3, {L::kNoGroup, 3, 1}},
      {3, false, -2, {L::kNoGroup, 3, 1}},
      // Fewer than five pages without a group also leave the first slot free.
      {3, false, -1, {L::kNoGroup, 3, 1}},
      {2, true, -1, {L::kNoGroup, 3, 1}},
      {0, false, -1, {L::kNoGroup, 0, 1}},
      {0, true, -1, {L::kNoGroup, 1, 1}},
      // Five pages fill the bar from position 0, the synchronisation page included.
      {4, true, -1, {L::kSixPages, 5, 0}},
      {5, false, -1, {L::kSixPages, 5, 0}},
      // More than five are cut to the five tabs; a negative count shows none.
      {5, true, -1, {L::kSixPages, 5, 0}},
      {9, false, -1, {L::kSixPages, 5, 0}},
      {-1, false, -1, {L::kNoGroup, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.ownPages << " pages, sync " << c.joinsSync << ", group " << c.macroGroup);
    const L got = ChooseFunctionBar(c.ownPages, c.joinsSync, c.macroGroup);
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_EQ(got.pages, c.expected.pages);
    EXPECT_EQ(got.firstTab, c.expected.firstTab);
  }
}

}  // namespace
}  // namespace ui
