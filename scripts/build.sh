#!/usr/bin/env bash
# Configures and builds into build/. `scripts/build.sh` builds the whole tree,
# tests included; `scripts/build.sh program` builds only what ./run.sh starts
# (the program and the demo maker), so that a first start compiles no test;
# `scripts/build.sh sanitizers` builds the whole tree into build-asan/ under
# AddressSanitizer and UndefinedBehaviorSanitizer. BUILD_DIR names another
# folder; arguments after `--` go to the build tool.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=()
targets=()
case "${1:-}" in
  sanitizers) dir=build-asan; options=(-DSANITIZERS=ON) ;;
  program) targets=(--target AsignacionPosiciones crea_base_demo) ;;
esac
[ $# -gt 0 ] && [ "$1" != -- ] && shift
dir="${BUILD_DIR:-$dir}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}" "$@"
