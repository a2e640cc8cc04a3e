#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; arguments go to every benchmark
# (e.g. scripts/bench.sh --lines 200000). Benchmarks run only on demand, never from the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIMEL_TESTS=OFF
cmake --build "$BUILD"

mapfile -t benches < <(find "$BUILD/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
if [ ${#benches[@]} -eq 0 ]; then
  echo "bench: nenhum executável bench_* em $BUILD/bench" >&2
  exit 1
fi

status=0
for b in "${benches[@]}"; do
  echo "== $(basename "$b") =="
  "$b" "$@" || status=$?
done
exit "$status"
