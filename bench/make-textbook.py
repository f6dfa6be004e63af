#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a large textbook for the search benchmarks.

make-textbook.py FOLDER PAGES [--seed N]

Pages of 3 to 8 KB, half Shift_JIS and half UTF-8, spread over three levels of
sub-folders, 1% marked NOTFIND, a cover page, and beside FOLDER a 100 KB page
(FOLDER.page100k.html) for heading linking. The words the benchmark searches for are
written to FOLDER.words (one per line: an ASCII word found in about 3% of the pages, one Japanese word).

Beside it also the dense heading-link pages FOLDER.dense{10,20,40,80,160}k.html: Shift_JIS
pages of about that many bytes whose body words are nearly all titles of the book's pages
(short ones most often), for tens of thousands of links per page. --dense-only writes only
these for a book made before (the same seed gives the same titles).

make-textbook.py FOLDER PAGES --level makes one level instead: PAGES pages in FOLDER itself
(4 in 5 Shift_JIS, titles from the same small vocabulary), as a teacher's folder of many pages.
"""
import argparse
import os
import random

JA = ("植物 光合成 葉緑体 根 茎 花 種子 発芽 観察 実験 気温 天気 雲 雨 水蒸気 地層 化石 火山 "
      "地震 電流 電圧 磁石 回路 振り子 てこ 水溶液 酸性 アルカリ性 中和 燃焼 酸素 二酸化炭素 "
      "呼吸 消化 血液 心臓 骨 筋肉 昆虫 メダカ 微生物 生態系 食物連鎖 太陽 月 星座 惑星 "
      "流れる水 土地 季節 温度計 顕微鏡 結晶 ものの溶け方 空気 音 光 反射 屈折").split()
EN = ("photosynthesis chlorophyll root stem flower seed germination observation experiment "
      "temperature weather cloud rain vapor stratum fossil volcano earthquake current voltage "
      "magnet circuit pendulum lever solution acid alkali neutral combustion oxygen carbon "
      "respiration digestion blood heart bone muscle insect medaka microbe ecosystem food chain "
      "sun moon constellation planet river land season thermometer microscope crystal air "
      "sound light reflection refraction").split()
FILLER = ("です ます そして しかし これは 次に ここで 考えよう 調べよう まとめ わかったこと "
          "the and of to is in that it for on with as").split()


def paragraph(rng, words):
    out = []
    for _ in range(words):
        r = rng.random()
        if r < 0.12:
            out.append(rng.choice(JA))
        elif r < 0.20:
            out.append(rng.choice(EN))
        else:
            out.append(rng.choice(FILLER))
    return " ".join(out)


def title_for(rng, i):
    r = rng.random()
    if r < 0.03:
        return rng.choice(JA)  # a plain term: heading links find these in page text
    if r < 0.05:
        return rng.choice(EN)
    base = rng.choice(JA) + "の" + rng.choice(("観察", "実験", "まとめ", "ふしぎ", "しくみ"))
    extra = rng.choice(("", "#" + rng.choice(JA), "?" + rng.choice(FILLER)))
    return f"{base}{i}{extra}"


def page(rng, title, size, encoding, notfind):
    head = ["<HTML>", "<HEAD>"]
    if encoding == "cp932" and rng.random() < 0.7:
        head.append('<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">')
    elif encoding == "utf-8" and rng.random() < 0.5:
        head.append('<meta charset="UTF-8">')
    head += [f"<TITLE>{title}</TITLE>", "</HEAD>", "<BODY>"]
    body = [f"<H1>{title}</H1>"]
    if notfind:
        body.append("<!-- NOTFIND -->")
    if rng.random() < 0.03:
        body.append(f"<P>{paragraph(rng, 10)} Phototropism {paragraph(rng, 10)}</P>")
    written = 0
    while written < size:
        r = rng.random()
        if r < 0.15:
            body.append(f'<IMG src="p{rng.randrange(100)}.png" alt="{rng.choice(JA)}">')
        elif r < 0.25:
            body.append(f'<A href="page{rng.randrange(1000)}.html">{rng.choice(EN)}</A>')
        else:
            body.append(f"<P>{paragraph(rng, rng.randrange(20, 60))}</P>")
        written += len(body[-1].encode(encoding, "replace")) + 2
    text = "\r\n".join(head + body + ["</BODY>", "</HTML>", ""])
    return text.encode(encoding, "xmlcharrefreplace")


DENSE_SIZES = (10, 20, 40, 80, 160)


def link_word(title):
    return title.split("#", 1)[0].replace("<", "&lt;").replace(">", "&gt;")


def dense_page(rng, words, size):
    """A page of about size bytes whose body is almost all link words, shortest most often."""
    short = [w for w in words if len(w) == 1]
    plain = [w for w in words if 1 < len(w) <= 6]
    long_ = [w for w in words if len(w) > 6]
    head = ['<HTML>', '<HEAD>',
            '<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">',
            '<TITLE>用語のページ</TITLE>', '</HEAD>', '<BODY>']
    body = []
    written = 0
    while written < size * 1000:
        r = rng.random()
        if r < 0.05:
            part = f'<IMG src="p{rng.randrange(100)}.png" alt="{rng.choice(plain)}">'
        elif r < 0.10:
            part = f'<A href="page{rng.randrange(1000)}.html">{rng.choice(plain)}</A>'
        else:
            out = []
            for _ in range(rng.randrange(20, 60)):
                q = rng.random()
                pool = short if q < 0.85 and short else plain if q < 0.9 or not long_ else long_
                out.append(rng.choice(pool))
                if rng.random() < 0.05:
                    out.append(rng.choice((" ", "、", "の", " and ")))
            part = "<P>" + "".join(out) + "</P>"
        body.append(part)
        written += len(part.encode("cp932", "replace")) + 2
    text = "\r\n".join(head + body + ["</BODY>", "</HTML>", ""])
    return text.encode("cp932", "xmlcharrefreplace")


def folders(rng, count):
    result = [""]
    for u in range(count):
        unit = f"unit{u:02d}"
        result.append(unit)
        for s in range(4):
            sec = f"{unit}/sec{s}"
            result.append(sec)
            for p in range(3):
                result.append(f"{sec}/part{p}")
    return result


def write_level(root, pages, rng):
    os.makedirs(root, exist_ok=True)
    for i in range(pages):
        encoding = "utf-8" if i % 5 == 4 else "cp932"
        with open(os.path.join(root, f"{i:05d}_p{i}.html"), "wb") as f:
            f.write(page(rng, title_for(rng, i), rng.randrange(3000, 8000), encoding, False))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("pages", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--dense-only", action="store_true")
    ap.add_argument("--level", action="store_true")
    args = ap.parse_args()
    if args.level:
        write_level(args.folder.rstrip("/"), args.pages, random.Random(args.seed))
        return
    write = not args.dense_only
    rng = random.Random(args.seed)
    root = args.folder.rstrip("/")
    dirs = folders(rng, max(2, args.pages // 800))
    for d in dirs:
        if write:
            os.makedirs(os.path.join(root, d), exist_ok=True)
    cover = page(rng, "表紙", 3000, "cp932", False)
    if write:
        with open(os.path.join(root, "_index.html"), "wb") as f:
            f.write(cover)
    words = set()
    for i in range(args.pages):
        d = rng.choice(dirs)
        encoding = "cp932" if i % 2 == 0 else "utf-8"
        name = f"{i % 100:02d}_p{i}.html" if rng.random() < 0.8 else f"P{i}.HTM"
        title = title_for(rng, i)
        size = rng.randrange(3000, 8000)
        notfind = rng.random() < 0.01
        data = page(rng, title, size, encoding, notfind)
        if not notfind and "?" not in title:
            words.add(link_word(title))
        if write:
            with open(os.path.join(root, d, name), "wb") as f:
                f.write(data)
    long_page = page(rng, "長いページ", 100_000, "cp932", False)
    if write:
        with open(root + ".page100k.html", "wb") as f:
            f.write(long_page)
        with open(root + ".words", "w", encoding="utf-8") as f:
            f.write("phototropism\n顕微鏡\n")
    dense_rng = random.Random(args.seed + 1)
    words = sorted(w for w in words if w)
    for size in DENSE_SIZES:
        with open(f"{root}.dense{size}k.html", "wb") as f:
            f.write(dense_page(dense_rng, words, size))


if __name__ == "__main__":
    main()
