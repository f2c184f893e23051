#!/usr/bin/env bash
# The concurrency soak (bench/soak_cluster.cpp): eight workstations for
# JELAVA_SOAK_SECONDS (60) seconds, pausing up to JELAVA_SOAK_PAUSE_MS (20)
# after each save, on a throw-away single server, then on a
# throw-away three-node Galera cluster, then on the cluster with node 2
# killed at a third of the run and rejoined at two thirds. Prints
# "name: value unit" lines. Exit status 3: no cluster could start here.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
seconds=${JELAVA_SOAK_SECONDS:-60}
pause=${JELAVA_SOAK_PAUSE_MS:-20}   # the longest pause after a save (ms)
"$here/scripts/setup.sh" soak_cluster jelavactl >/dev/null

eval "$("$here/scripts/testserver.sh" start)"
single_dir=$JELAVA_TEST_DIR
export JELAVA_CLUSTER_DIR
JELAVA_CLUSTER_DIR=$(mktemp -d /tmp/jelava-soak-cluster.XXXXXX)
trap '"$here/scripts/cluster.sh" wipe >/dev/null 2>&1 || true; "$here/scripts/testserver.sh" stop "$single_dir"' EXIT
single="127.0.0.1:$JELAVA_TEST_PORT"
# One account for both: the cluster's root gets the single server's password.
if ! cluster_env=$(JELAVA_CLUSTER_NO_SCHEMA=1 JELAVA_CLUSTER_PASSWORD="$JELAVA_TEST_PASSWORD" \
                   "$here/scripts/cluster.sh" start 2>"$JELAVA_CLUSTER_DIR/start.err"); then
  echo "soak_cluster: klaster Galera tidak bisa dijalankan:" >&2
  tail -n 5 "$JELAVA_CLUSTER_DIR/start.err" >&2
  exit 3
fi
servers=$(eval "$cluster_env"; echo "$JELAVA_CLUSTER_SERVERS")
"$build/bin/soak_cluster" --single "$single" --cluster "$servers" --seconds "$seconds" --workers 8 --pause-ms "$pause" \
  --kill-node 2 --cluster-script "$here/scripts/cluster.sh"
