#!/usr/bin/env bash
# tests/run_each.sh on a fake test program of two tests, one quick and one
# that never ends, with a limit of 2 s: the one that never ends is seen
# running, then stopped and named, the run fails, the quick one passes, and
# nothing is left running.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
# Whether the recorded id is still the test that never ends: once that has
# ended, another process may have taken its id.
hangs_running() {
  local pid cmd
  pid=$(cat "$dir/hangs.pid" 2>/dev/null) || return 1
  cmd=$(tr '\0' ' ' 2>/dev/null < "/proc/$pid/cmdline") || return 1
  [ "$cmd" = "$dir/hangs 1000 " ]
}
cleanup() {
  hangs_running && kill "$(cat "$dir/hangs.pid")" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cat > "$dir/fake" <<'FAKE'
#!/usr/bin/env bash
case "$1" in
  --gtest_list_tests) printf 'Fake.\n  Quick\n  Hangs\n' ;;
  --gtest_filter=Fake.Quick) echo "quick passed" ;;
  --gtest_filter=Fake.Hangs) echo $$ > "$(dirname "$0")/hangs.pid"; exec -a "$(dirname "$0")/hangs" sleep 1000 ;;
  *) exit 2 ;;
esac
FAKE
chmod +x "$dir/fake"

fail() {
  echo "FAILED: $1"
  echo "--- run_each.sh said:"
  echo "$out"
  exit 1
}
start=$(date +%s)
timeout 60 "$here/run_each.sh" "$dir/fake" 2 2 > "$dir/out" 2>&1 &
runner=$!
# The test that never ends is seen running before its limit, so that the
# last check below can fail at all.
seen=0
deadline=$((SECONDS + 10))
while [ $SECONDS -lt $deadline ]; do
  if hangs_running; then seen=1; break; fi
  sleep 0.1
done
wait "$runner"
rc=$?
elapsed=$(( $(date +%s) - start ))
out=$(cat "$dir/out")
[ $seen -eq 1 ] || fail "the test that never ends was never seen running"
[ $rc -ne 124 ] || fail "the test that never ends was not stopped within 60 s"
[ $rc -ne 0 ] || fail "the run passed"
grep -qx "=== Fake.Hangs failed: still running after 2 s" <<<"$out" || fail "the stopped test is not named"
! grep -q "Fake.Quick failed" <<<"$out" || fail "the quick test failed"
[ $elapsed -lt 30 ] || fail "the run took $elapsed s"
[ -f "$dir/hangs.pid" ] || fail "the test that never ends did not start"
! hangs_running || fail "the stopped test still runs"
echo "run_each.sh stopped the test that never ends after $elapsed s"
