#!/usr/bin/env bash
# Runs each test of a GoogleTest program in a process of its own, up to
# <jobs> at a time, so that the longest test, not their sum, sets the time.
# A failing test's output is shown; the run fails if any test fails.
# Usage: tests/run_each.sh <test program> <jobs>
set -uo pipefail
program=$1
jobs=$2
tests=$("$program" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
[ -n "$tests" ] || { echo "no test in $program"; exit 1; }
echo "$(echo "$tests" | wc -l) tests of $program, $jobs at a time"
echo "$tests" | xargs -P "$jobs" -I{} sh -c '
  log=$(mktemp)
  "$0" --gtest_filter="$1" > "$log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then echo "=== $1 failed ($rc)"; cat "$log"; fi
  rm -f "$log"
  exit $rc' "$program" {}
rc=$?
[ $rc -eq 0 ] && echo "All passed." || echo "Failures above."
exit $rc
