#!/usr/bin/env bash
# Runs every benchmark of bench/; the database ones on SQLite and on a throwaway
# PostgreSQL server started here and removed at the end.
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/pg-server.sh"
trap pg_server_stop EXIT
pg_server_start || echo "run-bench: no PostgreSQL server; its benchmarks are skipped" >&2
for b in "$build"/bin/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
