#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the search window's work beside ripgrep on generated textbooks, in one run on the
# same trees with a warm file cache, and prints the ratios.
#
#   bench/run-search-bench.sh [BUILD_DIR] [PAGES...]
#
# BUILD_DIR defaults to build-release (configure it with -DCMAKE_BUILD_TYPE=Release);
# PAGES defaults to "2000 20000". Every figure is the median of NORVIX_BENCH_RUNS runs
# (default 5; ripgrep 7). Trees are made once under $NORVIX_BENCH_DIR
# (default /tmp/norvix-search-bench) and kept for later runs.
#
# Heading links are also timed on dense pages of 10 to 160 KB (nearly every body word the
# title of a page of the book) beside `rg -F -f titles.txt` on the same page, with the time
# per link made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000)
data=${NORVIX_BENCH_DIR:-/tmp/norvix-search-bench}
runs=${NORVIX_BENCH_RUNS:-5}
bench=$build/bench/norvix_search_bench
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target norvix_search_bench)" >&2; exit 1; }
command -v rg >/dev/null || { echo "ripgrep (rg) is needed" >&2; exit 1; }
mkdir -p "$data"

# Median wall time of a command run several times, in seconds.
median() {
    python3 - "$@" <<'PY'
import subprocess, sys, time
runs = []
for _ in range(7):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    runs.append(time.perf_counter() - t)
runs.sort()
print(f"{runs[len(runs) // 2]:.6f}")
PY
}

results=()
for n in "${sizes[@]}"; do
    tree=$data/book$n
    if [ ! -d "$tree" ]; then
        echo "making $tree ($n pages)" >&2
        python3 "$here/make-textbook.py" "$tree" "$n"
    elif [ ! -f "$tree.dense160k.html" ]; then
        python3 "$here/make-textbook.py" "$tree" "$n" --dense-only
    fi
    dense=()
    for k in 10 20 40 80 160; do
        dense+=("$data/dense${k}k-$n.html")
        cp "$tree.dense${k}k.html" "$data/dense${k}k-$n.html"
    done
    mapfile -t words < "$tree.words"
    page=$data/page$n.html
    cp "$tree.page100k.html" "$page"
    # Warm the file cache.
    find "$tree" -type f -exec cat {} + >/dev/null
    rg -l -i -F "${words[0]}" "$tree" >/dev/null || true

    # The program's steps, several runs of it: its first listing is measured once per run.
    out=$data/bench$n.txt
    : >"$out"
    for run in $(seq "$runs"); do
        cp "$tree.page100k.html" "$page"
        /usr/bin/time -v "$bench" "$tree" "${words[0]}" "${words[1]}" "$page" "$data/titles$n.txt" \
            "${dense[@]}" >>"$out" 2>"$data/time$n.txt"
    done
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$data/time$n.txt")
    rg1=$(median rg -l -i -F "${words[0]}" "$tree")
    cp "$tree.page100k.html" "$page"
    rgf=$(median rg -E shift_jis -F -f "$data/titles$n.txt" "$page")
    rgdense=()
    for k in 10 20 40 80 160; do
        cp "$tree.dense${k}k.html" "$data/dense${k}k-$n.html"
        rgdense+=("rg_dense${k}k $(median rg -E shift_jis -F -f "$data/titles$n.txt" "$data/dense${k}k-$n.html")")
    done
    results+=("$n $peak $rg1 $rgf $(tr '\n' ' ' <"$out") ${rgdense[*]}")
done

python3 - "${results[@]}" <<'PY'
import sys
rows = []
for line in sys.argv[1:]:
    f = line.split()
    n, peak, rg1, rgf = int(f[0]), int(f[1]), float(f[2]), float(f[3])
    runs = {}
    counts = {}
    i = 4
    while i < len(f):
        name = f[i]; runs.setdefault(name, []).append(float(f[i + 1])); i += 2
        if i < len(f) and not f[i][0].isalpha():
            counts[name] = int(f[i]); i += 1  # a count follows
    vals = {name: sorted(v)[len(v) // 2] for name, v in runs.items()}
    vals["counts"] = counts
    rows.append((n, peak, rg1, rgf, vals))
print(f"{'pages':>6} {'listing':>8} {'search1':>8} {'search2':>8} {'repeat':>8} {'rg -l':>8} "
      f"{'(list+s1)/rg':>12} {'repeat/rg':>9} {'links':>7} {'rg -f':>7} {'links/rg':>8} {'peak MB':>8}")
for n, peak, rg1, rgf, v in rows:
    print(f"{n:>6} {v['listing']:8.3f} {v['search1']:8.3f} {v['search2']:8.3f} "
          f"{v['search1_repeated']:8.3f} {rg1:8.3f} {(v['listing'] + v['search1']) / rg1:12.2f} "
          f"{v['search1_repeated'] / rg1:9.2f} {v['heading_links']:7.3f} {rgf:7.3f} "
          f"{v['heading_links'] / rgf:8.2f} {peak / 1024:8.0f}")
print()
print(f"{'pages':>6} {'dense page':>10} {'links':>7} {'linking':>8} {'rg -f':>7} {'links/rg':>8} "
      f"{'us/link':>7}")
for n, peak, rg1, rgf, v in rows:
    for k in (10, 20, 40, 80, 160):
        name = f"dense{k}k"
        if name not in v:
            continue
        links = v["counts"].get(name, 0)
        rg = v[f"rg_{name}"]
        print(f"{n:>6} {k:>8}KB {links:>7} {v[name]:8.4f} {rg:7.4f} {v[name] / rg:8.2f} "
              f"{v[name] / max(links, 1) * 1e6:7.2f}")
    if "dense10k" in v and "dense160k" in v:
        print(f"{n:>6} growth 10 -> 160 KB (x16): linking x{v['dense160k'] / v['dense10k']:.1f}, "
              f"links x{v['counts']['dense160k'] / max(v['counts']['dense10k'], 1):.1f}")
print()
if len(rows) >= 2:
    a, b = rows[0], rows[-1]
    print(f"growth {a[0]} -> {b[0]} pages (x{b[0] / a[0]:.0f}): listing x{b[4]['listing'] / a[4]['listing']:.1f}, "
          f"search x{b[4]['search1'] / a[4]['search1']:.1f}, repeated x{b[4]['search1_repeated'] / a[4]['search1_repeated']:.1f}, "
          f"rg x{b[2] / a[2]:.1f}, peak memory x{b[1] / a[1]:.1f}")
PY
