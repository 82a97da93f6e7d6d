#!/usr/bin/env bash
# Regenerates the built-in effects into res/wave and rewrites res/wave/SHA256SUMS, the manifest
# that tests/sfx checks and res/wave/CMakeLists.txt takes the list of resources from.
#   tools/sfxgen/regenerate.sh [BUILD_DIR]     BUILD_DIR defaults to build/
# Review the change with tools/sfxgen/spectrograms.sh before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target qv7_sfxgen
out=$root/res/wave
rm -f "$out"/*.wav
"$build/bin/qv7_sfxgen" --jobs 4 "$out"
(cd "$out" && LC_ALL=C sha256sum -- *.wav >SHA256SUMS)
echo "$(wc -l <"$out/SHA256SUMS") effects in $out"
