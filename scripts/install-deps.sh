#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Norvix needs to build, run and test, when any is missing;
# with --package also the tools that build and check the Debian package.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-declarative-dev qt6-webengine-dev qt6-multimedia-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools
    libxcb1-dev libexiv2-dev libcpp-httplib-dev libqrencode-dev
    qt6-httpserver-dev libcivetweb-dev wrk chromium nodejs
    libmecab-dev mecab-ipadic-utf8 espeak-ng
    qt6-l10n-tools python3
    qt6-translations-l10n libqt6svg6 qt6-image-formats-plugins
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk fonts-morisawa-bizud-gothic fonts-morisawa-bizud-mincho
    at-spi2-core python3-pyatspi
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
    pulseaudio pulseaudio-utils
    cups-daemon cups-client
    xvfb xauth x11-utils
    ripgrep mecab imagemagick poppler-utils curl time openbox
    desktop-file-utils appstream
    clang libclang-rt-14-dev clang-format git
    libglib2.0-bin gvfs dbus-daemon
    libqrencode-dev zbar-tools
    # The link-checker comparison: a Japanese documentation tree of 685 pages with pictures;
    # w3m stands for the web browser it asks for.
    linkchecker gimp-help-ja w3m
)

# The browser tests install playwright-core with npm: Debian's, unless the machine has one.
command -v npm >/dev/null 2>&1 || packages+=(npm)

if [[ "${1:-}" == --package ]]; then
    packages+=(dpkg-dev debhelper lintian devscripts)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
    apt_get=(sudo apt-get)
else
    echo "Norvix needs these Debian packages: ${missing[*]}" >&2
    echo "Run this script as root or install them with apt-get." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -q
"${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
