#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the translation catalogues (translations/norvix_*.ts) up to date with the program's
# texts: lupdate reads every tr()/translate() of the sources and every text of the .ui forms.
# Japanese is the source language. Locations are left out, so moving code changes nothing.
#   scripts/update-translations.sh          updates the catalogues in place
#   scripts/update-translations.sh --check  fails when a catalogue is stale (lupdate would
#                                           change it) or holds an unfinished entry
set -euo pipefail
cd "$(dirname "$0")/.."

bins=$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)
lupdate=${LUPDATE:-$bins/lupdate}

update() { # catalogue, extra options
    local ts=$1
    shift
    "$lupdate" -silent -recursive src -extensions cpp,h,ui -locations none \
        -source-language ja -target-language "$(basename "$ts" .ts | sed 's/^norvix_//')" \
        "$@" -ts "$ts"
}

if [[ "${1:-}" != --check ]]; then
    for ts in translations/norvix_*.ts; do
        update "$ts" -no-obsolete
    done
    exit
fi

status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ts in translations/norvix_*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    # Without -no-obsolete a text gone from the sources stays as a vanished entry: a diff.
    update "$copy"
    if ! diff -u "$ts" "$copy" >"$work/diff"; then
        echo "$ts is stale: run scripts/update-translations.sh and translate what it adds" >&2
        head -60 "$work/diff" >&2
        status=1
    fi
    # An entry without a translation, or one lupdate found changed, is unfinished; empty
    # translations would show the Japanese text.
    if grep -nE 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<numerusform></numerusform>' "$ts" >"$work/open"; then
        echo "$ts has entries without a finished translation:" >&2
        head -20 "$work/open" >&2
        status=1
    fi
done
exit "$status"
