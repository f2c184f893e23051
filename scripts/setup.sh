#!/usr/bin/env bash
# Installs what is missing (Debian packages) and builds the program.
# Usage: scripts/setup.sh [targets]  (build into ./build; every target by default)
# Environment: BUILD_DIR; JELAVA_WERROR=OFF to let warnings pass (on by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}

echo "== [1/3] Memeriksa paket Debian"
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

# The run and the test commands configure the tree alike (warnings are
# errors in both), so that switching between them rebuilds nothing.
# JELAVA_WERROR=OFF lets a newer compiler's new warnings pass.
echo "== [2/3] Konfigurasi build ($build)"
cmake -S "$here" -B "$build" -G Ninja -DJELAVA_WERROR="${JELAVA_WERROR:-ON}" >/dev/null
# Targets to build may be named (the run command builds only the programs).
echo "== [3/3] Membangun${*:+ $*} (ninja, dua proses)"
ninja -C "$build" -j2 "$@"
