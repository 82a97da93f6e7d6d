#!/usr/bin/env bash
# Runs a command under a virtual display of its own (scripts/testenv), stopped however it ends.
set -euo pipefail
env_dir=$(mktemp -d)
trap '"$QV7_SOURCE_DIR/scripts/testenv" stop "$env_dir"; rm -rf "$env_dir"' EXIT
"$QV7_SOURCE_DIR/scripts/testenv" start "$env_dir" --no-pulse
source "$env_dir/env"
QT_QPA_PLATFORM=xcb "$@"
