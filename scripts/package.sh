#!/usr/bin/env bash
# Builds the programs and makes a Debian package of the installed tree
# (programs, libraries, templates, pictures, menu entry) in build/:
#   scripts/package.sh        ->  build/jelava_3.2_amd64.deb
#   sudo apt install ./build/jelava_3.2_amd64.deb
# The package names its dependencies from the libraries the programs link.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/scripts/setup.sh" jelava jelavactl
echo "== Membuat paket Debian"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/jelava_*.deb
