#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./dev.sh run   builds Norvix and starts it on the sample textbook
# ./dev.sh test  builds Norvix and runs every test, then each fuzz target for 20 seconds
# ./dev.sh fuzz [SECONDS]  builds the fuzz targets and runs each for SECONDS (60)
# ./dev.sh package  builds the Debian source and binary packages in build/package/
# ./dev.sh translations  brings translations/*.ts up to date with the program's texts (then
#                  translate what it adds, in Qt Linguist or the file itself)
# ./dev.sh graph   writes the library graph of docs/ARCHITECTURE.md from CMake's (the test
#                  run checks that it still matches)
# ./dev.sh format  formats the C++ sources with clang-format and gives the sources and scripts
#                  their licence line (the test run checks both first)
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

scripts/install-deps.sh

build_dir=${NORVIX_BUILD_DIR:-$root/build}
fuzz_dir=${NORVIX_FUZZ_BUILD_DIR:-$root/build-fuzz}

# Builds the fuzz targets (clang, ASan+UBSan) in their own folder and runs them all at
# once for the given seconds each; fails when any of them finds something.
fuzz() {
    local seconds=$1
    cmake -S "$root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVIX_FUZZ=ON \
        >/dev/null
    cmake --build "$fuzz_dir"
    (cd "$fuzz_dir" && NORVIX_FUZZ_SECONDS=$seconds \
        ctest --output-on-failure -j "$(nproc)" --timeout $((seconds + 300)))
}

# The media tests record and play through a private sound server with a null sink and a
# null source, so neither a sound card nor a desktop session is needed (root may run it
# with its own HOME). It is stopped by its PID when the script ends, also after a failure.
start_sound_server() {
    if ! command -v pulseaudio >/dev/null 2>&1; then
        echo "pulseaudio is missing: the media tests skip themselves" >&2
        return
    fi
    pulse_dir=$(mktemp -d)
    HOME=$pulse_dir XDG_RUNTIME_DIR=$pulse_dir pulseaudio -n --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$pulse_dir/native" \
        --load="module-null-sink sink_name=nullsink" \
        --load="module-null-source source_name=nullsrc max_latency_msec=50" \
        >"$pulse_dir/log" 2>&1 &
    pulse_pid=$!
    trap 'kill "$pulse_pid" 2>/dev/null; wait "$pulse_pid" 2>/dev/null; rm -rf "$pulse_dir"' EXIT
    export PULSE_SERVER=unix:$pulse_dir/native
    for _ in $(seq 100); do
        [[ -S $pulse_dir/native ]] && return
        kill -0 "$pulse_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "The private sound server did not start: the media tests skip themselves" >&2
    cat "$pulse_dir/log" >&2
}

# dpkg-buildpackage builds the source and binary packages from a copy of the files under
# version control (new ones not yet added count too), so nothing of ./build or of an earlier
# package build gets into them; lintian must then report no error or warning, and
# hardening-check must find every hardening feature in the program.
package() {
    scripts/install-deps.sh --package
    local out=$build_dir/package version
    version=$(dpkg-parsechangelog -SVersion)
    rm -rf "$out" && mkdir -p "$out/norvix-$version"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do if [[ -e $f ]]; then printf '%s\0' "$f"; fi; done |
        tar --null -T - -cf - | tar -xf - -C "$out/norvix-$version"
    (cd "$out/norvix-$version" &&
        DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)} dpkg-buildpackage -us -uc)
    lintian --pedantic --fail-on error,warning "$out/norvix_${version}"_*.changes
    local deb
    deb=$(ls "$out/norvix_${version}"_*.deb)
    dpkg-deb -x "$deb" "$out/unpacked"
    # Debian 12's C start files carry no x86 control flow marks, so no program has them.
    hardening-check --nocfprotection "$out/unpacked/usr/bin/norvix"
    echo "$deb"
}

# The C++ sources under version control (new ones not yet added count too).
sources() {
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
}

case "${1:-}" in
translations)
    scripts/update-translations.sh
    exit
    ;;
format)
    scripts/spdx-headers.sh
    sources | xargs -r clang-format -i
    exit
    ;;
test)
    # Formatting drift and a missing licence line fail the run before anything is built.
    if ! drift=$(sources | xargs -r clang-format --dry-run -Werror 2>&1); then
        printf '%s\n' "$drift" | head -40 >&2
        echo "The sources are not formatted: run ./dev.sh format" >&2
        exit 1
    fi
    if ! scripts/spdx-headers.sh --check; then
        echo "Files without their licence line: run ./dev.sh format" >&2
        exit 1
    fi
    ;;
esac

if [[ "${1:-}" == fuzz ]]; then
    fuzz "${2:-60}"
    exit
fi
if [[ "${1:-}" == package ]]; then
    package
    exit
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${NORVIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null

case "${1:-}" in
graph)
    scripts/library-graph.sh --write "$build_dir"
    exit
    ;;
test)
    scripts/library-graph.sh --check "$build_dir"
    ;;
esac

cmake --build "$build_dir"

case "${1:-}" in
run)
    # The launcher's name picks the textbook: Sample.norvix beside the folder Sample.
    ln -sf "$build_dir/src/app/norvix" examples/Sample.norvix
    exec examples/Sample.norvix
    ;;
test)
    start_sound_server
    # The browser tests drive Debian's chromium through playwright-core, kept in the build
    # folder (its own browser download is never used).
    mkdir -p "$build_dir/serve-browser"
    cp tests/serve/browser/package.json "$build_dir/serve-browser/"
    if [[ ! -d $build_dir/serve-browser/node_modules/playwright-core ]]; then
        (cd "$build_dir/serve-browser" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 \
            npm install --no-audit --no-fund --loglevel=error) ||
            echo "playwright-core could not be installed: the browser tests skip themselves" >&2
    fi
    # Tests that need a real display (screen captures) use this server; the rest run on
    # the offscreen platform.
    # A test that fails fails the run: a failure that comes and goes is a race to find,
    # never something to retry.
    status=0
    (cd "$build_dir" && xvfb-run -a -s "-screen 0 1600x1000x24" \
        ctest --output-on-failure -j "$(nproc)" ${NORVIX_CTEST_ARGS:-}) ||
        status=$?
    # NORVIX_FUZZ_SECONDS=0 leaves the fuzzing out.
    # The test run fuzzes from a fixed seed, so it repeats the runs checked before landing;
    # ./dev.sh fuzz explores with fresh ones.
    if [[ "${NORVIX_FUZZ_SECONDS:-20}" != 0 ]]; then
        NORVIX_FUZZ_SEED=${NORVIX_FUZZ_SEED:-1} fuzz "${NORVIX_FUZZ_SECONDS:-20}" || status=$?
    fi
    exit "$status"
    ;;
*)
    echo "usage: $0 run|test|fuzz [SECONDS]|package|format|graph|translations" >&2
    exit 2
    ;;
esac
