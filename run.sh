#!/usr/bin/env bash
# Installs what is missing, builds tarvimel in Release and starts it; arguments go to the program.
#   ./run.sh validate|check|extract ...   runs the command line (tarvimel-cli) instead.
#   Without a display (neither DISPLAY nor WAYLAND_DISPLAY) it validates the sample list of
#   data/amostra with the command line and prints the two result files with their line counts.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIMEL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target tarvimel tarvimel-cli

case "${1:-}" in
  validate | check | extract) exec "$BUILD/app/tarvimel-cli" "$@" ;;
esac

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sem tela gráfica (DISPLAY e WAYLAND_DISPLAY vazias): validando em modo texto a lista de exemplo data/amostra/lista-exemplo.txt (teste MX desligado)."
  # A program folder of its own inside the build, with the sample's custom rules.
  home="$PWD/$BUILD/amostra"
  mkdir -p "$home/dados/config" "$home/resultados"
  cp data/amostra/local_regras.filter "$home/dados/config/local_regras.filter"
  resultados=$("$BUILD/app/tarvimel-cli" validate --home "$home" --off mx \
    --out "$home/resultados" data/amostra/lista-exemplo.txt)
  while IFS= read -r arquivo; do
    [ -n "$arquivo" ] || continue
    printf '%s\t%s linhas\n' "$arquivo" "$(wc -l <"$arquivo")"
  done <<<"$resultados"
  exit 0
fi

exec "$BUILD/app/tarvimel" "$@"
