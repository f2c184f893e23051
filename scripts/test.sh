#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away MariaDB server for
# the tests and runs every test with ctest. Extra arguments go to ctest
# (for example -R units).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
JELAVA_WERROR=${JELAVA_WERROR:-ON} "$here/scripts/setup.sh"

eval "$("$here/scripts/testserver.sh" start)"
trap '"$here/scripts/testserver.sh" stop "$JELAVA_TEST_DIR"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
ctest --test-dir "$build" --output-on-failure -j2 "$@"
