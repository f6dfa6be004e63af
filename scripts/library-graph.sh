#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The library graph of docs/ARCHITECTURE.md, read from CMake's own graph of the build.
#   scripts/library-graph.sh BUILD_DIR          prints it
#   scripts/library-graph.sh --write BUILD_DIR  writes it into docs/ARCHITECTURE.md
#   scripts/library-graph.sh --check BUILD_DIR  fails when the document holds another one
# BUILD_DIR is a configured build folder; CMake is run on it again to write the graph.
set -euo pipefail
export LC_ALL=C # one order of rows on every machine
mode=print
if [[ "${1:-}" == --write || "${1:-}" == --check ]]; then
    mode=${1#--}
    shift
fi
build=${1:?usage: $0 [--write|--check] BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
doc=$root/docs/ARCHITECTURE.md
begin='<!-- library graph: written by ./dev.sh graph from CMake, checked by ./dev.sh test -->'
end='<!-- end of library graph -->'

mkdir -p "$build/graph"
# One graph file, not one per target.
printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' \
    >"$build/CMakeGraphVizOptions.cmake"
cmake -S "$root" -B "$build" --graphviz="$build/graph/targets.dot" >/dev/null

# The program's own targets: those src/ defines (tests, benchmarks and fuzzers left out).
targets=$(grep -rhoE 'add_(library|executable)\(norvix[a-z_]*' "$root/src" \
    --include=CMakeLists.txt | sed -E 's/add_(library|executable)\(//' | sort -u)

# Each target's direct links, in the dot file's edge comments ("// a -> b"); a dotted edge
# is a private link. Qt's code generators are build steps, not links.
graph() {
    awk -v targets="$targets" '
        BEGIN {
            n = split(targets, t, "\n")
            for (i = 1; i <= n; i++) own[t[i]] = 1
        }
        /\[ label = "/ {
            match($0, /label = "[^"]*"/)
            name = substr($0, RSTART + 9, RLENGTH - 10)
            if ($0 ~ /shape = egg/) program[name] = 1
        }
        / -> / && /\/\/ / {
            split(substr($0, index($0, "// ") + 3), e, " -> ")
            from = e[1]; to = e[2]
            if (!(from in own) || to == from || to ~ /^Qt6::(moc|uic|rcc)$/) next
            if (to ~ /_resources_[0-9]+$/) next
            private = $0 ~ /style = dotted/
            key = from SUBSEP to
            if (key in seen) next
            seen[key] = 1
            shown = to
            if (shown in own) sub(/^norvix_/, "", shown)
            if (to in own) list = (private ? "p" : "a") "1" shown
            else list = (private ? "p" : "a") "2" shown
            links[from] = links[from] "\n" list
        }
        # Rows longer than the document is wide go on below the first link.
        function wrap(row,    out, n, i, w, line) {
            n = split(row, w, " ")
            line = w[1]
            for (i = 2; i <= n; i++) {
                if (length(line " " w[i]) > 68) {
                    out = out line "\n" sprintf("%23s", "")
                    line = w[i]
                } else {
                    line = line " " w[i]
                }
            }
            return out line
        }
        END {
            for (f in own) {
                name = f == "norvix" ? "norvix" : substr(f, 8)
                if (f in program) name = name " (program)"
                m = split(links[f], l, "\n")
                # own libraries before outside ones, each alphabetically
                for (i = 2; i <= m; i++)
                    for (j = i + 1; j <= m; j++)
                        if (l[j] < l[i]) { x = l[i]; l[i] = l[j]; l[j] = x }
                pub = ""; priv = ""
                for (i = 2; i <= m; i++) {
                    item = substr(l[i], 3)
                    if (substr(l[i], 1, 1) == "p") priv = priv (priv == "" ? "" : ", ") item
                    else pub = pub (pub == "" ? "" : ", ") item
                }
                row = pub == "" ? "(nothing)" : pub
                if (priv != "") row = row "; private: " priv
                text = wrap(row)
                key = (f in program ? "0" : "1") name "\t"
                gsub(/\n/, "\n" key, text)
                print key sprintf("%-19s ─► ", name) text
            }
        }' "$build/graph/targets.dot" | sort -s -t$'\t' -k1,1 | cut -f2-
}

block() {
    echo "$begin"
    echo '```'
    graph
    echo '```'
    echo "$end"
}

case $mode in
print)
    graph
    ;;
write)
    new=$(block)
    awk -v begin="$begin" -v end="$end" -v new="$new" '
        $0 == begin { print new; skip = 1; next }
        $0 == end { skip = 0; next }
        !skip' "$doc" >"$doc.new"
    grep -qxF "$begin" "$doc" || { rm "$doc.new"; echo "$doc has no line $begin" >&2; exit 1; }
    mv "$doc.new" "$doc"
    ;;
check)
    if ! diff -u <(awk -v begin="$begin" -v end="$end" '
            $0 == begin { on = 1 } on { print } $0 == end { on = 0 }' "$doc") <(block) >&2; then
        echo "docs/ARCHITECTURE.md's library graph differs from the build's: run ./dev.sh graph" >&2
        exit 1
    fi
    ;;
esac
