#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Big files: a sparse video imported through the program's command line (files given on
# the command line become pages without a window) beside cp, and a download from a
# loopback server the way SAVE fetches it beside curl. Prints, per row, the wall time and
# the peak memory of the process, and the peak over the same program doing the same with
# a 1 KB file (its idle figure). Not part of the test run.
#
#   bench/run-bigfile-bench.sh [build folder] [import GB] [download GB]
set -u
build=${1:-build}
import_gb=${2:-3}
download_gb=${3:-1}
program="$build/src/app/norvix"
tool="$build/bench/norvix_bigfile_bench"
for f in "$program" "$tool"; do
    [ -x "$f" ] || { echo "build first: $f is missing" >&2; exit 2; }
done
for t in /usr/bin/time curl; do
    command -v "$t" >/dev/null || { echo "missing: $t (scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d -p "${TMPDIR:-/var/tmp}" bigfile-bench.XXXXXX)
servers=()
cleanup() {
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/in" "$work/Book" "$work/home"
truncate -s "${import_gb}G" "$work/in/video.avi"
head -c 1024 /dev/zero > "$work/in/small.avi"
truncate -s "${download_gb}G" "$work/in/download.bin"
head -c 1024 /dev/zero > "$work/in/small.bin"
ln -s "$(realpath "$program")" "$work/Book.norvix"

# "seconds peak-KB" of one run; the command's own output is dropped.
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
        { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
    cat "$work/time"
}
row() { # label "seconds peak-KB" [idle peak-KB]
    read -r seconds peak <<<"$2"
    if [ -n "${3:-}" ]; then
        printf '%-38s %8.2f s  peak %6d MB  over idle %6d MB\n' "$1" "$seconds" \
            $((peak / 1024)) $(((peak - $3) / 1024))
    else
        printf '%-38s %8.2f s  peak %6d MB\n' "$1" "$seconds" $((peak / 1024))
    fi
}

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export QT_QPA_PLATFORM=offscreen
sync
idle=$(measure "$work/Book.norvix" "$work/in/small.avi")
read -r _ idle_peak <<<"$idle"
rm -f "$work/Book/"*
row "norvix import 1 KB (idle)" "$idle"
row "norvix import ${import_gb} GB" "$(measure "$work/Book.norvix" "$work/in/video.avi")" "$idle_peak"
ls "$work/Book" | grep -q '\.avi$' || { echo "the import made no copy" >&2; exit 1; }
rm -f "$work/Book/"*
sync
# The same work as the program: every byte written (a sparse copy would write none).
row "cp --sparse=never ${import_gb} GB" "$(measure cp --sparse=never "$work/in/video.avi" "$work/cp.avi")"
rm -f "$work/cp.avi"
sync
# The program syncs what it writes before it renames it into place.
row "cp --sparse=never + sync ${import_gb} GB" "$(measure sh -c 'cp --sparse=never "$1" "$2" && sync "$2"' \
    sh "$work/in/video.avi" "$work/cp.avi")"
rm -f "$work/cp.avi"
sync

# One server per file, each printing its port.
start_server() { # file port-file
    "$tool" serve "$1" > "$2" &
    servers+=($!)
    for _ in $(seq 50); do [ -s "$2" ] && break; sleep 0.1; done
}
start_server "$work/in/small.bin" "$work/small-port"
start_server "$work/in/download.bin" "$work/big-port"
small="http://127.0.0.1:$(cat "$work/small-port")/small.bin"
big="http://127.0.0.1:$(cat "$work/big-port")/download.bin"

idle=$(measure "$tool" download "$small" "$work/got-small.bin")
read -r _ idle_peak <<<"$idle"
row "SAVE download 1 KB (idle)" "$idle"
row "SAVE download ${download_gb} GB" "$(measure "$tool" download "$big" "$work/got.bin")" "$idle_peak"
[ "$(stat -c %s "$work/got.bin")" -eq $((download_gb << 30)) ] || { echo "download cut" >&2; exit 1; }
rm -f "$work/got.bin"
sync
row "curl ${download_gb} GB" "$(measure curl -s -o "$work/curl.bin" "$big")"
rm -f "$work/curl.bin"
sync
row "curl + sync ${download_gb} GB" "$(measure sh -c 'curl -s -o "$1" "$2" && sync "$1"' \
    sh "$work/curl.bin" "$big")"
