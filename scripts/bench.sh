#!/usr/bin/env bash
# Builds and runs every benchmark against a throw-away server; each prints
# "name: value unit" lines.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
eval "$("$here/scripts/testserver.sh" start)"
trap '"$here/scripts/testserver.sh" stop "$JELAVA_TEST_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
