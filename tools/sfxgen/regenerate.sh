#!/usr/bin/env bash
# Regenerates the built-in effects into res/wave, rewrites res/wave/SHA256SUMS (the manifest
# that tests/sfx checks and res/wave/CMakeLists.txt takes the list of resources from) and
# res/wave/FIGURES.tsv (how each was mastered, for the checks), and puts the generator's table
# of the mastering into tools/sfxgen/README.md.
#   tools/sfxgen/regenerate.sh [BUILD_DIR]     BUILD_DIR defaults to build/
# Review the change with tools/sfxgen/spectrograms.sh before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target qv7_sfxgen
out=$root/res/wave
readme=$root/tools/sfxgen/README.md
table=$(mktemp)
trap 'rm -f "$table"' EXIT
rm -f "$out"/*.wav
"$build/bin/qv7_sfxgen" --jobs 4 --figures "$out/FIGURES.tsv" "$out" >"$table"
(cd "$out" && LC_ALL=C sha256sum -- *.wav >SHA256SUMS)
# The table goes between the two marker lines of the README.
awk -v table="$table" '
    /^<!-- mastering table -->$/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /^<!-- end of mastering table -->$/ { skip = 0 }
    !skip' "$readme" >"$readme.new"
mv "$readme.new" "$readme"
echo "$(wc -l <"$out/SHA256SUMS") effects in $out"
