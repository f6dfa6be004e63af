#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's pictures (resources/art/*.svg) into the PNG files the build
# embeds (resources/images/). Run after changing a drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
for svg in resources/art/*.svg; do
    name=$(basename "$svg" .svg)
    convert -background none "$svg" "resources/images/$name.png"
done
