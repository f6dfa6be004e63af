#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the classroom server's unit as systemd reads it: an instance for a book folder,
# with the program of this build in place of /usr/bin/norvix. systemd-analyze reports bad
# lines but still succeeds, so any remark fails. Skipped where systemd is not installed.
# The package's sysusers file makes the user the unit runs as.
#   verify-unit.sh UNIT_TEMPLATE PROGRAM SYSUSERS
set -eu
command -v systemd-analyze >/dev/null 2>&1 || { echo "systemd-analyze is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unit="$work/norvix-serve@srv-norvix-Biology.service"
sed "s|/usr/bin/norvix|$2|g" "$1" > "$unit"
remarks=$(systemd-analyze verify --man=no "$unit" 2>&1) || { echo "$remarks"; exit 1; }
if [ -n "$remarks" ]; then
    echo "$remarks"
    exit 1
fi
# The book is the only folder the server may write, and it is the instance's.
grep -qx 'ReadWritePaths=%f' "$1" || { echo "the book is not the writable path"; exit 1; }
grep -q '^ExecStart=/usr/bin/norvix --serve %f ' "$1" || { echo "ExecStart serves no book"; exit 1; }
user=$(sed -n 's/^User=//p' "$1")
mkdir -p "$work/root/etc"
systemd-sysusers --root="$work/root" "$3" >/dev/null 2>&1 || { echo "systemd-sysusers refuses $3"; exit 1; }
grep -q "^$user:" "$work/root/etc/passwd" || { echo "the package makes no user $user"; exit 1; }
