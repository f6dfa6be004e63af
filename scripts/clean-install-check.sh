#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs a built package on a clean Debian 12 system and uses it as a school's machine
# would: the menu entry and its icon, "Open with" on a picture, a bad option, a start from
# a terminal, then purges it. The clean system is a debootstrap root (made once, kept in
# ROOT_CACHE); every run works on a fresh copy of it, so nothing of this machine counts.
#
#   scripts/clean-install-check.sh build/package/norvix_X_amd64.deb [ROOT_CACHE]
#
# Needs root (chroot), debootstrap and the network to Debian's archive. Not part of the
# test command: it downloads the package's dependencies, some hundreds of megabytes.
set -euo pipefail

deb=$(realpath "$1")
cache=${2:-/var/tmp/norvix-clean-root}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [[ ! -d $cache/usr ]]; then
    mkdir -p "$(dirname "$cache")"
    debootstrap --variant=minbase bookworm "$cache.new" "$mirror"
    mv "$cache.new" "$cache"
fi

root=$(mktemp -d /var/tmp/norvix-clean.XXXXXX)
cleanup() {
    for m in dev/shm dev/pts dev proc sys; do umount -l "$root/$m" 2>/dev/null || true; done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$cache/." "$root/"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

cat >"$root/tmp/check.sh" <<'EOF'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

apt-get update -qq
# What the check itself needs: a display for the window, the menu's validator and a
# converter to make a photo.
apt-get install -y -qq xvfb xauth desktop-file-utils imagemagick >/dev/null 2>&1
useradd -m pupil
snapshot() {
    find / -xdev \( -path /proc -o -path /tmp -o -path /var -o -path /home -o -path /root \) \
        -prune -o -print | sort
}

apt-get install -y -qq /tmp/norvix_*.deb >/tmp/install.log 2>&1 ||
    { tail -20 /tmp/install.log; fail "apt-get install of the package"; }
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' norvix)"
installed=$(mktemp) owned=$(mktemp)
snapshot >"$installed"
dpkg -L norvix | while read -r f; do [[ -d $f && ! -L $f ]] || echo "$f"; done >"$owned"

# The menu entry and its icon.
entry=/usr/share/applications/org.example.norvix.desktop
[[ -f $entry ]] || fail "no menu entry $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate"
icon=$(sed -n 's/^Icon=//p' "$entry")
ls /usr/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 || fail "no icon $icon"
echo "menu entry: $(sed -n 's/^Name=//p' "$entry" | head -1), icon $icon in" \
    "$(ls /usr/share/icons/hicolor/*/apps/"$icon".* | wc -l) sizes"

as_pupil() { runuser -u pupil -- env HOME=/home/pupil LANG=ja_JP.UTF-8 "$@"; }

# A bad option: the usage line and exit 2, nothing made in HOME.
set +e
as_pupil norvix --foo >/tmp/foo.out 2>/tmp/foo.err
rc=$?
set -e
[[ $rc == 2 ]] || fail "norvix --foo exited $rc"
grep -q -i 'usage\|使い方' /tmp/foo.err || fail "no usage line: $(cat /tmp/foo.err)"
[[ -z $(ls -A /home/pupil | grep -v '^\.') ]] || fail "norvix --foo made files in HOME"
echo "norvix --foo: exit 2: $(head -1 /tmp/foo.err)"

# "Open with" on a picture: the entry's command line with the file for %F makes a page.
printf 'P6\n4 4\n255\n' >/home/pupil/pic.ppm
head -c 48 /dev/zero >>/home/pupil/pic.ppm
convert /home/pupil/pic.ppm "/home/pupil/写真 1.png"
chown pupil: /home/pupil/*
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -1)
cmd=${exec_line/\%F/}
set +e
as_pupil timeout 25 xvfb-run -a $cmd "/home/pupil/写真 1.png" >/tmp/open.out 2>&1
set -e
# A photo's page is named by when it was taken (here: now) and shows the picture's copy.
page=$(ls /home/pupil/norvix.works/*.HTML 2>/dev/null | head -1)
[[ -n $page ]] || fail "no page made from the picture: $(ls -R /home/pupil | head -20)"
picture=$(grep -o 'src="[^"]*"' "$page" | head -1 | sed 's/src="//; s/"$//')
[[ -n $picture && -f /home/pupil/norvix.works/$picture ]] ||
    fail "the page $page does not show the picture: $(head -c 400 "$page")"
echo "open with: $(basename "$page") showing $picture"

# A start from a terminal prints nothing.
set +e
as_pupil timeout 15 xvfb-run -a norvix >/tmp/start.out 2>&1
rc=$?
set -e
# Still showing its window when the time ran out, not ended early.
[[ $rc == 124 ]] || fail "a start from the terminal ended with $rc"
[[ ! -s /tmp/start.out ]] || fail "a start printed: $(head -5 /tmp/start.out)"
echo "terminal start: 0 bytes printed"

# The classroom server from the package: it says where it serves and ends on SIGTERM.
set +e
as_pupil timeout -s TERM 5 norvix --serve /home/pupil/norvix.works --listen 127.0.0.1 \
    --port 0 >/tmp/serve.out 2>&1
set -e
grep -q '^http://127\.0\.0\.1:[0-9]*/' /tmp/serve.out && grep -q 'クラスコード' /tmp/serve.out ||
    fail "norvix --serve: $(head -5 /tmp/serve.out)"
echo "serve: $(head -1 /tmp/serve.out), $(grep クラスコード /tmp/serve.out)"

# Purge: the package's files go, nothing of it is left outside users' homes.
apt-get purge -y -qq norvix >/dev/null
while read -r f; do [[ ! -e $f && ! -L $f ]] || fail "left after purge: $f"; done <"$owned"
new=$(comm -13 "$installed" <(snapshot) || true)
[[ -z $new ]] || fail "made outside the homes by using the program: $new"
echo "purge: nothing left"
echo "clean install check passed"
EOF
chroot "$root" /bin/bash /tmp/check.sh
