#!/usr/bin/env bash
# Starts a throw-away MariaDB server for the tests on a free port and
# prints the environment that the tests read:
#   eval "$(scripts/testserver.sh start)"   ...   scripts/testserver.sh stop "$JELAVA_TEST_DIR"
# The server also speaks TLS (certificate in $JELAVA_TEST_DIR/tls, its CA in
# JELAVA_TEST_CA) so that the tests can use accounts that require it.
set -euo pipefail
case "${1:-start}" in
start)
  here=$(cd "$(dirname "$0")" && pwd)
  d=$(mktemp -d /tmp/jelava-test-db.XXXXXX)
  "$here/tls-certificate.sh" "$d/tls" || { echo "Sertifikat TLS tidak bisa dibuat" >&2; exit 1; }
  port=${JELAVA_TEST_PORT_BASE:-19400}
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port+1)); done
  userarg=()
  [ "$(id -u)" -ne 0 ] || userarg=(--user=root)
  mariadb-install-db --no-defaults --datadir="$d/data" "${userarg[@]}" --auth-root-authentication-method=normal \
    --skip-test-db >"$d/install.log" 2>&1 || { cat "$d/install.log" >&2; exit 1; }
  bin=$(command -v mariadbd || command -v mysqld || echo /usr/sbin/mariadbd)
  "$bin" --no-defaults --datadir="$d/data" "${userarg[@]}" --bind-address=127.0.0.1 --port="$port" \
    --socket="$d/s.sock" --pid-file="$d/d.pid" --log-error="$d/err.log" --skip-name-resolve --skip-log-bin \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-binlog=0 \
    --ssl-ca="$d/tls/ca.pem" --ssl-cert="$d/tls/server-cert.pem" --ssl-key="$d/tls/server-key.pem" \
    </dev/null >/dev/null 2>&1 &
  pid=$!
  until mariadb-admin --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot ping >/dev/null 2>&1; do
    kill -0 $pid 2>/dev/null || { cat "$d/err.log" >&2; exit 1; }; sleep 0.1
  done
  pw=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
  # Through standard input: never on a command line.
  mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '$pw';
ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER 'root'@'::1' IDENTIFIED BY '$pw';
SQL
  echo "$pid" > "$d/server.pid"
  echo "export JELAVA_TEST_HOST=127.0.0.1 JELAVA_TEST_PORT=$port JELAVA_TEST_USER=root JELAVA_TEST_PASSWORD='$pw' JELAVA_TEST_DIR='$d' JELAVA_TEST_CA='$d/tls/ca.pem'"
  ;;
stop)
  d=${2:-${JELAVA_TEST_DIR:-}}
  [ -n "$d" ] && [ -f "$d/server.pid" ] || exit 0
  pid=$(cat "$d/server.pid")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -rf "$d"
  ;;
esac
