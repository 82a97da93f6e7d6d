#!/usr/bin/env bash
# Renders a review sheet of every effect: its spectrogram, over it its level in time (the
# loudness of the 400 ms before each moment and the RMS of the last 10 ms), and the figures the
# checks of tests/sfx hold (loudest 400 ms, integrated loudness, true peak, loudness above
# 200 Hz, a voice's 4 kHz against its 500 Hz band, the level of the last 100 ms). What a
# listener would hear is read off them: a siren's fundamental sweeping, an engine's harmonics
# following its revolutions, the syllables of a laugh, a crack standing over its whoosh.
#   tools/sfxgen/spectrograms.sh [WAVE_DIR [OUT_DIR [BUILD_DIR]]]
# WAVE_DIR defaults to res/wave, OUT_DIR to build/spectrograms, BUILD_DIR (where qv7_sfxgen is
# built, for its meter) to build. Needs sox and ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
waves=${1:-$root/res/wave}
out=${2:-$root/build/spectrograms}
build=${3:-$root/build}
generator=$build/bin/qv7_sfxgen
if [[ ! -x $generator ]]; then
    echo "spectrograms.sh: no $generator (cmake --build $build --target qv7_sfxgen)" >&2
    exit 1
fi
mkdir -p "$out"
shopt -s nullglob
files=("$waves"/*.wav)
if [[ ${#files[@]} -eq 0 ]]; then
    echo "spectrograms.sh: no .wav files in $waves" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sox draws the 1000-pixel time axis from x = 58 in an image 1144 pixels wide; the level plot
# below uses the same axis, 0 to -60 dB over 180 pixels.
width=1144
left=58
plot=1000
height=220
for wav in "${files[@]}"; do
    name=$(basename "$wav" .wav)
    "$generator" --measure "$wav" >"$work/level.txt"
    figures=$(head -n 1 "$work/level.txt" | sed 's/^# //')
    # The plot's legend goes into sox's title: ImageMagick may have no fonts.
    title="$name  (below: loudness of the last 400 ms yellow, RMS of 10 ms grey, 0 to -60 dB)"
    sox "$wav" -n remix 1 spectrogram -x "$plot" -y 385 -z 90 -t "$title" -c "$figures" \
        -o "$work/spectrum.png"
    seconds=$(soxi -D "$wav")
    # Two polylines: loudness (yellow) and 10 ms RMS (grey), in plot coordinates.
    awk -v left="$left" -v plot="$plot" -v seconds="$seconds" -v top=20 -v span=180 '
        function y(db) { if (db < -60) db = -60; if (db > 0) db = 0; return top - db * span / 60 }
        /^#/ { next }
        { x = left + $1 / seconds * plot
          loud = loud sprintf(" %.1f,%.1f", x, y($2))
          rms = rms sprintf(" %.1f,%.1f", x, y($3)) }
        END { print "stroke gray60 fill none polyline" rms > "/dev/stdout"
              print "stroke yellow fill none polyline" loud }' "$work/level.txt" >"$work/lines.txt"
    rmsLine=$(sed -n 1p "$work/lines.txt" | sed 's/^stroke gray60 fill none //')
    loudLine=$(sed -n 2p "$work/lines.txt" | sed 's/^stroke yellow fill none //')
    grid=""
    for db in 0 -10 -20 -30 -40 -50 -60; do
        gy=$((20 - db * 180 / 60))
        grid+="line $left,$gy $((left + plot)),$gy "
    done
    convert -size "${width}x${height}" xc:black \
        -stroke gray25 -fill none -draw "$grid" \
        -stroke gray60 -fill none -draw "$rmsLine" \
        -stroke yellow -fill none -draw "$loudLine" "$work/level.png"
    convert "$work/spectrum.png" "$work/level.png" -append "$out/$name.png"
done
echo "${#files[@]} review sheets in $out"
