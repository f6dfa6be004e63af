#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every C++ source, CMake file and script under version control the licence line
# (first line, or second after a "#!" line); with --check only lists the files without it
# and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."

id='SPDX-License-Identifier: GPL-3.0-or-later'
check=false
[[ "${1:-}" == --check ]] && check=true

missing=0
while IFS= read -r -d '' f; do
    [[ -f $f ]] || continue
    case $f in
    *.cpp | *.h) line="// $id" ;;
    *) line="# $id" ;;
    esac
    if head -2 "$f" | grep -qF "$id"; then
        continue
    fi
    if $check; then
        echo "$f: no line \"$line\"" >&2
        missing=1
        continue
    fi
    if head -1 "$f" | grep -q '^#!'; then
        sed -i "1a $line" "$f"
    else
        sed -i "1i $line" "$f"
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' \
    '*CMakeLists.txt' '*.cmake' '*.sh' '*.py' dev.sh .ci/run)
exit "$missing"
