#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Robustness checks on top of the regular test tiers:
#   1. the libFuzzer targets (tests/fuzz), built with clang in build-fuzz/ and
#      run for a short, bounded time each;
#   2. the unit, widget and robustness tests built with AddressSanitizer and
#      UndefinedBehaviorSanitizer in build-asan/, and run there;
#   3. the program built with ThreadSanitizer in build-tsan/, clicked end to
#      end on Xvfb (the early click cases, where two threads may send).
# Prints a summary and exits non-zero when anything failed.
#
# Knobs (environment):
#   FUZZ_SECONDS=20          time per fuzz target
#   ROBUSTNESS_PARTS="fuzz asan tsan"   run only some parts
#   ROBUSTNESS_JOBS=<n>      build jobs (default: all cores)
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/setup.sh
source "$root/scripts/setup.sh"

fuzz_build="$root/build-fuzz"
asan_build="$root/build-asan"
fuzz_seconds="${FUZZ_SECONDS:-20}"
parts="${ROBUSTNESS_PARTS:-fuzz asan tsan}"
tsan_build="$root/build-tsan"
jobs="${ROBUSTNESS_JOBS:-$(nproc)}"
fuzz_targets=(layout_records key_sequence key_selector size_value ini_store)
asan_tests=(quorvane_unit_tests quorvane_widget_tests quorvane_robustness_tests)

summary=()
failures=0
started=$SECONDS

note() { summary+=("$(printf '  %-28s %s' "$1" "$2")"); }
pass() { note "$1" "ok    $2"; }
fail() {
  note "$1" "FAIL  $2"
  failures=$((failures + 1))
}
section() { printf '\n=== %s\n' "$*"; }

# Shows the end of a log, where sanitizers and libFuzzer put their verdicts.
show_log_tail() {
  echo "--- last lines of $1"
  tail -n 60 "$1"
  echo "---"
}

generator_for() {
  # An existing build keeps the generator it was made with.
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then echo "-GNinja"; fi
}

run_fuzz() {
  section "Fuzz targets (clang, libFuzzer + ASan/UBSan), ${fuzz_seconds}s each"
  ensure_packages clang libclang-rt-14-dev
  if ! command -v clang++ >/dev/null; then
    fail "fuzz build" "clang++ is not installed"
    return
  fi
  local log="$fuzz_build/build.log"
  mkdir -p "$fuzz_build"
  # shellcheck disable=SC2046
  if ! cmake -S "$root" -B "$fuzz_build" $(generator_for "$fuzz_build") -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON >"$log" 2>&1 ||
     ! cmake --build "$fuzz_build" -j "$jobs" --target quorvane_fuzz_targets >>"$log" 2>&1; then
    show_log_tail "$log"
    fail "fuzz build" "see $log"
    return
  fi
  pass "fuzz build" ""

  # The settings-file target writes a file per input: memory is far quicker than disk.
  local scratch="${TMPDIR:-/tmp}"
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm

  local target
  for target in "${fuzz_targets[@]}"; do
    local binary="$fuzz_build/tests/fuzz/${target}_fuzz"
    local corpus="$fuzz_build/corpus/$target"  # grows from run to run; the seeds stay as checked in
    local artifacts="$fuzz_build/artifacts"
    local target_log="$fuzz_build/$target.log"
    mkdir -p "$corpus" "$artifacts"
    TMPDIR="$scratch" timeout $((fuzz_seconds + 120)) "$binary" \
      -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -dict="$root/tests/fuzz/dict/$target.dict" -artifact_prefix="$artifacts/$target-" \
      "$corpus" "$root/tests/fuzz/corpus/$target" >"$target_log" 2>&1
    local status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$target_log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
      pass "fuzz $target" "${runs:-?} inputs"
    else
      show_log_tail "$target_log"
      local artifact
      artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$target_log" | tail -n 1)
      fail "fuzz $target" "status $status after ${runs:-?} inputs; replay: $binary ${artifact:-<see $target_log>}"
    fi
  done
}

