#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The classroom server under a class, on loopback only and bounded: PUPILS (40) simulated
# pupils each running COMMANDS (200) commands with records, against one and two servers on
# one book folder, beside static serving by the same library. Fails when a record is not
# exact or a lock is left. bench/run-serve-bench.sh [BUILD_DIR] [PUPILS] [COMMANDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
timeout 600 "$build/bench/norvix_serve_bench" "$build" "$root/examples/Sample" "${2:-40}" "${3:-200}"
