#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Furigana on a 100 KB page and the first sentence heard after the read-aloud press, each
# beside its peer (the mecab command, espeak-ng playing by itself), through a private sound
# server with a null sink that the bench listens to.
#
#   bench/run-reading-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
runs=${2:-7}
bench=$build/bench/norvix_reading_bench
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target norvix_reading_bench)" >&2; exit 1; }
pulse_dir=$(mktemp -d)
HOME=$pulse_dir XDG_RUNTIME_DIR=$pulse_dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --disable-shm=yes \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$pulse_dir/native" \
    --load="module-null-sink sink_name=nullsink" >"$pulse_dir/log" 2>&1 &
pulse_pid=$!
trap 'kill "$pulse_pid" 2>/dev/null; wait "$pulse_pid" 2>/dev/null; rm -rf "$pulse_dir"' EXIT
export PULSE_SERVER=unix:$pulse_dir/native
for _ in $(seq 100); do [[ -S $pulse_dir/native ]] && break; sleep 0.1; done
QT_QPA_PLATFORM=offscreen "$bench" "$runs"
