#!/usr/bin/env bash
# The program's own MariaDB server: 127.0.0.1, port 9393 (JELAVA_PORT),
# data under the user's data folder (JELAVA_DATA, default
# ~/.local/share/jelava), reused on later runs.
#
#   scripts/server.sh start    start it (first time: create it with a new
#                              root password, written only into
#                              $JELAVA_DATA/setting.ini with mode 0600)
#   scripts/server.sh stop
#   scripts/server.sh status
#
# A port already taken by another server is reported, never shared.
#
# JELAVA_BIND=0.0.0.0 (or an address of this computer) lets other
# workstations reach it. Then the server speaks TLS with a certificate made
# once and kept with the data ($JELAVA_DATA/mariadb/tls: ca.pem for the
# workstations, the keys with mode 0600), and every account that may log in
# from another computer must use TLS (REQUIRE SSL, applied at each start).
set -euo pipefail
data=${JELAVA_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/jelava}
port=${JELAVA_PORT:-9393}
bind=${JELAVA_BIND:-127.0.0.1}
dir="$data/mariadb"
pidfile="$dir/mariadbd.pid"
here=$(cd "$(dirname "$0")" && pwd)

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

our_pid() {
  # Our server is the process of our pid file, running with our data dir.
  [ -f "$pidfile" ] || return 1
  local pid; pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q -- "--datadir=$dir/data" || return 1
  echo "$pid"
}

server_bin() {
  for b in mariadbd mysqld /usr/sbin/mariadbd /usr/sbin/mysqld; do
    command -v "$b" >/dev/null 2>&1 && { command -v "$b"; return; }
  done
  echo "mariadbd tidak ditemukan" >&2; exit 1
}

start() {
  if pid=$(our_pid); then
    echo "Server sudah berjalan (pid $pid, port $(cat "$dir/port"))"; return 0
  fi
  if port_busy "$port"; then
    echo "Port $port sudah dipakai server lain. Pakai port lain: JELAVA_PORT=9394 $0 start" >&2
    exit 2
  fi
  mkdir -p "$dir"
  local first=0
  if [ ! -d "$dir/data/mysql" ]; then
    first=1
    local userarg=()
    [ "$(id -u)" -ne 0 ] || userarg=(--user=root)
    mariadb-install-db --no-defaults --datadir="$dir/data" "${userarg[@]}" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; exit 1; }
  fi
  local userarg=()
  [ "$(id -u)" -ne 0 ] || userarg=(--user=root)
  local tlsarg=()
  case "$bind" in
    127.0.0.1|localhost|::1) ;;
    *)
      # Reachable from the network: encrypted, and remote accounts must use it.
      "$here/tls-certificate.sh" "$dir/tls"
      ( umask 077
        printf '%s\n' \
          "UPDATE mysql.global_priv SET Priv = JSON_SET(Priv, '\$.ssl_type', 1) WHERE Host NOT IN ('localhost', '127.0.0.1', '::1', '') AND COALESCE(JSON_VALUE(Priv, '\$.ssl_type'), 0) = 0;" \
          "FLUSH PRIVILEGES;" > "$dir/tls/wajib-ssl.sql" )
      tlsarg=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem"
              --init-file="$dir/tls/wajib-ssl.sql")
      ;;
  esac
  "$(server_bin)" --no-defaults --datadir="$dir/data" "${userarg[@]}" --bind-address="$bind" \
    --port="$port" --socket="$dir/mariadbd.sock" --pid-file="$pidfile" --log-error="$dir/error.log" \
    --skip-name-resolve --skip-log-bin --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    "${tlsarg[@]}" </dev/null >/dev/null 2>&1 &
  local spid=$!
  echo "$port" > "$dir/port"
  for _ in $(seq 1 300); do
    if mariadb-admin --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot --connect-timeout=1 ping >/dev/null 2>&1 \
       || mariadb-admin --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot --connect-timeout=1 ping 2>&1 | grep -q "Access denied"; then
      break
    fi
    kill -0 "$spid" 2>/dev/null || { cat "$dir/error.log" >&2; exit 1; }
    sleep 0.1
  done
  if [ "$first" = 1 ]; then
    local pw; pw=$(head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20)
    # The statement goes through standard input: a command line is visible
    # to every user of the computer.
    mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '$pw';
ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER 'root'@'::1' IDENTIFIED BY '$pw';
SQL
    # Only the settings file keeps the password; the file is never readable
    # by others, not even for a moment.
    ( umask 077; printf '%s' "$pw" > "$dir/.newpassword" )
  fi
  if [ "${#tlsarg[@]}" -gt 0 ]; then
    echo "Server berjalan di $bind:$port dengan TLS (data: $dir/data; CA untuk workstation: $dir/tls/ca.pem)"
  else
    echo "Server berjalan di 127.0.0.1:$port (data: $dir/data)"
  fi
}

stop() {
  if pid=$(our_pid); then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    echo "Server dihentikan"
  else
    echo "Server tidak berjalan"
  fi
}

case "${1:-start}" in
  start) start ;;
  stop) stop ;;
  status) if pid=$(our_pid); then echo "berjalan (pid $pid)"; else echo "tidak berjalan"; exit 1; fi ;;
  *) echo "Pemakaian: $0 start|stop|status" >&2; exit 1 ;;
esac
