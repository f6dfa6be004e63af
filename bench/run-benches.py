#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every speed bench beside its peer in one run and prints one table of ratios.

    bench/run-benches.py [--build DIR] [--books 2000 20000] [--levels 500 5000]
                         [--links 20000 100000] [--runs N]
                         [--only check search level start]

DIR is a Release build (default build-release: cmake -S . -B build-release -G Ninja
-DCMAKE_BUILD_TYPE=Release, then cmake --build build-release --target norvix
norvix_search_bench norvix_level_bench norvix_start_peer). Generated books and levels are
kept under $NORVIX_BENCH_DIR (default /tmp/norvix-bench) for later runs. Needs ripgrep and
Xvfb. --only runs just the figures named (all by default). Every figure is the median of
its runs, the program and its peer taking turns; each peer runs in the same run, on the
same files, with a warm file cache:

  check              `norvix --check BOOK` as a teacher runs it (the whole program, its report
                     written), beside `find BOOK -type f -print0 | xargs -0 cat` reading every
                     byte of the book in one process
  search             the search bench (norvix_search_bench) beside `rg -l -i -F WORD` (the
                     search pressed after the background listing: its worst run too), and
                     its heading links on dense pages beside `rg -F -f TITLES PAGE`, TITLES
                     the words the program looks for there, each cut before its "?" hint
  level              Norvix started on a book of one level of N pages, to its first page
                     painted, over the same for a one-page book, beside `rg -l -i '<title>'
                     FOLDER` (the whole program); norvix_level_bench's in-process figures as
                     extra rows; link pages of many tags, and the slowest answer to a press
                     or scroll after them
  start              Norvix started on the sample to its first page painted (its log says so),
                     beside norvix_start_peer showing the same page in a window of Norvix's
                     size, both under one Xvfb, once drawing through OpenGL and once in
                     software (each peer drawing as Norvix does)
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def median_time(cmd, runs=7):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - t)
    return statistics.median(times)


