#!/usr/bin/env bash
# Runs every test through ctest, the database suites on SQLite and on a throwaway
# PostgreSQL server started here and removed at the end, also when tests fail. Where no
# server is installed its tests report as skipped; one that is installed must start.
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/pg-server.sh"
trap pg_server_stop EXIT
status=0
pg_server_start || status=$?
case $status in
  0) ;;
  2) echo "run-tests: no PostgreSQL server; its tests report as skipped" >&2 ;;
  *) echo "run-tests: the PostgreSQL server did not start" >&2; exit 1 ;;
esac
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
