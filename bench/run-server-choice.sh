#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The three HTTP libraries on the classroom server's load, on loopback only: wrk with 40
# connections (one per pupil) for a few seconds each, a page of the sample book and a small
# JSON command answer. Prints requests per second, p99 latency and the server's memory.
# bench/run-server-choice.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${NORVIX_BENCH_SECONDS:-5}
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/Sample/02_葉.htm" "$work/page.htm"
cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.body = '{"chain":"$+1,$_【○】,$HISJS sDAT[1]=+1"}'
wrk.headers["Content-Type"] = "application/json"
LUA
port=18931
printf '%-14s %-6s %10s %10s %10s\n' library load req/s p99 rss_kib
for lib in qthttpserver cpphttplib civetweb; do
    "$build/bench/serverchoice/norvix_choice_$lib" $port "$work" &
    pid=$!
    for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/files/page.htm" >/dev/null && break; sleep 0.1; done
    for load in page api; do
        if [[ $load == page ]]; then
            out=$(wrk -t4 -c40 -d"${seconds}s" --latency "http://127.0.0.1:$port/files/page.htm")
        else
            out=$(wrk -t4 -c40 -d"${seconds}s" --latency -s "$work/post.lua" "http://127.0.0.1:$port/api")
        fi
        rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
        p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
        errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' || true)
        rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
        printf '%-14s %-6s %10s %10s %10s %s\n' "$lib" "$load" "$rps" "$p99" "$rss" "$errors"
    done
    kill "$pid"; wait "$pid" 2>/dev/null || true
    port=$((port + 1))
done
