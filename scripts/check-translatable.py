#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds Japanese string literals in C++ sources that reach the screen without tr().

In Designer forms (.ui), uic puts every text through the catalogue unless it is marked
notr="true": a Japanese text so marked is reported.

A literal counts as translated when it is a direct argument of tr(), translate(),
QT_TR_NOOP() or QT_TRANSLATE_NOOP() (lupdate extracts exactly those). Text that must stay as
written (pages, records, file formats, the Japanese half of a bilingual text) is marked:

  // notr: why          at the end of a line: every literal on that line
  // notr: why          on a line of its own: every literal up to the end of the next
                        statement (";" or a brace at the same depth)
  // notr-begin: why    ...   // notr-end     every literal in between
  // notr-file: why     anywhere in a file: the whole file

Usage: check-translatable.py [--not-yet LIST] [--report] PATH...
Each finding is printed as "file:line: text". Files named in the not-yet list (one path a
line, relative to the current folder, "#" comments) are reported with --report only and
never fail the check. Exit status 1 when any other file has a finding.
"""

import argparse
import os
import re
import sys

TRANSLATING_CALLS = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TR_N_NOOP",
                     "QT_TRANSLATE_N_NOOP"}
JAPANESE = re.compile("[\u3000-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uff00-\uffef]")
MARKER = re.compile(r"\bnotr(-begin|-end|-file)?\b")
LITERAL_PREFIX = re.compile(r'(u8|u|U|L)?(R)?"')


class Literal:
    def __init__(self, line, text, call):
        self.line = line
        self.text = text
        self.call = call  # the name before the innermost open parenthesis
        self.exempt = False


def scan(source):
    """Returns (literals, markers): markers are (kind, line, stands_alone, token_index)."""
    literals = []
    markers = []
    tokens = []  # (kind, value, line) for statement scoping: "(", ")", "{", "}", ";", "lit"
    stack = []  # names before open parentheses
    last_word = None
    i = 0
    line = 1
    n = len(source)
    line_has_code = False
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            line_has_code = False
            i += 1
            continue
        if c in " \t\r":
            i += 1
            continue
        if source.startswith("//", i) or source.startswith("/*", i):
            block = source.startswith("/*", i)
            end = source.find("*/", i + 2) + 2 if block else source.find("\n", i)
            if end < (2 if block else 0):
                end = n
            comment = source[i:end]
            m = MARKER.search(comment)
            if m:
                markers.append((m.group(1) or "", line, not line_has_code, len(tokens)))
            line += comment.count("\n")
            i = end
            continue
        if c == "#" and not line_has_code:
            # A preprocessor line (#include "x.h") holds no shown text.
            end = source.find("\n", i)
            i = n if end < 0 else end
            continue
        m = LITERAL_PREFIX.match(source, i)
        if m and not (i > 0 and (source[i - 1].isalnum() or source[i - 1] == "_")):
            start_line = line
            j = m.end()
            if m.group(2):
                close = source.find("(", j)
                delimiter = source[j:close]
                end = source.find(")" + delimiter + '"', close)
                text = source[close + 1:end]
                j = end + len(delimiter) + 2
            else:
                k = j
                while k < n and source[k] != '"':
                    k += 2 if source[k] == "\\" else 1
                text = source[j:k]
                j = k + 1
            line += source.count("\n", i, j)
            # Adjacent literals are one text (as the compiler and lupdate read them).
            if tokens and tokens[-1][0] == "lit":
                literals[-1].text += text
            else:
                literals.append(Literal(start_line, text, stack[-1] if stack else None))
                tokens.append(("lit", len(literals) - 1, line))
            # "_s" and similar suffixes belong to the literal.
            while j < n and (source[j].isalnum() or source[j] == "_"):
                j += 1
            i = j
            line_has_code = True
            continue
        if c == "'":
            k = i + 1
            while k < n and source[k] != "'":
                k += 2 if source[k] == "\\" else 1
            i = k + 1
            line_has_code = True
            continue
        line_has_code = True
        if c.isalpha() or c == "_":
            k = i
            while k < n and (source[k].isalnum() or source[k] == "_"):
                k += 1
            last_word = source[i:k]
            tokens.append(("w", last_word, line))
            i = k
            continue
        if c.isdigit():
            k = i
            while k < n and (source[k].isalnum() or source[k] in "._'"):
                k += 1
            last_word = None
            tokens.append(("w", None, line))
            i = k
            continue
        if c == "(":
            stack.append(last_word)
            tokens.append(("(", None, line))
        elif c == ")":
            if stack:
                stack.pop()
            tokens.append((")", None, line))
        else:
            tokens.append((c, None, line))
        last_word = None
        i += 1
    return literals, markers, tokens


def apply_markers(literals, markers, tokens):
    if any(kind == "-file" for kind, *_ in markers):
        for literal in literals:
            literal.exempt = True
        return
    lines_exempt = set()
    begin = None
    for kind, line, alone, index in markers:
        if kind == "-begin":
            begin = line
        elif kind == "-end" and begin is not None:
            lines_exempt.update(range(begin, line + 1))
            begin = None
        elif kind == "" and not alone:
            lines_exempt.add(line)
        elif kind == "":
            depth = 0
            for token in tokens[index:]:
                if token[0] == "lit":
                    literals[token[1]].exempt = True
                elif token[0] in "({":
                    depth += 1
                elif token[0] in ")}":
                    depth -= 1
                    if depth < 0 or (token[0] == "}" and depth == 0):
                        break
                elif token[0] == ";" and depth <= 0:
                    break
    for literal in literals:
        if literal.line in lines_exempt:
            literal.exempt = True


UI_NOT_TRANSLATED = re.compile(r'<string[^>]*\bnotr="true"[^>]*>([^<]*)</string>')


def form_findings(source):
    for m in UI_NOT_TRANSLATED.finditer(source):
        if JAPANESE.search(m.group(1)):
            yield Literal(source.count("\n", 0, m.start()) + 1, m.group(1), None)


def findings(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    if path.endswith(".ui"):
        yield from form_findings(source)
        return
    literals, markers, tokens = scan(source)
    apply_markers(literals, markers, tokens)
    for literal in literals:
        if literal.exempt or not JAPANESE.search(literal.text):
            continue
        if literal.call in TRANSLATING_CALLS:
            continue
        yield literal


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h", ".ui")):
                    yield os.path.join(folder, name)


def read_list(path):
    if not path:
        return set()
    names = set()
    with open(path, encoding="utf-8") as f:
        for entry in f:
            entry = entry.split("#", 1)[0].strip()
            if entry:
                names.add(os.path.normpath(entry))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--not-yet", help="files whose findings do not fail the check")
    parser.add_argument("--report", action="store_true",
                        help="also list the findings in the not-yet files")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    not_yet = read_list(args.not_yet)
    failing = 0
    waiting = 0
    for path in source_files(args.paths):
        later = os.path.normpath(path) in not_yet
        for literal in findings(path):
            text = literal.text.replace("\n", "\\n")
            if later:
                waiting += 1
                if args.report:
                    print(f"{path}:{literal.line}: (not yet) {text}")
            else:
                failing += 1
                print(f"{path}:{literal.line}: {text}")
    if failing:
        print(f"{failing} Japanese literals bypass tr(): wrap them in tr() (or "
              "QCoreApplication::translate), or mark text that is never translated with a "
              "'// notr: why' comment", file=sys.stderr)
    if waiting:
        print(f"{waiting} more in the files of the not-yet list"
              + ("" if args.report else " (--report lists them)"), file=sys.stderr)
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
