#!/bin/sh
# Runs a replay (its command line as arguments) with a temporary folder of
# its own, and fails if it leaves anything there. Qt's runtime folder,
# which it makes in the temporary one when none is set, goes elsewhere.
base=$(mktemp -d) || exit 1
mkdir -m 700 "$base/tmp" "$base/runtime"
TMPDIR=$base/tmp XDG_RUNTIME_DIR=$base/runtime "$@"
rc=$?
left=$(ls -A "$base/tmp")
rm -rf "$base"
if [ -n "$left" ]; then
  echo "left in the temporary folder: $left"
  exit 1
fi
exit $rc
