#!/bin/bash
# A classroom on one works folder: 30 writer processes add +1 to the default learner's record
# key 100 times each while 30 more update their own learners' records, all at once. Prints the
# final values (3000 and 100 each when no update is lost) and the time per update, on a local
# folder and, where this machine can mount one (root, kernel NFS client and server), on a
# loopback NFS folder. Not part of the test run.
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
    awk -v s="$start" -v e="$end" -v n="$((2 * total))" \
        'BEGIN {printf "  wall clock: %.2f s for %d updates (%.2f ms per update, all writers)\n", e - s, n, (e - s) * 1000 / n}'
    cat "$logs"/*.err | sort | uniq -c | head -5
    rm -rf "$logs"
}

local_dir=$(mktemp -d)
run_class "local folder" "$local_dir/Book"
rm -rf "$local_dir"

# A loopback NFS mount needs the kernel's NFS server and client and root; a container
# usually has neither, and then only the local figures are given.
if [ "$(id -u)" != 0 ]; then
    echo "network folder: skipped (needs root)"
    exit 0
fi
if ! grep -qw nfs /proc/filesystems && ! modprobe nfs 2> /dev/null; then
    echo "network folder: skipped (the kernel has no NFS client here)"
    exit 0
fi
if ! grep -qw nfsd /proc/filesystems && ! modprobe nfsd 2> /dev/null; then
    echo "network folder: skipped (the kernel has no NFS server here)"
    exit 0
fi
if ! command -v exportfs > /dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y nfs-kernel-server > /dev/null ||
        { echo "network folder: skipped (nfs-kernel-server could not be installed)"; exit 0; }
fi
export_dir=$(mktemp -d)
mount_dir=$(mktemp -d)
started_server=0
if ! pgrep -x nfsd > /dev/null; then
    service nfs-kernel-server start > /dev/null 2>&1 && started_server=1
fi
cleanup() {
    umount "$mount_dir" 2> /dev/null
    exportfs -u "127.0.0.1:$export_dir" 2> /dev/null
    [ "$started_server" = 1 ] && service nfs-kernel-server stop > /dev/null 2>&1
    rm -rf "$export_dir" "$mount_dir"
}
trap cleanup EXIT
if exportfs -o rw,sync,no_root_squash,no_subtree_check "127.0.0.1:$export_dir" &&
    mount -t nfs -o vers=4.2 "127.0.0.1:$export_dir" "$mount_dir"; then
    run_class "loopback NFS folder" "$mount_dir/Book"
else
    echo "network folder: skipped (the loopback NFS mount failed)"
fi
