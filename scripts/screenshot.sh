#!/usr/bin/env bash
# Shows the program without a desktop: builds it, starts it under Xvfb (1366x768, the screen of
# a common laptop) with a throw-away program folder and TARVIMEL_DEMO, and saves one PNG per
# scene (see app/Demonstracao.h): the launcher as it opens (without release notes: no update
# server is configured), the three pages of the workspace with the sample list of data/amostra
# validated (MX test off) and the validation window's counters, the "Válidos" and "Inválidos"
# result pages, the consent window, the validation window as the board of a running bulk run,
# the update window downloading the installer, the data view over the sample list, the accounts
# window (its list and its settings page) and the account tester asking for the server after
# every attempt failed, the messages window with the negative base filled from the saved
# messages of tests/common/mensagens, and the list editor over the sample list on its names
# tool page; plus the three workspace pages side by side.
#
#   scripts/screenshot.sh [PASTA]      (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
SAIDA="$(realpath -m "${1:-build/screenshots}")"

# The screenshot tools are needed only here, so they are installed here, on demand.
faltam=()
command -v Xvfb >/dev/null 2>&1 || faltam+=(xvfb)
[ -x /usr/bin/import ] && [ -x /usr/bin/convert ] || faltam+=(imagemagick)
if [ ${#faltam[@]} -gt 0 ]; then
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  echo "screenshot: instalando ${faltam[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${faltam[@]}" >/dev/null
fi

./scripts/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIMEL_TESTS=OFF \
  -DTARVIMEL_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target tarvimel sondrel >/dev/null

TMP="$(mktemp -d)"
XVFB_PID=""
APP_PID=""
limpar() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$TMP"
}
trap limpar EXIT

# A display of our own; Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$TMP/display" 2>"$TMP/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$TMP/display" ] && break
  sleep 0.1
done
[ -s "$TMP/display" ] || { echo "screenshot: o Xvfb não iniciou" >&2; cat "$TMP/xvfb.log" >&2; exit 1; }
TELA=":$(head -n1 "$TMP/display")"

mkdir -p "$SAIDA"
cenas=(lancador lista grandes configuracoes validos invalidos colaboracao massa atualizacao
  exportacao contas contas-avancadas sondrel retornos ferramentas)
nomes=(0-lancador 1-lista 2-grandes 3-configuracoes 4-validos 5-invalidos 6-colaboracao 7-massa
  8-atualizacao 9-exportacao 10-contas 11-contas-avancadas 12-sondrel 13-retornos
  14-ferramentas)
for i in "${!cenas[@]}"; do
  cena="${cenas[$i]}"
  home="$TMP/$cena"
  mkdir -p "$home/dados/config"
  cp data/amostra/local_regras.filter "$home/dados/config/local_regras.filter"
  cp data/amostra/lista-exemplo.txt "$home/dados/lista-exemplo.txt"
  cp -r tests/common/mensagens "$home/dados/retornos"
  log="$TMP/$cena.log"
  programa=tarvimel
  [ "$cena" = sondrel ] && programa=sondrel
  DISPLAY="$TELA" QT_QPA_PLATFORM=xcb TARVIMEL_HOME="$home" TARVIMEL_DEMO="$cena" \
    "$BUILD/app/$programa" >"$log" 2>"$TMP/$cena.err" &
  APP_PID=$!
  for _ in $(seq 600); do
    grep -q "demonstração pronta" "$log" 2>/dev/null && break
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "demonstração pronta" "$log"; then
    echo "screenshot: o programa não chegou ao ponto da foto ($cena)" >&2
    cat "$TMP/$cena.err" >&2
    exit 1
  fi
  sleep 1 # the last paints
  import -display "$TELA" -window root "$SAIDA/${nomes[$i]}.png"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  echo "$SAIDA/${nomes[$i]}.png"
done

/usr/bin/convert "$SAIDA/1-lista.png" "$SAIDA/2-grandes.png" "$SAIDA/3-configuracoes.png" \
  -resize 50% +append "$SAIDA/tarvimel.png"
echo "$SAIDA/tarvimel.png"
