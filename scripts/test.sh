#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
#   test.sh            the normal build in build/
#   test.sh --sanitize AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  "$root/scripts/build.sh" "$dir" -DZENTAK_SANITIZE=ON -DZENTAK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  # No strict_string_checks: it takes strndup() of an unterminated buffer (as libxkbcommon does
  # with X server replies) for an overflow.
  # No __tls_get_addr interception: GCC 12's runtime takes a dynamic TLS block that happens to
  # start 16 bytes into a page for one with an old glibc header, reads a bogus range from it and
  # its leak check dies at exit ("Tracer caught signal 11") after the test itself passed.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  dir="$root/build"
  "$root/scripts/build.sh" "$dir"
fi
cd "$dir"
ctest --output-on-failure -j2 --timeout 300
