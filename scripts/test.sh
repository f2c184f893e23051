#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away MariaDB server for
# the tests and runs every test with ctest. Extra arguments go to ctest
# (for example -R units).
#
#   scripts/test.sh --cluster [ctest arguments]
# runs the same tests against a throw-away three-node Galera cluster
# (scripts/cluster.sh): node 1 is the test server, and the second
# workstation of the tests that use two connects to node 2.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
cluster=0
if [ "${1:-}" = "--cluster" ]; then cluster=1; shift; fi
JELAVA_WERROR=${JELAVA_WERROR:-ON} "$here/scripts/setup.sh"

if [ $cluster -eq 1 ]; then
  export JELAVA_CLUSTER_DIR
  JELAVA_CLUSTER_DIR=$(mktemp -d /tmp/jelava-test-cluster.XXXXXX)
  trap '"$here/scripts/cluster.sh" wipe' EXIT
  eval "$(JELAVA_CLUSTER_NO_SCHEMA=1 "$here/scripts/cluster.sh" start)"
else
  eval "$("$here/scripts/testserver.sh" start)"
  trap '"$here/scripts/testserver.sh" stop "$JELAVA_TEST_DIR"' EXIT
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
ctest --test-dir "$build" --output-on-failure -j2 "$@"
