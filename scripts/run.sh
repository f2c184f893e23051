#!/usr/bin/env bash
# Installs what is missing, builds, starts the program's own MariaDB
# server, creates and seeds the databases on the first run and starts the
# program. The settings file lives beside the server's data:
# ~/.local/share/jelava/setting.ini (mode 0600).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
data=${JELAVA_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/jelava}
export JELAVA_DATA="$data"
"$here/scripts/setup.sh" jelava jelavactl jelava_data
"$here/scripts/server.sh" start
port=$(cat "$data/mariadb/port")
ini="$data/setting.ini"
ctl="$build/bin/jelavactl"

if [ -f "$data/mariadb/.newpassword" ]; then
  # First run: the new server's password goes into the settings file only.
  JELAVA_DB_PASSWORD=$(cat "$data/mariadb/.newpassword") "$ctl" settings write --settings "$ini" \
    --host 127.0.0.1 --port "$port" --user root --database vq_travel \
    --accounting-database vq_akuntansiss --own-server
  rm -f "$data/mariadb/.newpassword"
fi
chmod 600 "$ini"
# Creates the databases when they are missing; an existing one is kept.
"$ctl" db create --settings "$ini" --if-missing --masters
"$ctl" db create-accounting --settings "$ini" --if-missing
exec "$build/bin/jelava" --settings "$ini" "$@"
