#!/usr/bin/env bash
# Regenerates the seed corpora in tests/fuzz/corpus/: TIFF files from the
# TIFF test builder and the system's writer, session files of every header
# version from the reference writer and the system's writer (the fuzz_seeds
# program), then, when tiffcp is installed, the same pictures in the layouts
# libtiff writes (strips, tiles, compressions, byte orders, BigTIFF...).
# Seeds named kept_* (found by the fuzzing, or pictures of the other
# formats the image open reads) stay.
# Usage: tests/fuzz/make_corpus.sh [gcc build folder, default build/asan]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/asan}
out=$root/tests/fuzz/corpus
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" --target fuzz_seeds
mkdir -p "$out/tiff" "$out/session"
find "$out/tiff" "$out/session" -type f ! -name 'kept_*' -delete
QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_seeds" "$out"

if command -v tiffcp > /dev/null; then
  layouts=(
    "strips1:-r 1" "tiled:-t -w 16 -l 16" "bigtiff:-8" "mm:-B" "ii:-L"
    "lzw:-c lzw" "lzw_pred:-c lzw:2" "zip:-c zip" "packbits:-c packbits"
    "fill_lsb:-f lsb2msb" "separate:-p separate"
  )
  for src in grey_ii palette_mm rgb_strips_ii; do
    for l in "${layouts[@]}"; do
      name=${l%%:*}
      # shellcheck disable=SC2086 # the options are split on purpose
      tiffcp ${l#*:} "$out/tiff/$src.tif" "$out/tiff/tiffcp_${src}_$name.tif" 2> /dev/null ||
        rm -f "$out/tiff/tiffcp_${src}_$name.tif"
    done
  done
fi
echo "$(ls "$out/tiff" | wc -l) TIFF and $(ls "$out/session" | wc -l) session seeds in $out"
