#!/usr/bin/env bash
# Runs every test through ctest, the database suites on SQLite and on a throwaway
# PostgreSQL server started here and removed at the end, also when tests fail.
set -euo pipefail
build=${1:-build}
here=$(dirname "$0")
source "$here/pg-server.sh"
trap pg_server_stop EXIT
pg_server_start || echo "run-tests: no PostgreSQL server; its tests report as skipped" >&2
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
