#pragma once
// A test that needs a part of the desktop it starts for itself (an X server, a sound server, a
// session bus, a program from the installed packages) and could not have it: on a developer's
// machine the test is skipped with the reason; under CI=true it fails, because there the setup
// script installs every such part and a skip would hide a test that never ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// True when the CI variable is set, as CI services set it ("true"; "0" and "false" do not count).
inline bool UnderCi() {
  const char* value = std::getenv("CI");
  if (!value) return false;
  const std::string ci = value;
  return !ci.empty() && ci != "0" && ci != "false" && ci != "FALSE" && ci != "False";
}

}  // namespace testing_support

// Ends the test because `reason` (streamable) is missing: a skip here, a failure under CI=true.
// Like GTEST_SKIP it returns from the current function, so use it in the test body or SetUp.
#define SKIP_OR_FAIL_UNDER_CI(reason)                                                    \
  do {                                                                                   \
    if (::testing_support::UnderCi())                                                    \
      GTEST_FAIL() << reason << " (CI is set: this part must be available)";            \
    else                                                                                 \
      GTEST_SKIP() << reason;                                                            \
  } while (false)
