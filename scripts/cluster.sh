#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on 127.0.0.1 for tests and trials.
#
#   scripts/cluster.sh start          start (or restart) the cluster and print the environment of the tests
#   scripts/cluster.sh status         size, state and position of every node
#   scripts/cluster.sh kill NODE      SIGKILL one node (1, 2 or 3), as a power cut would
#   scripts/cluster.sh rejoin NODE    recover the node's position and let it catch up by IST
#   scripts/cluster.sh stop           stop every node (data kept)
#   scripts/cluster.sh wipe           stop and delete the data
#   scripts/cluster.sh env            print the environment of the tests again
#
# Data lives outside the repository: JELAVA_CLUSTER_DIR (default /tmp/jelava-cluster).
# The root password of a new cluster is JELAVA_CLUSTER_PASSWORD, or a random one
# (kept in the data directory; "env" prints it with the rest).
# Ports: JELAVA_CLUSTER_PORT (default: the first free block from 19600, kept in
# the data directory); node N listens for clients on PORT+N, for the group on
# PORT+10+N, for IST on PORT+20+N and for SST on PORT+30+N.
#
# The servers run as the "mysql" user even when this script runs as root:
# the rsync state transfer starts an rsync daemon that drops to "nobody"
# under root and the joining node then aborts.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${JELAVA_CLUSTER_DIR:-/tmp/jelava-cluster}
base=${JELAVA_CLUSTER_PORT:-$(cat "$dir/port" 2>/dev/null || echo 19600)}
provider=${JELAVA_GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}
bin=$(command -v mariadbd || command -v mysqld || echo /usr/sbin/mariadbd)
nodes=(1 2 3)

client_port() { echo $((base + $1)); }
group_port() { echo $((base + 10 + $1)); }
ist_port() { echo $((base + 20 + $1)); }
sst_port() { echo $((base + 30 + $1)); }
node_dir() { echo "$dir/node$1"; }

die() { echo "cluster.sh: $*" >&2; exit 1; }

run_user() {
  if [ "$(id -u)" -eq 0 ]; then echo mysql; else id -un; fi
}

password() { cat "$dir/password" 2>/dev/null || true; }

sql() { # node, statement
  local pw; pw=$(password)
  mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$(client_port "$1")" -uroot ${pw:+-p"$pw"} \
    --connect-timeout=3 -N -B -e "$2"
}

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

