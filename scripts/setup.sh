#!/usr/bin/env bash
# Installs what is missing (Debian packages) and builds the program.
# Usage: scripts/setup.sh [targets]  (build into ./build; every target by default)
# Environment: BUILD_DIR, JELAVA_WERROR=ON to treat warnings as errors.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}

missing=()
while read -r pkg; do
  [ -n "$pkg" ] || continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < "$here/scripts/packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
  echo "Memasang paket: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Warnings as errors only when asked (the test command asks); otherwise the
# build keeps whatever it was configured with, so that switching between
# running and testing does not rebuild everything.
werror=()
[ -z "${JELAVA_WERROR:-}" ] || werror=(-DJELAVA_WERROR="$JELAVA_WERROR")
cmake -S "$here" -B "$build" -G Ninja "${werror[@]}" >/dev/null
# Targets to build may be named (the run command builds only the programs).
ninja -C "$build" -j2 "$@"
