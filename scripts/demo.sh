#!/usr/bin/env bash
# The main job on the embedded database: a fresh platform database, the library's version
# and the package check, through the host program.
set -euo pipefail
build=${1:-build}
host="$build/bin/velto-host"
demo="$build/demo"
mkdir -p "$demo"
"$host" --host-dir "$demo" create-demo
"$host" --host-dir "$demo" version
"$host" --host-dir "$demo" check