node_pid() {
  local f; f="$(node_dir "$1")/d.pid"
  [ -s "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null && cat "$f"
}

# The first block of forty ports, from the current base, with nothing listening.
pick_ports() {
  local p
  while :; do
    for p in $(seq 1 3) $(seq 11 13) $(seq 21 23) $(seq 31 33); do
      port_free $((base + p)) || { base=$((base + 40)); continue 2; }
    done
    return
  done
}

# The nodes speak TLS with the tests' certificate when the project has the
# script that makes it (tests of accounts that require TLS use it).
make_certificate() {
  [ -x "$here/scripts/tls-certificate.sh" ] || return 0
  "$here/scripts/tls-certificate.sh" "$dir/tls" >/dev/null || die "no TLS certificate"
  chown -R "$(run_user)" "$dir/tls"
}

write_config() { # node
  local n=$1 d; d=$(node_dir "$n")
  local members="127.0.0.1:$(group_port 1),127.0.0.1:$(group_port 2),127.0.0.1:$(group_port 3)"
  cat >"$d/my.cnf" <<EOF
[mysqld]
user=$(run_user)
datadir=$d/data
socket=$d/s.sock
pid-file=$d/d.pid
log-error=$d/err.log
bind-address=127.0.0.1
port=$(client_port "$n")
skip-name-resolve
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
default-storage-engine=InnoDB
enforce-storage-engine=InnoDB
binlog-format=ROW
innodb-autoinc-lock-mode=2
innodb-flush-log-at-trx-commit=0
innodb-doublewrite=0
innodb-buffer-pool-size=128M
wsrep-on=ON
wsrep-provider=$provider
wsrep-cluster-name=jelava
wsrep-cluster-address=gcomm://$members
wsrep-node-name=node$n
wsrep-node-address=127.0.0.1:$(group_port "$n")
wsrep-node-incoming-address=127.0.0.1:$(client_port "$n")
wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:$(group_port "$n");ist.recv_addr=127.0.0.1:$(ist_port "$n");gcache.size=256M
wsrep-sst-method=rsync
wsrep-sst-receive-address=127.0.0.1:$(sst_port "$n")
wsrep-slave-threads=2
$(if [ -f "$dir/tls/ca.pem" ]; then
  echo "ssl-ca=$dir/tls/ca.pem"; echo "ssl-cert=$dir/tls/server-cert.pem"; echo "ssl-key=$dir/tls/server-key.pem"; fi)

[sst]
sst-syslog=-1
EOF
}

init_node() { # node: a fresh data directory
  local n=$1 d; d=$(node_dir "$n")
  mkdir -p "$d"
  write_config "$n"
  if [ "$n" -eq 1 ]; then
    mariadb-install-db --defaults-file="$d/my.cnf" --auth-root-authentication-method=normal --skip-test-db \
      --wsrep-on=OFF >"$d/install.log" 2>&1 || { cat "$d/install.log" >&2; die "install-db failed"; }
  else
    mkdir -p "$d/data"   # filled by the state transfer from a synced node
  fi
  chown -R "$(run_user)" "$d"
}

start_node() { # node, extra options...
  local n=$1 d; shift; d=$(node_dir "$n")
  [ -z "$(node_pid "$n")" ] || return 0
  port_free "$(client_port "$n")" || die "port $(client_port "$n") is in use by another program"
  rm -f "$d/d.pid"
  setsid "$bin" --defaults-file="$d/my.cnf" "$@" </dev/null >>"$d/stdout.log" 2>&1 &
}

wait_synced() { # node [seconds]
  local n=$1 limit=${2:-180} i=0 state
  while :; do
    state=$(sql "$n" "select variable_value from information_schema.global_status where variable_name='wsrep_local_state_comment'" 2>/dev/null || true)
    [ "$state" = "Synced" ] && return 0
    i=$((i + 1))
    if [ $i -gt $((limit * 5)) ]; then
      tail -n 30 "$(node_dir "$n")/err.log" >&2; die "node $n is not Synced after ${limit}s (state: ${state:-down})"
    fi
    if [ $((i % 5)) -eq 0 ] && [ -z "$(node_pid "$n")" ] && [ ! -s "$(node_dir "$n")/d.pid" ] && [ $i -gt 50 ]; then
      tail -n 30 "$(node_dir "$n")/err.log" >&2; die "node $n ended while starting"
    fi
    sleep 0.2
  done
}

wait_cluster() { # every node up: size 3, Primary, Synced
  local n
  for n in "${nodes[@]}"; do wait_synced "$n"; done
  for n in "${nodes[@]}"; do
    local i=0
    until [ "$(sql "$n" "select variable_value from information_schema.global_status where variable_name='wsrep_cluster_size'")" = 3 ]; do
      i=$((i + 1)); [ $i -lt 300 ] || die "node $n does not see three nodes"; sleep 0.2
    done
  done
}

# The node to start a stopped cluster from: the one whose grastate says it
# may bootstrap (the last one stopped cleanly); otherwise the highest
# recovered position, as an administrator would pick after a power cut.
bootstrap_node() {
  local n best=1 bestseq=-2 seq
  for n in "${nodes[@]}"; do
    local g; g="$(node_dir "$n")/data/grastate.dat"
    [ -f "$g" ] || continue
    if grep -q '^safe_to_bootstrap: 1' "$g"; then echo "$n"; return; fi
    seq=$(awk '/^seqno:/ {print $2}' "$g")
    if [ "${seq:--1}" = -1 ]; then seq=$(recover_position "$n" | sed 's/.*://'); fi
    if [ "${seq:--1}" -gt "$bestseq" ]; then best=$n; bestseq=$seq; fi
  done
  echo "$best"
}

# Reads the last committed position of a node that stopped uncleanly
# (--wsrep-recover starts InnoDB, logs the position and ends).
recover_position() { # node -> uuid:seqno
  local n=$1 d; d=$(node_dir "$n")
  local log="$d/recover.log"
  rm -f "$log"
  "$bin" --defaults-file="$d/my.cnf" --wsrep-recover --log-error="$log" </dev/null >/dev/null 2>&1 || true
  sed -n 's/.*WSREP: Recovered position: *\([0-9a-f-]*:-\{0,1\}[0-9]*\).*/\1/p' "$log" | tail -n 1
}

# A node that stopped uncleanly (seqno -1) starts from its recovered
# position: the cluster keeps its history and the others catch up by IST.
position_option() { # node
  local g pos; g="$(node_dir "$1")/data/grastate.dat"
  [ -f "$g" ] && grep -q '^seqno: *-1' "$g" || return 0
  pos=$(recover_position "$1")
  [ -z "$pos" ] || echo "--wsrep-start-position=$pos"
}

print_env() {
  local tls=""; [ ! -f "$dir/tls/ca.pem" ] || tls=1
  echo "export JELAVA_TEST_HOST=127.0.0.1 JELAVA_TEST_PORT=$(client_port 1) JELAVA_TEST_USER=root" \
    "JELAVA_TEST_PASSWORD='$(password)' JELAVA_TEST_HOST2=127.0.0.1 JELAVA_TEST_PORT2=$(client_port 2)" \
    "JELAVA_CLUSTER_DIR='$dir' JELAVA_CLUSTER_PORT=$base" \
    ${tls:+"JELAVA_TEST_CA='$dir/tls/ca.pem'"} \
    "JELAVA_CLUSTER_SERVERS='127.0.0.1:$(client_port 1),127.0.0.1:$(client_port 2),127.0.0.1:$(client_port 3)'"
}

cmd_start() {
  [ -f "$provider" ] || die "the Galera library $provider is missing (package galera-4; scripts/setup.sh installs it)"
  command -v rsync >/dev/null || die "rsync is missing (scripts/setup.sh installs it)"
  mkdir -p "$dir"; chmod 0755 "$dir"
  local first=1 fresh=0 n
  if [ ! -d "$(node_dir 1)/data/mysql" ]; then
    fresh=1
    [ -n "${JELAVA_CLUSTER_PORT:-}" ] || pick_ports
    echo "$base" >"$dir/port"
    make_certificate
    for n in "${nodes[@]}"; do rm -rf "$(node_dir "$n")"; init_node "$n"; done
  else
    for n in "${nodes[@]}"; do write_config "$n"; done
    if [ -z "$(node_pid 1)$(node_pid 2)$(node_pid 3)" ]; then first=$(bootstrap_node); fi
  fi
  if [ -z "$(node_pid 1)$(node_pid 2)$(node_pid 3)" ]; then
    # Nobody runs: the chosen node forms a new primary component.
    sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$(node_dir "$first")/data/grastate.dat" 2>/dev/null || true
    start_node "$first" --wsrep-new-cluster $(position_option "$first")
    wait_synced "$first"
  fi
  if [ $fresh -eq 1 ]; then
    local pw; pw=${JELAVA_CLUSTER_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}
    sql 1 "ALTER USER 'root'@'localhost' IDENTIFIED BY '$pw'; ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$pw';
           ALTER USER 'root'@'::1' IDENTIFIED BY '$pw';"
    echo "$pw" >"$dir/password"; chmod 0600 "$dir/password"
  fi
  for n in "${nodes[@]}"; do
    [ -n "$(node_pid "$n")" ] || start_node "$n" $(position_option "$n")
    wait_synced "$n"   # one joiner at a time: each takes its state from a synced node
  done
  wait_cluster
  if [ $fresh -eq 1 ]; then create_databases; fi
  print_env
}

# The program's two databases, made through node 1 and replicated.
create_databases() {
  local db=${JELAVA_CLUSTER_DATABASE:-vq_travel} ak=${JELAVA_CLUSTER_ACCOUNTING:-vq_akuntansiss}
  local ctl="${BUILD_DIR:-$here/build}/src/cli/jelavactl"
  sql 1 "CREATE DATABASE IF NOT EXISTS \`$db\`; CREATE DATABASE IF NOT EXISTS \`$ak\`"
  if [ -x "$ctl" ] && [ -z "${JELAVA_CLUSTER_NO_SCHEMA:-}" ]; then
    local opts=(--host 127.0.0.1 --port "$(client_port 1)" --user root --database "$db")
    { JELAVA_DB_PASSWORD=$(password) "$ctl" db create --if-missing "${opts[@]}" &&
      JELAVA_DB_PASSWORD=$(password) "$ctl" db create-accounting --if-missing "${opts[@]}" --accounting-database "$ak"
    } >"$dir/create.log" 2>&1 || echo "cluster.sh: the schema was not created (see $dir/create.log)" >&2
  fi
}

cmd_status() {
  local n rc=0
  for n in "${nodes[@]}"; do
    local row
    row=$(sql "$n" "select group_concat(variable_name, '=', variable_value order by variable_name separator ' ')
      from information_schema.global_status where variable_name in
      ('wsrep_cluster_size','wsrep_cluster_status','wsrep_local_state_comment','wsrep_last_committed')" 2>/dev/null) || row=""
    if [ -n "$row" ]; then
      echo "node$n 127.0.0.1:$(client_port "$n") pid=$(node_pid "$n" || echo -) $row"
    else
      echo "node$n 127.0.0.1:$(client_port "$n") down"; rc=1
    fi
  done
  return $rc
}

cmd_kill() {
  local n=${1:?node}; local pid
  pid=$(node_pid "$n") || die "node $n does not run"
  kill -KILL "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  echo "node$n killed"
}

cmd_rejoin() {
  local n=${1:?node} d pos
  d=$(node_dir "$n")
  [ -z "$(node_pid "$n")" ] || { echo "node$n runs already"; return 0; }
  # A node killed hard has seqno -1 in grastate.dat; without its recovered
  # position it would ask for a full copy (SST) instead of the missing
  # writesets (IST).
  pos=$(recover_position "$n")
  [ -n "$pos" ] || die "node $n: no position recovered (see $d/recover.log)"
  local mark; mark=$(wc -l <"$d/err.log" 2>/dev/null || echo 0)
  start_node "$n" --wsrep-start-position="$pos"
  wait_synced "$n"
  # The state transfer script runs either way; it names what it did.
  local how="IST"
  if tail -n +"$((mark + 1))" "$d/err.log" | grep -q 'SST completed on joiner'; then how="SST (full copy)"; fi
  local ws; ws=$(tail -n +"$((mark + 1))" "$d/err.log" | sed -n 's/.*Receiving IST: \([0-9]*\) writesets.*/\1/p' | tail -n 1)
  echo "node$n rejoined from $pos by $how${ws:+, $ws writesets}"
}

cmd_stop() {
  local n pid
  # Stopping in reverse order leaves node 1, the last one, safe to bootstrap.
  for n in 3 2 1; do
    pid=$(node_pid "$n") || continue
    kill -TERM "$pid"
    for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
}

case "${1:-status}" in
start) cmd_start ;;
status) cmd_status ;;
kill) cmd_kill "${2:-}" ;;
rejoin) cmd_rejoin "${2:-}" ;;
stop) cmd_stop ;;
wipe) cmd_stop; rm -rf "$dir" ;;
env) print_env ;;
*) die "usage: cluster.sh start|stop|status|kill NODE|rejoin NODE|wipe|env" ;;
esac
