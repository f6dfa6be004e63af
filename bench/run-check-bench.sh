#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the textbook check beside the search listing of the same generated book, in one run
# with a warm file cache, and prints the ratio check / listing.
#
#   bench/run-check-bench.sh [BUILD_DIR] [PAGES]
#
# BUILD_DIR defaults to build-release; PAGES to 20000. Each figure is the median of
# NORVIX_BENCH_RUNS runs (default 5), the two alternating. The book is made once under
# $NORVIX_BENCH_DIR (default /tmp/norvix-search-bench, shared with run-search-bench.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-release}
n=${2:-20000}
data=${NORVIX_BENCH_DIR:-/tmp/norvix-search-bench}
runs=${NORVIX_BENCH_RUNS:-5}
bench=$build/bench/norvix_check_bench
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target norvix_check_bench)" >&2; exit 1; }
mkdir -p "$data"
tree=$data/book$n
if [ ! -d "$tree" ]; then
    echo "making $tree ($n pages)" >&2
    python3 "$here/make-textbook.py" "$tree" "$n"
fi
find "$tree" -type f -exec cat {} + >/dev/null

out=$data/check$n.txt
: >"$out"
for _ in $(seq "$runs"); do
    "$bench" listing "$tree" >>"$out"
    "$bench" check "$tree" >>"$out"
done
python3 - "$out" "$n" <<'PY'
import sys
times = {}
counts = {}
for line in open(sys.argv[1]):
    name, seconds, count = line.split()
    times.setdefault(name, []).append(float(seconds))
    counts[name] = int(count)
med = {k: sorted(v)[len(v) // 2] for k, v in times.items()}
print(f"{'pages':>6} {'listed':>7} {'checked':>7} {'listing':>8} {'check':>8} {'check/listing':>13}")
print(f"{sys.argv[2]:>6} {counts['listing']:>7} {counts['check']:>7} {med['listing']:8.3f} "
      f"{med['check']:8.3f} {med['check'] / med['listing']:13.2f}")
PY
