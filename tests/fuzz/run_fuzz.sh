#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for a set time. Each target
# grows its own corpus under <build>/corpus/<target>, starting from the
# seed corpus and the saved reproducers; what it finds goes to
# <build>/artifacts/<target>/. A found fault does not stop the other
# targets; the run fails at the end if any target found one.
# Usage: tests/fuzz/run_fuzz.sh <fuzz build folder> <seconds per target> [target...]
# (every target when none is named)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tiff_parse session_decode tiff_open session_open)
declare -A corpus=([tiff_parse]=tiff [tiff_open]=tiff [session_decode]=session [session_open]=session)
export QT_QPA_PLATFORM=offscreen
# A small quarantine: the open targets allocate screen-sized pictures for
# every input, and fresh pages for each would halve their speed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# 64 MB an allocation: far above what a few kilobytes of input may make a
# reader take, but for the pixel arrays of a declared image, which the
# session targets cap (session_cap.h), the image open target caps for the
# pictures the platform decodes (image_cap.h) and the TIFF reader ties to
# the bytes of the file.
failed=()
for t in "${targets[@]}"; do
  kind=${corpus[$t]}
  work=$build/corpus/$t
  artifacts=$build/artifacts/$t
  mkdir -p "$work" "$artifacts"
  seeds=("$root/tests/fuzz/corpus/$kind")
  [ -d "$root/tests/fuzz/crashes/$t" ] && seeds+=("$root/tests/fuzz/crashes/$t")
  echo "=== $t: $seconds s"
  if ! "$build/tests/fuzz/fuzz_$t" "$work" "${seeds[@]}" \
      -dict="$root/tests/fuzz/$kind.dict" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=64 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 2> "$build/$t.log"; then
    failed+=("$t")
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$build/$t.log" | head -20
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|DONE|cov:' "$build/$t.log" | tail -3
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found by: ${failed[*]} (reproducers in $build/artifacts/, logs in $build/*.log)"
  exit 1
fi
echo "No fault found."
