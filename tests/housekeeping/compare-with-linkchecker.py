#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the broken references "norvix --check" finds with those linkchecker finds.

compare-with-linkchecker.py NORVIX TREE...

For each tree (a folder of HTML pages), both are run and their broken references mapped
to the file looked for and to page + file: the sets of files looked for must be the same,
and every page + file linkchecker names (it names each broken file once, on the first
page it met it on) must be among those the check names. The differences accepted are
listed below, each with its reason. Exit status 0 when the trees agree, 1 otherwise.
"""
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

# What linkchecker reports that is no broken reference of a textbook, with the reason.
ACCEPTED_LINKCHECKER_ONLY = [
    (re.compile(r"\$"),
     "a link command ($NEXT, $GO ...): the program runs it instead of opening a file"),
    (re.compile(r"(^|/)history/[^/]+\.txt$"),
     "a learner's record: the program writes it once the learner's first result comes"),
]
# What the check reports that linkchecker does not, with the reason.
ACCEPTED_CHECK_ONLY = [
    (re.compile(r"^/"),
     "a path from the root of the file system (url('/images/...')): linkchecker leaves an "
     "address outside the tree it checks unchecked (\"filtered\"); the file is missing"),
]


def relative(path, root):
    path = os.path.normpath(path)
    return os.path.relpath(path, root) if path.startswith(root + os.sep) else path


def check_broken(norvix, root):
    run = subprocess.run([norvix, "--check", root, "--format=json"], capture_output=True,
                         text=True, check=False)
    if run.returncode not in (0, 1):
        sys.exit(f"norvix --check {root} failed ({run.returncode}): {run.stderr}")
    pairs = set()
    for p in json.loads(run.stdout)["problems"]:
        if p["kind"] == "missing-file":
            # "detail" is where the check looked for the file, from the folder checked.
            pairs.add((p["page"], os.path.normpath(p["detail"])))
    return pairs


def linkchecker_broken(root):
    run = subprocess.run(["linkchecker", "--no-status", "--no-warnings", "--verbose",
                          "--output=csv", "file://" + urllib.parse.quote(root) + "/"],
                         capture_output=True, text=True, check=False)
    if run.returncode not in (0, 1):
        sys.exit(f"linkchecker {root} failed ({run.returncode}): {run.stderr}")
    lines = [line for line in run.stdout.splitlines() if not line.startswith("#")]
    pairs = set()
    for row in csv.DictReader(io.StringIO("\n".join(lines)), delimiter=";"):
        if row["valid"] != "False":
            continue
        url = urllib.parse.urlsplit(row["url"])
        parent = urllib.parse.unquote(urllib.parse.urlsplit(row["parentname"]).path)
        target = urllib.parse.unquote(url.path) if url.scheme == "file" else row["urlname"]
        pairs.add((relative(parent, root), relative(target, root), row["urlname"]))
    return pairs


def accepted(rules, text):
    return next((reason for pattern, reason in rules if pattern.search(text)), None)


def compare(norvix, root):
    root = os.path.realpath(root)
    ours = check_broken(norvix, root)
    theirs = linkchecker_broken(root)
    failures = []
    notes = []
    our_targets = {target for _, target in ours}
    their_targets = set()
    for page, target, written in sorted(theirs):
        reason = accepted(ACCEPTED_LINKCHECKER_ONLY, written)
        if reason:
            notes.append(f"  accepted, linkchecker only: {page}: {written}: {reason}")
            continue
        their_targets.add(target)
        if (page, target) not in ours:
            failures.append(f"  linkchecker only: {page}: {written} ({target})")
    check_only = {}
    for target in sorted(our_targets - their_targets):
        pages = sorted(page for page, t in ours if t == target)
        reason = accepted(ACCEPTED_CHECK_ONLY, target)
        if reason:
            check_only.setdefault(reason, []).append(target)
        else:
            failures.append(f"  check only: {target} (on {len(pages)} pages, first {pages[0]})")
    for reason, targets in check_only.items():
        notes.append(f"  accepted, check only: {len(targets)} files such as {targets[0]}: {reason}")
    print(f"{root}: linkchecker {len(theirs)} broken, the check {len(ours)} broken "
          f"references to {len(our_targets)} files")
    print("\n".join(notes + failures))
    return not failures


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    norvix = sys.argv[1]
    if not shutil.which("linkchecker"):
        sys.exit("linkchecker is missing: scripts/install-deps.sh installs it")
    with tempfile.TemporaryDirectory() as work:
        # linkchecker run as root reads as the user nobody: each tree is read from a copy
        # anyone may read.
        os.chmod(work, 0o755)
        trees = []
        for i, tree in enumerate(sys.argv[2:]):
            if not os.path.isdir(tree):
                sys.exit(f"{tree} is missing: scripts/install-deps.sh installs it")
            copy = os.path.join(work, str(i), os.path.basename(os.path.normpath(tree)))
            shutil.copytree(tree, copy, symlinks=True)
            subprocess.run(["chmod", "-R", "a+rX", work], check=True)
            trees.append(copy)
        ok = all([compare(norvix, tree) for tree in trees])
    print("the check and linkchecker agree" if ok else "the check and linkchecker differ")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
