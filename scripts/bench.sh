#!/usr/bin/env bash
# Builds and runs every benchmark against a throw-away server; each prints
# "name: value unit" lines.
#   --summary          then one line per aim: name, figure, bound, holds or not
#   --summary-of FILE  only that summary, of the output of an earlier run
# JELAVA_BENCH_ONLY="bench_a bench_b" runs only the named programs.
# To see where the time goes (on standard error, not in the figures):
#   JELAVA_BENCH_TRACE=1   the statements of a save, under a header per round
#                          trip (bench_registration, bench_audit, bench_import)
#   JELAVA_BENCH_DETAIL=1  each chunk of a posting (bench_journal), each
#                          statement of the reminders (bench_reminders)
#   JELAVA_BENCH_KEEP=DIR  keeps the rendered documents (bench_report)
#   JELAVA_TEST_KEEP_DATABASE=1  leaves each benchmark's database on the server
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}

# The aims: program, figure, bound (a figure holds at or below it).
aims() {
  cat <<'AIMS'
bench_listform search_filter_pass_ms 15
bench_listform search_filter_vs_proxy_ratio 0.5
bench_listform list_memory_ratio 1.3
bench_pilgrims page_memory_ratio 1.5
bench_report receipt_pdf_vs_plain_ratio 2
bench_report manifest_2000_pdf_vs_plain_ratio 1.5
bench_registration registration_dp_round_trips 10
bench_registration registration_dp_50ms_link_s 0.6
bench_journal journal_post_10000 15000
bench_journal journal_post_10000_per_1000_ratio 10.5
bench_stockcard stock_card_100k_ratio 1.0
bench_laporan piutang_all_pages_vs_client_ratio 4
bench_laporan piutang_rss_mb 300
bench_piutangagen piutangagen_open_ratio 0.9
bench_registrationlist registration_list_open_50k_ratio 0.9
AIMS
}

# Reads a run's output ("== program" headers, "name: value unit" lines).
summary() {
  aims | awk -v out="$1" '
    BEGIN {
      while ((getline line < out) > 0) {
        if (line ~ /^== /) { prog = substr(line, 4); continue }
        n = index(line, ": ")
        if (n == 0) continue
        split(substr(line, n + 2), v, " ")
        fig[prog SUBSEP substr(line, 1, n - 1)] = v[1]
        unit[prog SUBSEP substr(line, 1, n - 1)] = v[2]
      }
    }
    {
      key = $1 SUBSEP $2
      if (!(key in fig)) { printf "%-36s %15s <= %-8s tidak diukur\n", $2, "-", $3; missing++; next }
      ok = fig[key] + 0 <= $3 + 0
      printf "%-36s %9s %-5s <= %-8s %s\n", $2, fig[key], unit[key], $3, ok ? "tercapai" : "BELUM"
      if (!ok) failed++
    }
    END { exit (failed + missing) > 0 }'
}

want_summary=0
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --summary) want_summary=1 ;;
    --summary-of) summary "$2"; exit $? ;;
    *) args+=("$1") ;;
  esac
  shift
done
set -- "${args[@]+"${args[@]}"}"
output=$(mktemp)
"$here/scripts/setup.sh"
eval "$("$here/scripts/testserver.sh" start)"
trap '"$here/scripts/testserver.sh" stop "$JELAVA_TEST_DIR"; rm -f "$output"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] || continue
  if [ -n "${JELAVA_BENCH_ONLY:-}" ] && [[ " $JELAVA_BENCH_ONLY " != *" $(basename "$b") "* ]]; then
    continue
  fi
  echo "== $(basename "$b")" | tee -a "$output"
  "$b" "$@" | tee -a "$output"
done

# The concurrency soak needs a Galera cluster (about four minutes): it is
# passed by, saying so, where none can start. JELAVA_BENCH_SOAK=0 leaves it out.
if [ "${JELAVA_BENCH_SOAK:-1}" != 0 ]; then
  echo "== soak_cluster"
  status=0
  "$here/scripts/soak.sh" || status=$?
  if [ $status -eq 3 ]; then
    echo "soak_cluster: dilewati (klaster Galera tidak tersedia)"
  elif [ $status -ne 0 ]; then
    exit $status
  fi
fi

if [ $want_summary = 1 ]; then
  echo "== ringkasan"
  summary "$output" || true
fi
