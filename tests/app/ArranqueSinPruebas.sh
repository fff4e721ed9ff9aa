#!/usr/bin/env bash
# The first start (./run.sh) must compile the program and the demo maker and
# no test: configures a fresh folder as run.sh's build does and lists every
# command that build would run, without running them.
set -euo pipefail
raiz="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
BUILD_DIR="$tmp/build" "$raiz/scripts/build.sh" program -- -t commands > "$tmp/ordenes"
grep -q -- '-o app/AsignacionPosiciones' "$tmp/ordenes" || { echo "no construye el programa"; exit 1; }
grep -q -- '-o app/crea_base_demo' "$tmp/ordenes" || { echo "no construye crea_base_demo"; exit 1; }
grep -E -- '(-o |/)tests/|gtest' "$tmp/ordenes" > "$tmp/pruebas" || true
if [ -s "$tmp/pruebas" ]; then
  echo "el arranque construye pruebas:"
  head -n 5 "$tmp/pruebas"
  exit 1
fi
