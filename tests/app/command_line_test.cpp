/*
 * Checks that ParseCommandLine sets one flag for each recognised word. A word counts only as a
 * whole, exact-case match, and anything else is ignored. A repeated word sets its flag once and
 * changes nothing more.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using app::CommandLine;
using app::ParseCommandLine;

TEST(CommandLine, WordsAreComparedWholeAndCaseSensitively) {
  struct Case {
    std::vector<std::string> args;
    CommandLine expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{"Destroy"}, {.destroy = true}},
      {{"Destroy", "DestroyDelete"}, {.destroy = true, .destroyDelete = true}},
      {{"DestroyDelete"}, {.destroyDelete = true}},
      {{"Hide", "Simulate"}, {.hide = true, .simulate = true}},
      {{"Demo", "Beta"}, {.demo = true, .beta = true}},
      // Other spellings, prefixes and unknown words change nothing.
      {{"destroy", "HIDE", "Destroy2", "Dem", "-Hide", "--simulate", "", "x"}, {}},
      {{"Beta", "Beta"}, {.beta = true}},
  };
  for (const Case& c : cases) {
    const CommandLine w = ParseCommandLine(c.args);
    // Labels any failure with the case's arguments; the six flags are then compared one by one.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(w.destroy, c.expected.destroy);
    EXPECT_EQ(w.destroyDelete, c.expected.destroyDelete);
    EXPECT_EQ(w.hide, c.expected.hide);
    EXPECT_EQ(w.demo, c.expected.demo);
    EXPECT_EQ(w.beta, c.expected.beta);
    EXPECT_EQ(w.simulate, c.expected.simulate);
  }
}