# build_sanitized NAME DIR OPTION TARGET...: configures DIR with the CMake
# OPTION on and builds the targets; reports the build as NAME.
build_sanitized() {
  local name=$1 dir=$2 option=$3
  shift 3
  local log="$dir/build.log"
  mkdir -p "$dir"
  # -O1 keeps the sanitized tests quick; -g1 (line tables) still gives file:line
  # in every report while compiling much faster than full debug info.
  # shellcheck disable=SC2046
  if ! cmake -S "$root" -B "$dir" $(generator_for "$dir") -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -D"$option"=ON >"$log" 2>&1 ||
     ! cmake --build "$dir" -j "$jobs" --target "$@" >>"$log" 2>&1; then
    show_log_tail "$log"
    fail "$name build" "see $log"
    return 1
  fi
  pass "$name build" ""
}

run_asan() {
  section "Unit, widget and robustness tests under ASan/UBSan"
  build_sanitized asan "$asan_build" QUORVANE_SANITIZE "${asan_tests[@]}" || return

  local binary
  for binary in "${asan_tests[@]}"; do
    local path
    path=$(find "$asan_build/tests" -type f -name "$binary" -perm -u+x | head -n 1)
    local test_log="$asan_build/$binary.log"
    # Leaks in Qt, fontconfig and the like are theirs; lsan.supp names only those libraries.
    QT_QPA_PLATFORM=offscreen \
      ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:check_initialization_order=1" \
      LSAN_OPTIONS="suppressions=$root/tests/robustness/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
      timeout 600 "$path" --gtest_brief=1 >"$test_log" 2>&1
    local status=$?
    local counts
    counts=$(grep -E '^\[  PASSED  \]|^\[  SKIPPED \] [0-9]|^\[  FAILED  \] [0-9]' "$test_log" | tr -s ' ' | tr '\n' ' ')
    if [ "$status" -eq 0 ] && ! grep -qE 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$test_log"; then
      pass "asan $binary" "$counts"
    else
      show_log_tail "$test_log"
      fail "asan $binary" "status $status; see $test_log"
    fi
  done
}

run_tsan() {
  section "The click cases end to end under ThreadSanitizer"
  build_sanitized tsan "$tsan_build" QUORVANE_THREAD_SANITIZE quorvane quorvane_xprobe \
    quorvane_release_sender_tool || return

  local reports="$tsan_build/reports"
  rm -rf "$reports" && mkdir -p "$reports"
  local script
  for script in early_click_test release_sender_test; do
    local test_log="$tsan_build/$script.log"
    # Qt, xcb and the other libraries are not built with the sanitizer: what
    # they do is out of its sight, and tsan.supp names only those libraries.
    QUORVANE_BIN="$tsan_build/src/quorvane" E2E_TOOLS_DIR="$tsan_build/tests/e2e" \
      TSAN_OPTIONS="log_path=$reports/$script:suppressions=$root/tests/robustness/tsan.supp:second_deadlock_stack=1" \
      timeout 600 bash "$root/tests/e2e/$script.sh" >"$test_log" 2>&1
    local status=$?
    local found
    found=$(find "$reports" -name "$script.*" -type f | head -n 1)
    if [ "$status" -eq 0 ] && [ -z "$found" ]; then
      pass "tsan $script" ""
    else
      show_log_tail "$test_log"
      [ -n "$found" ] && { echo "--- $found"; head -n 60 "$found"; }
      fail "tsan $script" "status $status; see $test_log and $reports"
    fi
  done
}

for part in $parts; do
  case "$part" in
    fuzz) run_fuzz ;;
    asan) run_asan ;;
    tsan) run_tsan ;;
    *) fail "$part" "unknown part (fuzz, asan, tsan)" ;;
  esac
done

section "Robustness summary ($((SECONDS - started))s)"
printf '%s\n' "${summary[@]}"
if [ "$failures" -ne 0 ]; then
  echo "$failures robustness check(s) failed"
  exit 1
fi
echo "all robustness checks passed"
