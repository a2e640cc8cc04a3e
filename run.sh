#!/usr/bin/env bash
# Installs what is missing, builds tarvimel in Release and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIMEL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target tarvimel tarvimel-cli
exec "$BUILD/app/tarvimel" "$@"
