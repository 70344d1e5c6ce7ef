#!/usr/bin/env bash
# The main job on the embedded database: a fresh platform database with demo templates, a
# fresh direct-sales database mapped in database mode, the library's version and package
# check, then the generation engine for a few seconds. It fails unless messages were made,
# and shows the first of them.
set -euo pipefail
build=${1:-build}
host="$build/bin/velto-host"
demo="$build/demo"
mkdir -p "$demo"
"$host" --host-dir "$demo" create-demo
"$host" --host-dir "$demo" create-ds-demo
"$host" --host-dir "$demo" version
"$host" --host-dir "$demo" check
summary=$("$host" --host-dir "$demo" --seconds "${DEMO_SECONDS:-4}" --interval 1 run | tee /dev/stderr | tail -n 1)
read -r records sms wechat <<<"$(echo "$summary" | sed -n 's/^records=\([0-9]*\) sms=\([0-9]*\) wechat=\([0-9]*\)$/\1 \2 \3/p')"
if [ -z "${records:-}" ] || [ "$records" -eq 0 ] || [ "$sms" -eq 0 ] || [ "$wechat" -eq 0 ]; then
  echo "demo: the engine made no messages ($summary)" >&2
  exit 1
fi
echo "demo: $summary"
echo "demo: the first SMS made:"
sqlite3 "$demo/platform.db" "select c_content from tsms_dssendsms where c_mediatype = '0' order by l_serialno limit 3"
