#!/usr/bin/env bash
# Builds one fuzz harness with clang and libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer
# on) in build/fuzz and runs it for the given number of seconds, starting from a copy of its seed
# corpus:
#
#   scripts/fuzz.sh NAME SEGUNDOS [opções do libFuzzer...]
#
# NAME is the harness tests/fuzz/fuzz_NAME.cpp (extracao, massa, editor, cadeia, sync,
# definicoes). Inputs that reach new code gather in build/fuzz/corpus/NAME; an input that breaks
# the harness's property or crashes lands in build/fuzz/achados/NAME. Copy the ones worth keeping
# into tests/fuzz/corpus/NAME: the tests replay that folder.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ] || [ ! -f "tests/fuzz/fuzz_$1.cpp" ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  nomes=$(cd tests/fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//' | tr '\n' ' ')
  echo "uso: scripts/fuzz.sh NOME SEGUNDOS [opções do libFuzzer]  (nomes: $nomes)" >&2
  exit 2
fi
nome=$1
segundos=$2
shift 2

./scripts/install-deps.sh

BUILD=build/fuzz
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVIMEL_SANITIZE=ON -DTARVIMEL_FUZZ=ON -DTARVIMEL_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target "fuzz_$nome"

corpus="$BUILD/corpus/$nome"
achados="$BUILD/achados/$nome"
mkdir -p "$corpus" "$achados"
cp -n "tests/fuzz/corpus/$nome"/* "$corpus"/ 2>/dev/null || true

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "$BUILD/tests/fuzz/fuzz_$nome" -max_total_time="$segundos" -print_final_stats=1 \
  -artifact_prefix="$achados/" "$@" "$corpus"
