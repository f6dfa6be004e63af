#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the accessible tree of a running program as a screen reader sees it (AT-SPI).

Usage: accessibletree.py APP-NAME [BUTTON-NAME ...]
Waits until APP-NAME is on the bus with a heading of its page in the tree, presses each named button through
its AT-SPI action, and prints one JSON object per node: role, name, description, states,
actions, the names of its labels, depth and the window it lies in.
"""
import json
import sys
import time

import pyatspi

LIMIT = 20000


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def nodes(node, depth=0, window="", out=None):
    if out is None:
        out = []
    if node is None or len(out) >= LIMIT:
        return out
    try:
        role = node.getRoleName()
        entry = {
            "role": role,
            "name": node.name or "",
            "description": node.description or "",
            "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates()),
            "depth": depth,
            "window": window,
        }
        try:
            action = node.queryAction()
            entry["actions"] = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            entry["actions"] = []
        labels = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    labels.append(relation.getTarget(i).name or "")
        entry["labels"] = labels
        if depth == 1:
            window = entry["name"]
            entry["window"] = window
        out.append(entry)
        for i in range(node.childCount):
            nodes(node.getChildAtIndex(i), depth + 1, window, out)
    except Exception as error:  # a node that went away while walked
        out.append({"role": "gone", "name": str(error), "depth": depth, "window": window})
    return out


def wait_for(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.3)
    return None


def main():
    name, presses = sys.argv[1], sys.argv[2:]
    app = wait_for(lambda: find_app(name), 60)
    if app is None:
        desktop = pyatspi.Registry.getDesktop(0)
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
        print(json.dumps({"error": "no application " + name + " among " + repr(names)}))
        return 1
    # Ready once the page's own content is in the tree.
    ready = wait_for(lambda: any(n["role"] == "heading" for n in nodes(app)), 60)
    for caption in presses:
        def target():
            found = []

            def look(node):
                if node is None:
                    return
                if node.name == caption and node.getRoleName() == "push button":
                    found.append(node)
                    return
                for i in range(node.childCount):
                    look(node.getChildAtIndex(i))
            look(app)
            return found[0] if found else None
        button = wait_for(target, 20)
        if button is None:
            print(json.dumps({"error": "no button " + caption}))
            return 1
        action = button.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() == "press":
                action.doAction(i)
        wait_for(lambda: app.childCount > 1, 10)
        time.sleep(1)
    for entry in nodes(app):
        print(json.dumps(entry, ensure_ascii=False))
    return 0 if ready else 2


if __name__ == "__main__":
    sys.exit(main())
