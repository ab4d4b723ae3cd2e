#!/usr/bin/env bash
# Runs each test of a GoogleTest program in a process of its own, up to
# <jobs> at a time, so that the longest test, not their sum, sets the time.
# A test still running after <seconds> (600, as ctest's limit) is stopped
# and counts as failed. A failing test's output is shown; the run fails if
# any test fails.
# Usage: tests/run_each.sh <test program> <jobs> [seconds]
set -uo pipefail
program=$1
jobs=$2
seconds=${3:-600}
tests=$("$program" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
[ -n "$tests" ] || { echo "no test in $program"; exit 1; }
echo "$(echo "$tests" | wc -l) tests of $program, $jobs at a time, $seconds s each at most"
echo "$tests" | xargs -P "$jobs" -I{} sh -c '
  log=$(mktemp)
  timeout -k 10 "$1" "$0" --gtest_filter="$2" > "$log" 2>&1
  rc=$?
  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then echo "=== $2 failed: still running after $1 s"; cat "$log"; rc=1
  elif [ $rc -ne 0 ]; then echo "=== $2 failed ($rc)"; cat "$log"; fi
  rm -f "$log"
  exit $rc' "$program" "$seconds" {}
rc=$?
[ $rc -eq 0 ] && echo "All passed." || echo "Failures above."
exit $rc
