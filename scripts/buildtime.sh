#!/usr/bin/env bash
# How long a new user waits: builds fresh clones of this checkout's HEAD in
# a temporary folder, without the compiler cache, and prints one
# "name: value unit" line per figure:
#   run_build_seconds          scripts/run.sh's build of the programs
#   run_then_test_rebuilt      program steps the test command's set-up
#                              redoes after the run command's build (0: the
#                              two commands share the tree)
#   test_command_seconds       scripts/test.sh: build and every test
#   build_tree_size            the build tree after the test command
#   one_line_change_seconds    a line added to a service's .cpp: the
#                              programs and that subsystem's tests rebuilt
#                              and relinked
# It builds twice (about twenty minutes on two cores): CI runs it only when
# asked. Needs the packages of scripts/packages.txt (scripts/setup.sh
# installs them). Usage: scripts/buildtime.sh [--keep]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
keep=0
[ "${1:-}" = "--keep" ] && keep=1
work=$(mktemp -d /tmp/jelava-buildtime.XXXXXX)
[ $keep -eq 1 ] || trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.1f", (e - s) / 1e9 }'; }
clone() { git clone -q --no-hardlinks "$here" "$work/$1"; }
phase() { echo "-- $*" >&2; }

phase "Programs from a fresh clone (the run command's build)"
clone run
start=$(date +%s%N)
(cd "$work/run" && scripts/setup.sh jelava jelavactl jelava_data >"$work/run.log" 2>&1)
end=$(date +%s%N)
echo "run_build_seconds: $(seconds "$start" "$end") s"
# The test command's set-up over the run command's tree: the programs must
# be up to date already.
(cd "$work/run" && cmake -S . -B build -G Ninja -DJELAVA_WERROR=ON >/dev/null)
rebuilt=$(ninja -C "$work/run/build" -n jelava jelavactl | grep -cE 'Building|Linking' || true)
echo "run_then_test_rebuilt: $rebuilt steps"
rm -rf "$work/run"

phase "Build and every test from a fresh clone (the test command)"
clone test
start=$(date +%s%N)
(cd "$work/test" && scripts/test.sh >"$work/test.log" 2>&1) || { tail -30 "$work/test.log" >&2; exit 1; }
end=$(date +%s%N)
echo "test_command_seconds: $(seconds "$start" "$end") s"
echo "build_tree_size: $(du -sm "$work/test/build" | cut -f1) MB"
grep -E '^[0-9]+% tests passed' "$work/test.log" | sed 's/^/tests: /'

phase "One line changed in a service"
echo "// buildtime: one line" >>"$work/test/src/registration/RegistrationService.cpp"
start=$(date +%s%N)
ninja -C "$work/test/build" jelava jelavactl tests_registration >"$work/change.log" 2>&1
end=$(date +%s%N)
echo "one_line_change_seconds: $(seconds "$start" "$end") s"
echo "one_line_change_steps: $(grep -cE 'Building|Linking' "$work/change.log") steps"
[ $keep -eq 0 ] || echo "kept in $work" >&2
