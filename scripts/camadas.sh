#!/usr/bin/env bash
# Checks that the engine's folders stay layers: base/ includes nothing of the engine, no two
# folders include each other (directly or round a circle), and the engine includes no widget
# header. Prints each folder with the folders it includes; exits 1 on a fault.
set -euo pipefail
cd "$(dirname "$0")/../engine"

status=0
circulo=$(mktemp)
trap 'rm -f "$circulo"' EXIT
pares=()
for pasta in */; do
  pasta=${pasta%/}
  usadas=$(grep -rhoE '^#include "[a-z]+/' "$pasta" | sed -E 's/^#include "([a-z]+)\//\1/' |
    grep -vx "$pasta" | sort -u | tr '\n' ' ' || true)
  printf '%-12s -> %s\n' "$pasta" "${usadas:-(nada)}"
  for u in $usadas; do
    [ -d "$u" ] || continue
    pares+=("$u $pasta")
  done
  if [ "$pasta" = base ] && [ -n "$usadas" ]; then
    echo "camadas: base/ inclui $usadas" >&2
    status=1
  fi
done

# tsort names the folders of a circle on standard error.
if [ ${#pares[@]} -gt 0 ] && ! printf '%s\n' "${pares[@]}" | tsort >/dev/null 2>"$circulo"; then
  echo "camadas: círculo entre pastas do motor:" >&2
  cat "$circulo" >&2
  status=1
fi

if grep -rlE '^#include <(QtWidgets|QtGui|QWidget|QApplication|QGuiApplication)' . >&2; then
  echo "camadas: o motor inclui cabeçalhos de janelas (acima)" >&2
  status=1
fi
exit "$status"
