#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the C host of c_host/ against it with
# CMake and the C compiler, runs it, and runs the installed host program.
set -euo pipefail
build=$1 project=$2 compiler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
for file in include/velto/exports.h include/velto/host_context.h bin/velto-host share/velto/DsGridConfig.xml \
            lib/cmake/velto/veltoConfig.cmake lib/libvelto.so; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
soname=$(readelf -d "$prefix/lib/libvelto.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libvelto.so.1 ] || { echo "SONAME: '$soname'"; exit 1; }
[ -e "$prefix/lib/$soname" ] || { echo "no $soname beside libvelto.so"; exit 1; }

cmake -S "$project" -B "$scratch/c_host" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$compiler" \
  >"$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/c_host" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; exit 1; }
output=$("$scratch/c_host/velto_c_host")
expected="version=1.0.3.2;20120628 running=0 sms=0 records=0 check=0"
[ "$output" = "$expected" ] || { echo "C host printed: $output"; echo "expected:      $expected"; exit 1; }

# The installed host program finds the installed library beside it.
"$prefix/bin/velto-host" --host-dir "$scratch/host" create-demo >"$scratch/host.log"
version=$("$prefix/bin/velto-host" --host-dir "$scratch/host" version)
[ "$version" = "Velto version: 1.0.3.2;20120628" ] || { echo "installed host: $version"; exit 1; }
echo "installed and loaded: $output"
