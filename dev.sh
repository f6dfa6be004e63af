#!/usr/bin/env bash
# ./dev.sh run   builds Norvix and starts it on the sample textbook
# ./dev.sh test  builds Norvix and runs every test
# ./dev.sh package  builds the Debian package build/package/norvix_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

scripts/install-deps.sh

build_dir=${NORVIX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${NORVIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir"

case "${1:-}" in
run)
    # The launcher's name picks the textbook: Sample.norvix beside the folder Sample.
    ln -sf "$build_dir/src/app/norvix" examples/Sample.norvix
    exec examples/Sample.norvix
    ;;
test)
    cd "$build_dir"
    # Tests that need a real display (screen captures) use this server; the rest run on
    # the offscreen platform.
    exec xvfb-run -a -s "-screen 0 1600x1000x24" \
        ctest --output-on-failure -j "$(nproc)" ${NORVIX_CTEST_ARGS:-}
    ;;
package)
    # cpack installs into a staging folder, strips, derives the library dependencies with
    # dpkg-shlibdeps and packs; lintian must then report no errors.
    (cd "$build_dir" && cpack -G DEB -B "$build_dir/package" >/dev/null)
    deb=$(ls "$build_dir"/package/norvix_*.deb)
    lintian --fail-on error "$deb"
    echo "$deb"
    ;;
*)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
