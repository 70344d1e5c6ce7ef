#!/usr/bin/env bash
# The library shows only its exports: every defined dynamic symbol is one of them.
set -euo pipefail
lib=$1
expected='^(GetVeltoVersion|CheckDsPkgVersion|StartVeltoCreateThread|StopVeltoCreateThread|FreeVeltoCreateThread|VeltoCreateThreadIsRun|GetVeltoCount|GetDsWxCount|IsUseWx|GetRecordCount|ShowVeltoTaskFrm|ShowSynonymFrm|ShowDsLogSearchFrm)$'
symbols=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TWDBVR]$/ {print $3}' | sed 's/@.*//' | grep -Ev '^(_init|_fini|__bss_start|_edata|_end)$' || true)
extra=$(echo "$symbols" | grep -Ev "$expected" | grep -v '^$' || true)
if [ -n "$extra" ]; then
  echo "unexpected exports:"; echo "$extra"; exit 1
fi
echo "$symbols" | grep -qx GetVeltoVersion
echo "exports: $(echo $symbols)"
