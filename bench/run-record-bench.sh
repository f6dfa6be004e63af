#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A classroom on one works folder: 30 writer processes add +1 to the default learner's record
# key 100 times each while 30 more update their own learners' records, all at once. Prints the
# final values (3000 and 100 each when no update is lost) and the time per update, on a local
# folder and on a network folder mounted from this machine itself (see below). Not part of
# the test run.
#
#   bench/run-record-bench.sh [build folder] [writers] [updates]
set -u
build=${1:-build}
writers=${2:-30}
updates=${3:-100}
tool="$build/bench/norvix_record_writer"
[ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 2; }

value_of() { # record file -> value of key k
    [ -f "$1" ] && tr -d '\r' < "$1" | sed -n 's/^k=//p' || echo missing
}

run_class() { # label works-folder
    local label=$1 works=$2 logs
    logs=$(mktemp -d)
    mkdir -p "$works/history"
    # One writer alone first: the cost of one update without anybody waiting.
    local alone
    alone=$("$tool" add "$works" "alone" "k=+1" "$updates" | awk '{printf "%.2f", $1 / 1000}')
    rm -f "$works/history/alone.txt"
    local start end i pids=()
    start=$(date +%s.%N)
    for ((i = 0; i < writers; i++)); do
        "$tool" add "$works" "" "k=+1" "$updates" > "$logs/shared$i.out" 2> "$logs/shared$i.err" &
        pids+=($!)
        "$tool" add "$works" "pupil$i" "k=+1" "$updates" > "$logs/own$i.out" 2> "$logs/own$i.err" &
        pids+=($!)
    done
    local failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
    end=$(date +%s.%N)
    local total=$((writers * updates)) own_ok=0
    for ((i = 0; i < writers; i++)); do
        [ "$(value_of "$works/history/pupil$i.txt")" = "$updates" ] && own_ok=$((own_ok + 1))
    done
    local mean_shared mean_own
    mean_shared=$(cat "$logs"/shared*.out | awk '{s += $1; n++} END {printf "%.2f", s / n / 1000}')
    mean_own=$(cat "$logs"/own*.out | awk '{s += $1; n++} END {printf "%.2f", s / n / 1000}')
    local locks
    locks=$(find "$works" -name '.*.lock' | wc -l)
    echo "$label ($(stat -f -c %T "$works")):"
    echo "  default learner: k=$(value_of "$works/history/Norvix.txt") (expected $total)"
    echo "  own learners: $own_ok of $writers at k=$updates"
    echo "  failed writers: $failed, lock files left: $locks"
    echo "  time per update, waiting included: shared record ${mean_shared} ms, own record ${mean_own} ms"
    awk -v s="$start" -v e="$end" -v n="$((2 * total))" -v a="$alone" \
        'BEGIN {w = (e - s) * 1000 / n; printf "  wall clock: %.2f s for %d updates: %.2f ms per update; one writer alone %.2f ms per update (ratio %.2f)\n", e - s, n, w, a, w / a}'
    cat "$logs"/*.err | sort | uniq -c | head -5
    rm -rf "$logs"
}

local_dir=$(mktemp -d)
run_class "local folder" "$local_dir/Book"
rm -rf "$local_dir"

# A network folder mounted on this machine from itself. The kernel's NFS (or SMB) client and
# server are tried first; a container usually has neither, and then an SFTP folder through
# FUSE (sshfs to a private sshd on the loopback address) stands in: it is a network file
# system to the program (FUSE type, other writers unseen by the kernel). Packages are
# installed only when running as root; every service started here is stopped by its PID.
if [ "$(id -u)" != 0 ]; then
    echo "network folder: skipped (needs root)"
    exit 0
fi
work=$(mktemp -d)
chmod 755 "$work"
mkdir -p "$work/export" "$work/mnt"
sshd_pid=
nfs_mounted=0
cleanup() {
    if mountpoint -q "$work/mnt"; then
        if [ "$nfs_mounted" = 1 ]; then umount "$work/mnt"; else fusermount3 -u "$work/mnt" 2> /dev/null || fusermount -u "$work/mnt"; fi
    fi
    [ "$nfs_mounted" = 1 ] && exportfs -u "127.0.0.1:$work/export" 2> /dev/null
    [ -n "$sshd_pid" ] && kill "$sshd_pid" 2> /dev/null && wait "$sshd_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if { grep -qw nfs /proc/filesystems || modprobe nfs 2> /dev/null; } &&
    { grep -qw nfsd /proc/filesystems || modprobe nfsd 2> /dev/null; } &&
    command -v exportfs > /dev/null && pgrep -x nfsd > /dev/null &&
    exportfs -o rw,sync,no_root_squash,no_subtree_check "127.0.0.1:$work/export" &&
    mount -t nfs "127.0.0.1:$work/export" "$work/mnt"; then
    nfs_mounted=1
    run_class "loopback NFS folder" "$work/mnt/Book"
    exit 0
fi
echo "network folder: no kernel NFS here; trying SFTP through FUSE"
if ! command -v sshfs > /dev/null || [ ! -x /usr/sbin/sshd ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends sshfs openssh-server > /dev/null 2>&1 ||
        { echo "network folder: skipped (sshfs and openssh-server could not be installed)"; exit 0; }
fi
[ -e /dev/fuse ] || { echo "network folder: skipped (no /dev/fuse)"; exit 0; }
ssh-keygen -q -t ed25519 -N "" -f "$work/hostkey"
ssh-keygen -q -t ed25519 -N "" -f "$work/key"
cp "$work/key.pub" "$work/authorized_keys"
port=$((20000 + RANDOM % 20000))
cat > "$work/sshd_config" << CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/hostkey
AuthorizedKeysFile $work/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
PidFile none
Subsystem sftp internal-sftp
CONFIG
mkdir -p /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2> "$work/sshd.log" &
sshd_pid=$!
mounted=0
for _ in 1 2 3 4 5 6 7 8 9 10; do
    if sshfs -p "$port" -o "IdentityFile=$work/key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes" \
        "root@127.0.0.1:$work/export" "$work/mnt" 2> "$work/sshfs.log"; then
        mounted=1
        break
    fi
    sleep 0.5
done
if [ "$mounted" = 1 ]; then
    run_class "SFTP folder through FUSE (loopback sshfs)" "$work/mnt/Book"
else
    echo "network folder: skipped (the sshfs mount failed: $(tail -1 "$work/sshfs.log"))"
fi