def run_bench(cmd, env=None):
    """Runs a bench printing "name seconds [count]" lines: values by name and its peak RSS."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                            text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({proc.returncode})")
    values, counts = {}, {}
    for line in out.splitlines():
        f = line.split()
        if len(f) >= 2:
            values[f[0]] = float(f[1])
            if len(f) >= 3:
                counts[f[0]] = int(f[2])
    return values, counts, usage.ru_maxrss * 1024


def medians(runs):
    return {k: statistics.median(r[k] for r in runs if k in r) for k in runs[0]}


def tree_bytes(folder):
    total = 0
    for base, _, files in os.walk(folder):
        for name in files:
            if ".htm" in name.lower():
                total += os.path.getsize(os.path.join(base, name))
    return total


def warm(folder):
    for base, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(base, name), "rb") as f:
                while f.read(1 << 20):
                    pass


def book(data, n):
    tree = f"{data}/book{n}"
    if not os.path.isdir(tree):
        print(f"making {tree} ({n} pages)", file=sys.stderr)
        subprocess.run([sys.executable, f"{HERE}/make-textbook.py", tree, str(n)], check=True)
    return tree


def run_time(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t


def pipeline_time(first, second):
    """Seconds for `first | second`, started as argument lists, second's output dropped."""
    t = time.perf_counter()
    a = subprocess.Popen(first, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    b = subprocess.Popen(second, stdin=a.stdout, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    a.stdout.close()
    b.wait()
    a.wait()
    return time.perf_counter() - t


def check_figures(build, data, n, runs):
    tree = book(data, n)
    warm(tree)
    norvix = [f"{build}/src/app/norvix", "--check", tree]
    reader = (["find", tree, "-type", "f", "-print0"], ["xargs", "-0", "cat"])
    run_time(norvix)
    mine, peer = [], []
    for _ in range(max(runs, 7)):
        mine.append(run_time(norvix))
        peer.append(pipeline_time(*reader))
    return {"check": statistics.median(mine), "cat": statistics.median(peer)}


def peer_titles(words_file, out):
    """The words the program looks for, each cut before its "?" hint, each once."""
    seen, lines = set(), []
    for word in open(words_file, encoding="utf-8").read().split("\n"):
        word = word.split("?", 1)[0]
        if word and word not in seen:
            seen.add(word)
            lines.append(word)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def search_figures(build, data, n, runs):
    tree = book(data, n)
    words = open(f"{tree}.words", encoding="utf-8").read().split()
    page = f"{data}/page{n}.html"
    titles = f"{data}/titles{n}.txt"
    dense = [f"{data}/dense{k}k-{n}.html" for k in (10, 80, 160)]
    for k, path in zip((10, 80, 160), dense):
        shutil.copy(f"{tree}.dense{k}k.html", path)
    warm(tree)
    results, peak, pressed_ratios = [], 0, []
    for _ in range(runs):
        shutil.copy(f"{tree}.page100k.html", page)
        for k, path in zip((10, 80, 160), dense):
            shutil.copy(f"{tree}.dense{k}k.html", path)
        cmd = [f"{build}/bench/norvix_search_bench", tree, words[0], words[1], page, titles]
        values, counts, rss = run_bench(cmd + dense)
        ahead, _, ahead_rss = run_bench(cmd, dict(os.environ, NORVIX_BENCH_AHEAD_ONLY="1"))
        values.update(ahead)
        results.append(values)
        peak = max(peak, rss, ahead_rss)
        # Each run's own ratio, its peer timed in the same run.
        pressed_ratios.append(ahead["pressed_search1"] /
                              median_time(["rg", "-l", "-i", "-F", words[0], tree], 3))
    v = medians(results)
    v["peak"] = peak
    v["bytes"] = tree_bytes(tree)
    v["pressed_worst"] = max(pressed_ratios)
    v["rg"] = median_time(["rg", "-l", "-i", "-F", words[0], tree])
    # The words the program looked for on the dense pages (the bench wrote them).
    peer = f"{data}/peer-titles{n}.txt"
    peer_titles(titles, peer)
    for k, path in zip((10, 80, 160), dense):
        shutil.copy(f"{tree}.dense{k}k.html", path)
        v[f"rg_dense{k}k"] = median_time(["rg", "-E", "shift_jis", "-F", "-f", peer, path])
        v[f"links_dense{k}k"] = counts.get(f"dense{k}k", 0)
    return v


def level_folder(data, n):
    folder = f"{data}/level{n}"
    if not os.path.isdir(folder):
        subprocess.run([sys.executable, f"{HERE}/make-textbook.py", folder, str(n), "--level"],
                       check=True)
    warm(folder)
    return folder


def level_figures(build, data, levels, links):
    folders = [level_folder(data, n) for n in [1] + levels]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    cmd = [f"{build}/bench/norvix_level_bench"] + folders + ["--links"] + [str(k) for k in links]
    values, _, _ = run_bench(cmd, env)
    for n, folder in zip([1] + levels, folders):
        values[f"rg_level{n}"] = median_time(["rg", "-l", "-i", "<title>", folder])
    return values


def start_xvfb():
    read, write = os.pipe()
    # -noreset: as on a desktop, whose window manager keeps the server from resetting itself
    # each time its last program ends (the next program's connection would wait for it).
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        display += chunk
    os.close(read)
    return server, ":" + display.decode().strip()


def time_until(cmd, env, seen, timeout=60):
    """Seconds from starting cmd until seen() is true; the process is ended then."""
    t = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        while not seen(proc):
            if proc.poll() is not None and not seen(proc):
                sys.exit(f"{cmd[0]} ended before showing its page")
            if time.perf_counter() - t > timeout:
                sys.exit(f"{cmd[0]} showed no page in {timeout} s")
            time.sleep(0.002)
        return time.perf_counter() - t
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


# The size of Norvix's window on the bench's screen: compositing the first frame costs by
# the window's area, so the peer is timed in a window as large.
NORVIX_WINDOW = ["1270", "742"]


def first_tag_page(folder):
    return sorted(n for n in os.listdir(folder)
                  if ".htm" in n.lower() and not n.startswith("_"))[0]


class Screen:
    """One Xvfb, and a home of Norvix's own under work, for starting programs on it."""

    def __init__(self, work):
        self.work = work
        self.server, display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=work,
                        XDG_DATA_HOME=f"{work}/data", XDG_CONFIG_HOME=f"{work}/config",
                        XDG_STATE_HOME=f"{work}/state", QTWEBENGINE_DISABLE_SANDBOX="1")
        self.log = f"{work}/state/norvix/norvix.log"

    def close(self):
        self.server.kill()
        self.server.wait()

    def norvix_start(self, launcher, first, extra_env=None):
        """Seconds from starting Norvix under launcher until its log says the first page's
        first frame was painted."""
        if os.path.exists(self.log):
            os.remove(self.log)

        def painted(_):
            try:
                text = open(self.log, encoding="utf-8", errors="replace").read()
            except OSError:
                return False
            return any(re.search(r"(^|\s)painted ", line)
                       for line in text.splitlines() if first in line)

        return time_until([launcher], dict(self.env, **(extra_env or {})), painted)

    def drawn(self):
        text = open(self.log, encoding="utf-8", errors="replace").read()
        return "software" if "pages drawn in software" in text else "OpenGL"


def peer_painted(proc):
    return proc.stdout.readline().strip() == b"painted"


# How each rendering is asked for: of Norvix, and of the peer drawing the same way (in
# software Qt Quick draws with the raster engine and the window system starts no OpenGL).
RENDERINGS = {
    "OpenGL": ({"NORVIX_RENDERING": "opengl"}, {}),
    "software": ({"NORVIX_RENDERING": "software"},
                 {"QT_XCB_GL_INTEGRATION": "none", "QT_QUICK_BACKEND": "software"}),
}


def start_figures(build, runs):
    work = tempfile.mkdtemp(prefix="norvix-start-")
    screen = None
    try:
        shutil.copytree(f"{ROOT}/examples/Sample", f"{work}/Sample")
        os.symlink(f"{build}/src/app/norvix", f"{work}/Sample.norvix")
        first = first_tag_page(f"{work}/Sample")
        screen = Screen(work)
        peer_cmd = [f"{build}/bench/norvix_start_peer", f"{work}/Sample/{first}"] + NORVIX_WINDOW
        times = {name: ([], []) for name in RENDERINGS}
        drawn = {}
        for _ in range(runs):
            for name, (mine_env, peer_env) in RENDERINGS.items():
                mine, peer = times[name]
                mine.append(screen.norvix_start(f"{work}/Sample.norvix", first, mine_env))
                drawn[name] = screen.drawn()
                peer.append(time_until(peer_cmd, dict(screen.env, **peer_env), peer_painted))
        return {name: (statistics.median(m), statistics.median(p), drawn[name])
                for name, (m, p) in times.items()}
    finally:
        if screen:
            screen.close()
        shutil.rmtree(work, ignore_errors=True)


def level_start_figures(build, data, levels, runs):
    """Norvix started on books of one level of N pages, to the first page painted."""
    work = tempfile.mkdtemp(prefix="norvix-level-")
    screen = None
    try:
        books = {}
        for n in [1] + levels:
            folder = level_folder(data, n)
            launcher = f"{work}/level{n}.norvix"
            os.symlink(f"{build}/src/app/norvix", launcher)
            os.symlink(folder, f"{work}/level{n}")
            books[n] = (launcher, first_tag_page(folder))
        screen = Screen(work)
        times = {n: [] for n in books}
        for _ in range(runs):
            for n, (launcher, first) in books.items():
                times[n].append(screen.norvix_start(launcher, first))
        return {n: statistics.median(t) for n, t in times.items()}
    finally:
        if screen:
            screen.close()
        shutil.rmtree(work, ignore_errors=True)


FIGURES = ["check", "search", "level", "start"]

# The programs each figure needs, and what else it runs.
NEEDED = {"check": ["src/app/norvix"], "search": ["bench/norvix_search_bench"],
          "level": ["src/app/norvix", "bench/norvix_level_bench"],
          "start": ["src/app/norvix", "bench/norvix_start_peer"]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=f"{ROOT}/build-release")
    ap.add_argument("--books", type=int, nargs="+", default=[2000, 20000])
    ap.add_argument("--levels", type=int, nargs="+", default=[500, 5000])
    ap.add_argument("--links", type=int, nargs="+", default=[20000, 100000])
    ap.add_argument("--runs", type=int, default=int(os.environ.get("NORVIX_BENCH_RUNS", "3")))
    ap.add_argument("--only", nargs="+", choices=FIGURES, default=FIGURES,
                    help="run only these figures")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    for exe in (e for figure in args.only for e in NEEDED[figure]):
        if not os.access(f"{build}/{exe}", os.X_OK):
            sys.exit(f"build {build}/{exe} first (see --help)")
    if {"search", "level"} & set(args.only) and not shutil.which("rg"):
        sys.exit("ripgrep (rg) is needed")
    if {"level", "start"} & set(args.only) and not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed")
    data = os.environ.get("NORVIX_BENCH_DIR", "/tmp/norvix-bench")
    os.makedirs(data, exist_ok=True)

    checks = ({n: check_figures(build, data, n, args.runs) for n in args.books}
              if "check" in args.only else {})
    books = ({n: search_figures(build, data, n, args.runs) for n in args.books}
             if "search" in args.only else {})
    level = level_figures(build, data, args.levels, args.links) if "level" in args.only else None
    level_starts = (level_start_figures(build, data, args.levels, max(args.runs, 5))
                    if "level" in args.only else None)
    start = start_figures(build, max(args.runs, 5)) if "start" in args.only else None

    rows = []

    def row(what, size, now, peer, goal, ratio=None):
        if ratio is None:
            ratio = now / peer if peer else float("nan")
        rows.append((what, size, now, peer, ratio, goal))

    for n, v in checks.items():
        row("check: norvix --check, report written", f"{n} pages", v["check"], v["cat"],
            "<= 0.5 (find | xargs cat)")
    for n, v in books.items():
        size = f"{n} pages"
        row("search: listing + first search, cold", size, v["listing"] + v["search1"], v["rg"],
            "no slower than before")
        row("search: pressed after background listing", size, v["pressed_search1"], v["rg"],
            "<= 0.25")
        row("  its worst run (each run beside its own rg)", size, v["pressed_search1"], None,
            "<= 0.25", v["pressed_worst"])
        row("search: repeated search", size, v["search1_repeated"], v["rg"], "<= 0.25")
        for k in (10, 80, 160):
            links = v[f"links_dense{k}k"]
            row(f"heading links, dense {k} KB page ({links} links)", size, v[f"dense{k}k"],
                v[f"rg_dense{k}k"], "<= 0.6" if k == 160 else "-")
        row("heading links: us per link on the 160 KB page", size,
            v["dense160k"] / max(v["links_dense160k"], 1) * 1e6, None, "<= 2 us", float("nan"))
        row("listing: peak memory / pages' bytes", size, v["peak"] / 2**20, v["bytes"] / 2**20,
            "<= 1.5")
    levels = args.levels if level else []
    links = args.links if level else []
    base = level["level1"] if level else 0
    for n in levels:
        row("level: whole program to first page painted, over 1 page", f"{n} pages",
            level_starts[n] - level_starts[1], level[f"rg_level{n}"], "<= 1.0")
        row("  in process (level bench), over a one-page level", f"{n} pages",
            level[f"level{n}"] - base, level[f"rg_level{n}"], "-")
    for k in links:
        row("link page: tags made and painted", f"{k} tags", level[f"links{k}"], None, "-",
            float("nan"))
        row("link page: slowest answer to a press or scroll", f"{k} tags",
            level[f"links{k}_answer"], 0.1, "<= 1.0 (0.1 s)")
    if start:
        for name, (mine, peer, drawn) in start.items():
            row(f"start to first page painted, {name} (Norvix drew: {drawn})", "the sample",
                mine, peer, "<= 0.9")

    print(f"{'what':<56} {'size':>12} {'now':>10} {'peer':>10} {'ratio':>7}  goal")
    for what, size, now, peer, ratio, goal in rows:
        peer_text = f"{peer:10.4f}" if peer is not None else f"{'-':>10}"
        ratio_text = f"{ratio:7.2f}" if ratio == ratio else f"{'-':>7}"
        print(f"{what:<56} {size:>12} {now:10.4f} {peer_text} {ratio_text}  {goal}")
    print("(times in seconds; memory in MB)")

    print()
    if len(checks) >= 2:
        (a, va), (b, vb) = list(checks.items())[0], list(checks.items())[-1]
        print(f"growth of the check {a} -> {b} pages (x{b / a:.0f}): "
              f"check x{vb['check'] / va['check']:.1f}, find | xargs cat x{vb['cat'] / va['cat']:.1f}")
    if len(books) >= 2:
        (a, va), (b, vb) = list(books.items())[0], list(books.items())[-1]
        print(f"growth {a} -> {b} pages (x{b / a:.0f}): "
              f"listing x{vb['listing'] / va['listing']:.1f}, "
              f"first search x{vb['search1'] / va['search1']:.1f}, "
              f"pressed after background listing x{vb['pressed_search1'] / va['pressed_search1']:.1f}, "
              f"rg x{vb['rg'] / va['rg']:.1f}, peak memory x{vb['peak'] / va['peak']:.1f}")
    for n, v in books.items():
        print(f"growth of heading links 10 -> 160 KB ({n} pages): "
              f"time x{v['dense160k'] / v['dense10k']:.1f}, "
              f"links x{v['links_dense160k'] / max(v['links_dense10k'], 1):.1f}")
    if len(levels) >= 2:
        a, b = args.levels[0], args.levels[-1]
        print(f"growth of levels {a} -> {b} pages (x{b / a:.0f}): "
              f"extra time x{(level[f'level{b}'] - base) / (level[f'level{a}'] - base):.1f}, "
              f"whole program x{(level_starts[b] - level_starts[1]) / (level_starts[a] - level_starts[1]):.1f}, "
              f"rg x{level[f'rg_level{b}'] / level[f'rg_level{a}']:.1f}")
        for n in levels:
            parts = ", ".join(f"{p} {level[f'level{n}_{p}'] * 1000:.1f} ms"
                              for p in ("list", "read", "tags", "paint", "request"))
            print(f"level of {n} pages, split: {parts} (read includes list)")


if __name__ == "__main__":
    main()
