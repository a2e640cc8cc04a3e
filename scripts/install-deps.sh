#!/usr/bin/env bash
# Installs the Debian packages tarvimel builds and tests with. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libsqlcipher-dev
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libc-ares-dev
  libgmime-3.0-dev
  libxlsxwriter-dev
  libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-dev
  dnsmasq-base dovecot-imapd
  python3-openpyxl
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "install-deps: faltam pacotes (${missing[*]}) e não há sudo para instalá-los" >&2
    exit 1
  fi
fi

echo "install-deps: instalando ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
