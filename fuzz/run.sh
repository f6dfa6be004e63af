#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh FUZZER WORKDIR [libFuzzer options...]
# Fuzzes for NORVIX_FUZZ_SECONDS (20 when unset) from the seed corpus in the tree
# (fuzz/corpus/<name>, only read) and the inputs found earlier in WORKDIR/corpus. A crash or a broken property leaves its input
# in WORKDIR and makes the exit status non-zero.
set -euo pipefail
fuzzer=$1 work=$2
shift 2
seconds=${NORVIX_FUZZ_SECONDS:-20}
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$fuzzer")
name=${name#fuzz_}
mkdir -p "$work/corpus"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$work/")
# With NORVIX_FUZZ_SEED the run repeats itself: a fixed seed and the seeds of the tree
# only (a fresh corpus folder), so the test run checks the inputs checked before it landed.
if [[ -n "${NORVIX_FUZZ_SEED:-}" ]]; then
    options+=(-seed="$NORVIX_FUZZ_SEED")
    rm -rf "$work/corpus"
    mkdir -p "$work/corpus"
fi
[[ -f "$here/$name.dict" ]] && options+=(-dict="$here/$name.dict")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$fuzzer" "${options[@]}" "$@" "$work/corpus" "$here/corpus/$name"
