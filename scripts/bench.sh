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

# The concurrency soak needs a Galera cluster (about four minutes): it is
# passed by, saying so, where none can start. JELAVA_BENCH_SOAK=0 leaves it out.
if [ "${JELAVA_BENCH_SOAK:-1}" != 0 ]; then
  echo "== soak_cluster"
  status=0
  "$here/scripts/soak.sh" || status=$?
  if [ $status -eq 3 ]; then
    echo "soak_cluster: dilewati (klaster Galera tidak tersedia)"
  elif [ $status -ne 0 ]; then
    exit $status
  fi
fi
