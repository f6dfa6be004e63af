#!/bin/sh
# Runs a checking tool from a Debian package, or reports the test skipped where the
# package is not installed.
command -v "$1" >/dev/null 2>&1 || { echo "$1 is not installed: skipped"; exit 77; }
exec "$@"
