#!/usr/bin/env bash
# Renders a spectrogram PNG of every effect for review: what a listener would hear is read off
# them (a siren's fundamental sweeping, an engine's harmonics following its revolutions, the
# syllables of a laugh).
#   tools/sfxgen/spectrograms.sh [WAVE_DIR [OUT_DIR]]
# WAVE_DIR defaults to res/wave, OUT_DIR to build/spectrograms. Needs sox.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
waves=${1:-$root/res/wave}
out=${2:-$root/build/spectrograms}
mkdir -p "$out"
shopt -s nullglob
files=("$waves"/*.wav)
if [[ ${#files[@]} -eq 0 ]]; then
    echo "spectrograms.sh: no .wav files in $waves" >&2
    exit 1
fi
for wav in "${files[@]}"; do
    name=$(basename "$wav" .wav)
    sox "$wav" -n remix 1 spectrogram -x 1000 -y 385 -z 90 -t "$name" -o "$out/$name.png"
done
echo "${#files[@]} spectrograms in $out"
