#!/usr/bin/env bash
# Installs what is missing, builds in Debug with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test (arguments go to ctest, for instance -L engine or -R tst_filterchain).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=build/test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVIMEL_SANITIZE=ON -DTARVIMEL_BENCH=OFF >/dev/null
cmake --build "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
