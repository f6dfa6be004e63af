#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The literal checker on small sources: what it must report and what it must let pass."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-translatable.py"))

# Each case: a source, and the lines the checker must report (none: it must pass).
CASES = [
    ("shown text outside the catalogue",
     'box.setText(u"保存"_s);\n', [1]),
    ("QStringLiteral and a raw string",
     'a(QStringLiteral("保存"));\nb(R"x(印刷)x");\n', [1, 2]),
    ("every form lupdate extracts",
     'tr("保存");\nQCoreApplication::translate("c", "保存");\n'
     'QT_TRANSLATE_NOOP("c", "保存");\nQT_TR_NOOP("保存");\n', []),
    ("a literal split over lines inside translate() is one text",
     'QCoreApplication::translate("c", "前の"\n                            "後の");\n', []),
    ("an argument of a translated text is not translated by it",
     'tr("%1 を保存").arg(u"ページ"_s);\n', [1]),
    ("comments, ASCII and a quote character do not count or confuse",
     '// "保存" in a comment\n/* "印刷" */\nx = u"ok"_s;\nc = \'"\';\ny = u"残り"_s;\n',
     [5]),
    ("a trailing mark covers its own line only",
     'a(u"日付"_s); // notr: written into pages\nb(u"日付"_s);\n', [2]),
    ("a mark on its own line covers the next statement, however long",
     '// notr: page content\nconst QString html = u"<P>正解</P>"_s\n    + u"<P>次へ</P>"_s;\n'
     'show(u"保存"_s);\n', [4]),
    ("a marked block",
     'x(u"一"_s);\n// notr-begin: the quiz script\ny(u"二"_s);\nz(u"三"_s);\n// notr-end\n'
     'w(u"四"_s);\n', [1, 6]),
    ("a marked file",
     '// notr-file: every text here is page content\na(u"一"_s);\nb(u"二"_s);\n', []),
]


def run(folder, *arguments):
    result = subprocess.run([sys.executable, CHECKER, *arguments], cwd=folder,
                            capture_output=True, text=True)
    return result.returncode, result.stdout


class Checker(unittest.TestCase):
    def test_cases(self):
        for name, source, lines in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "shown.cpp"), "w", encoding="utf-8") as f:
                    f.write(source)
                status, out = run(folder, "shown.cpp")
                found = [int(line.split(":")[1]) for line in out.splitlines()]
                self.assertEqual(found, lines, out)
                self.assertEqual(status, 1 if lines else 0)

    def test_a_form_text_kept_out_of_the_catalogue(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "window.ui"), "w", encoding="utf-8") as f:
                f.write('<ui>\n<string>保存</string>\n<string notr="true">color: red;</string>\n'
                        '<string notr="true">閉じる</string>\n</ui>\n')
            self.assertEqual(run(folder, "window.ui"), (1, "window.ui:4: 閉じる\n"))

    def test_the_not_yet_list_reports_without_failing(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "src"))
            for name in ("later.cpp", "now.cpp"):
                with open(os.path.join(folder, "src", name), "w", encoding="utf-8") as f:
                    f.write('a(u"保存"_s);\n')
            with open(os.path.join(folder, "not-yet.txt"), "w") as f:
                f.write("# moved elsewhere first\nsrc/later.cpp\n")
            status, out = run(folder, "--not-yet", "not-yet.txt", "src")
            self.assertEqual((status, out), (1, "src/now.cpp:1: 保存\n"))
            os.remove(os.path.join(folder, "src", "now.cpp"))
            status, out = run(folder, "--not-yet", "not-yet.txt", "src")
            self.assertEqual((status, out), (0, ""))
            status, out = run(folder, "--not-yet", "not-yet.txt", "--report", "src")
            self.assertEqual((status, out), (0, "src/later.cpp:1: (not yet) 保存\n"))


if __name__ == "__main__":
    unittest.main()
