// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecorpus.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;
using norvix::platform::TextEncoding;

namespace norvix::test {

namespace {

const QStringList kHandWritten = {
    // Lower-case tags, attributes, a paragraph over several lines, a table.
    u"<html>\n<head>\n<title>植物のつくり</title>\n</head>\n<body bgcolor=\"#ffffff\">\n"
    u"<h1 align=\"center\">根・茎・葉</h1>\n<p>植物の体は\n根・茎・葉で<br>\nできている。</p>\n"
    u"<table border=1><tr><td>根</td><td>水を吸う</td></tr></table>\n</body>\n</html>\n"_s,
    // Old style: paragraphs never closed, a title never closed.
    u"<HTML><HEAD><TITLE>閉じない題名\n</HEAD>\n<BODY>\n<H1>見出し\n<P>一つ目の段落\n"
    u"<P>二つ目の段落\n<P><IMG src=\"x.jpg\">\n<P>四つ目\n<P>五つ目\n</BODY></HTML>\n"_s,
    // No head, no body, just text and a picture.
    u"<P>ただの文</P><P><img SRC=\"a.bmp\"></P>後ろの文\n"_s,
    // Comments of other forms, script and style in the body, PRE and a form.
    u"<HTML><HEAD><TITLE>\"!\"チェック#二行目?ヒント</TITLE></HEAD><BODY>\n<!-- 先生用メモ -->\n"
    u"<SCRIPT>var a = \"<P>\";</SCRIPT>\n<H2>小見出し</H2>\n<PRE>整形済み\n  テキスト</PRE>\n"
    u"<P>本文</P>\n<FORM><INPUT type=\"text\" value=\"入力\"></FORM>\n</BODY></HTML>\n"_s,
    // The editor's comment with the paragraph on other lines; an object block with text
    // on both sides of the object.
    u"<HTML><TITLE>作品</TITLE><BODY><!--検索語-->\n<P>\n</P>\n<P>説明</P>\n"
    u"<DIV align=\"left\">上の文\n<OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-916996C09579\" "
    u"width=\"10\"height=\"20\">\n\n\n<PARAM name=\"URL\" value=\"w.mwx\">\n<EMBED src=\"w.mwx\">"
    u"</EMBED></OBJECT>\n下の文<BR>二行目</DIV>\n<P>あとがき</P>\n</BODY></HTML>\n"_s,
    // Headings twice, a DIV before the paragraphs, empty elements.
    u"<HTML><TITLE></TITLE><BODY><H1></H1><H1>二つ目のH1</H1><H2>H2</H2><H2>次のH2</H2>"
    u"<DIV>区切り</DIV><P>DIVの後</P><P></P></BODY></HTML>"_s,
    // Line ends of every kind and no final one.
    u"<HTML>\r<TITLE>混在</TITLE>\r\n<BODY>\n<P>CR\rだけ</P>\r\n</BODY>\r</HTML>"_s,
    // A quiz page in markup, and a title with angle brackets.
    u"<HTML><TITLE>a&lt;b&gt;c</TITLE><BODY><P>1+1=（2｜1｜2｜3）</P><P>（注意）</P></BODY></HTML>"_s,
    // Tags split over lines and stray "<": joining the lines must make no tag of them.
    u"<HTML><TITLE>分割</TITLE><BODY><P>if a <\nb then</P><P>A<\nP>\n<P><IMG\nsrc=\"s.jpg\"></P>"
    u"<P>x </\nP> y<\n/P> z<B\nR>w</P><P>3<4 and 5 < 6 <<</P></BODY></HTML>"_s,
    // Generated markers cut short or alone, and a comment never closed.
    u"<HTML><TITLE>印</TITLE><BODY><!--beginNorvix\n<P>間の文</P>\n<!--endNorvix\n"
    u"<P>後の文</P><!--endNorvix//-->残る<!--beginNorvix//-->\n<P>最後</P><!-- 閉じない\n"_s,
    // Every element of the layout without its closing tag, lone CRs for line ends.
    u"<HTML><HEAD><TITLE>題名\r<BODY>\r<!--メモ--><P>\r<H1>見出し\r<H2>小見出し\r"
    u"<P><IMG src=\"a.jpg\">\r<P>文\r<DIV><OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-"
    u"916996C09579\">\r<PARAM name=\"URL\" value=\"p.mwx\">\r<EMBED src=\"p.mwx\"></EMBED>"
    u"</OBJECT>\r作品\r"_s,
};

// Pieces a careless or hostile page holds: split and stray "<", comments and generated
// markers cut short, elements of the layout without their closing tags.
const QStringList kHostile = {
    u"if a <\nb then"_s,
    u"A<\nP>"_s,
    u"<\n/P>"_s,
    u"</\nP>"_s,
    u"<IMG\nsrc=\"h.jpg\">"_s,
    u"<B\nR>"_s,
    u"<"_s,
    u"a < b <"_s,
    u"<<P>"_s,
    u"<!-- 閉じない"_s,
    u"<!--"_s,
    u"-->"_s,
    u"<!-- a -\n-> b -->"_s,
    u"<!--beginNorvix"_s,
    u"<!--endNorvix"_s,
    u"<!--beginNorvix//-->"_s,
    u"<!--endNorvix//-->"_s,
    u"<!--beginNorvix/\n/-->"_s,
    u"<!--beginNorvix-->"_s,
    u"<H1>閉じない"_s,
    u"<H2>閉じない"_s,
    u"<P>閉じない"_s,
    u"<DIV>閉じない"_s,
    u"<TITLE>閉じない"_s,
    u"<!--メモ--><P>"_s,
    u"<DIV><OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-916996C09579\"><PARAM>"_s,
    u"</P>"_s,
    u"</H1>"_s,
    u"</DIV>"_s,
    u"<BR>"_s,
    u"\r"_s,
    u"\r\n"_s,
    u"（a｜b）"_s,
    u"（a\"b｜\">｜</OPTION>）"_s,
    u"（<!--endNorvix//-->｜x）"_s,
    u"<SELECT name=\"q\"><OPTION value=\"?\">?</OPTION></SELECT>"_s,
};

// One element of a generated page, with words that make each page's text distinct.
QString element(QRandomGenerator &random, int n)
{
    const QString w = u"語%1"_s.arg(n);
    static const QString lineEnds[] = {QString(), u"\n"_s, u"\r\n"_s, u"\r"_s};
    const QString nl = lineEnds[random.bounded(4)];
    switch (random.bounded(23)) {
    case 21:
        return kHostile.at(random.bounded(int(kHostile.size()))) + nl;
    case 22:
        return u"<P>"_s + w + kHostile.at(random.bounded(int(kHostile.size()))) + u"</P>"_s + nl;
    case 0:
        return u"<!--メモ"_s + w + u"--><P></P>"_s + nl;
    case 1:
        return u"<!-- other "_s + w + u" -->"_s + nl;
    case 2:
        return u"<H1>"_s + w + u"</H1>"_s + nl;
    case 3:
        return u"<h1 align=\"center\">"_s + w + u"\n続き</h1>"_s + nl;
    case 4:
        return u"<H2>"_s + w + u"</H2>"_s + nl;
    case 5:
        return u"<P>"_s + w + u"</P>"_s + nl;
    case 6:
        return u"<p class=\"c\">"_s + w + u"\n二行目<BR>\n三行目</p>"_s + nl;
    case 7:
        return u"<P>"_s + w + u" 閉じない\n"_s;
    case 8:
        return u"<P align=\"center\"><IMG src=\""_s + w + u".jpg\" width=\"4\"></P>"_s + nl;
    case 9:
        return u"<p><img SRC=\""_s + w + u".bmp\"><BR>説明</p>"_s + nl;
    case 10:
        return u"<BR clear=\"all\"><DIV><OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-"
               u"916996C09579\" width=\"1\"height=\"2\">\n<PARAM name=\"URL\" value=\"p.mwx\">\n"
               u"<EMBED src=\"p.mwx\"></EMBED></OBJECT>\n"_s +
               w + u"</DIV>"_s + nl;
    case 11:
        return u"<DIV>"_s + w + u"</DIV>"_s + nl;
    case 12:
        return u"<PRE>"_s + w + u"\n  整形</PRE>"_s + nl;
    case 13:
        return w + u" ただの文 & 記号 ＆ 全角　空白"_s + nl;
    case 14:
        return u"<TABLE><TR><TD>"_s + w + u"</TD></TR></TABLE>"_s + nl;
    case 15:
        return u"<P>"_s + w + u"<BR></P>"_s + nl;
    case 16:
        return u"<P></P>"_s + nl;
    case 17:
        return u"<H1></H1><h2>\n</h2>"_s + nl;
    case 18:
        return u"<!----><P></P>"_s + nl;
    case 19:
        return u"<P>\n</P><P>"_s + w + u"<PRE>x</PRE></P>"_s + nl;
    default:
        return u"<H2 class=\"c\">"_s + w + u"</H2 >"_s + nl;
    }
}

QString generatedPage(QRandomGenerator &random)
{
    static const QStringList titles = {u"題名"_s,           u"\"!\"題#二行目?ヒント"_s,
                                       u"\"leaf.png\"葉"_s, u"a&lt;b"_s,
                                       QString(),           u"末尾の空白   "_s};
    QString page;
    switch (random.bounded(4)) {
    case 0:
        page = u"<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; "
               u"charset=Shift_JIS\">\n<TITLE>"_s +
               titles.at(random.bounded(int(titles.size()))) + u"</TITLE>\n</HEAD>\n"_s;
        break;
    case 1:
        page = u"<html><head><title>"_s + titles.at(random.bounded(int(titles.size()))) +
               u"</title></head>"_s;
        break;
    case 2:
        page = u"<HTML><HEAD><META name=\"x\"></HEAD>"_s;
        break;
    default:
        page = u"<HTML>"_s;
        break;
    }
    if (random.bounded(5) != 0)
        page += random.bounded(2) ? u"<BODY>\n"_s : u"<body bgcolor=\"white\">"_s;
    const int count = random.bounded(10);
    for (int i = 0; i < count; ++i) {
        QString piece = element(random, i);
        // A line end anywhere, inside a tag name, an attribute or a marker too.
        if (!piece.isEmpty() && random.bounded(4) == 0)
            piece.insert(random.bounded(int(piece.size())), random.bounded(2) ? u"\n"_s : u"\r"_s);
        page += piece;
    }
    if (random.bounded(5) != 0)
        page += u"</BODY>\n</HTML>\n"_s;
    return page;
}

void writeIn(const QString &folder, const QString &name, QString text, TextEncoding encoding)
{
    // A page without a byte order mark is known as UTF-8 by its charset.
    if (encoding == TextEncoding::Utf8)
        text.replace(u"charset=Shift_JIS"_s, u"charset=UTF-8"_s);
    writeFile(folder, name, platform::encodeText(text, encoding));
}

} // namespace

QStringList generatedPages(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList pages;
    for (int i = 0; i < count; ++i)
        pages.append(generatedPage(random));
    return pages;
}

QStringList writePageCorpus(const QString &folder)
{
    QStringList names;
    QDirIterator it(sourceDir() + u"/examples/Sample"_s, {u"*.htm"_s, u"*.html"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    int sample = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = u"sample%1_%2"_s.arg(sample++).arg(QFileInfo(path).fileName());
        QFile::copy(path, QDir(folder).filePath(name));
        names.append(name);
    }
    const TextEncoding encodings[] = {TextEncoding::ShiftJis, TextEncoding::Utf8,
                                      TextEncoding::Utf8Bom};
    for (qsizetype i = 0; i < kHandWritten.size(); ++i) {
        for (int e = 0; e < 3; ++e) {
            const QString name = u"hand%1_%2.htm"_s.arg(i).arg(e);
            writeIn(folder, name, kHandWritten.at(i), encodings[e]);
            names.append(name);
        }
    }
    const QStringList pages = generatedPages(300, 20261221);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString name = u"gen%1.htm"_s.arg(i);
        writeIn(folder, name, pages.at(i), encodings[i % 3]);
        names.append(name);
    }
    return names;
}

} // namespace norvix::test
