// SPDX-License-Identifier: GPL-3.0-or-later
#include "readings.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFileInfo>

#include <mecab.h>

using namespace Qt::StringLiterals;

namespace norvix::reading {

// Cuts Japanese text into words with MeCab and gives each its reading and pronunciation in
// hiragana. The constructor leaves either a working analyser or a message in m_problem, and
// isReady tells which. words relies on that analyser and returns an empty list without it.
QString toHiragana(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The two kana blocks lie 0x60 apart: カ (U+30AB) becomes か (U+304B). The long vowel mark ー
        // (U+30FC) is outside the range and stays.
        if (u >= 0x30A1 && u <= 0x30F6) // ァ..ヶ
            c = QChar(char16_t(u - 0x60));
    }
    return out;
}

QString Readings::defaultDictionary()
{
    return u"/var/lib/mecab/dic/ipadic-utf8"_s;
}

Readings::Readings(const QString &dictionary)
{
    // Checked first so that a missing dictionary gets its own message, apart from one that exists
    // but cannot be loaded.
    if (!QFileInfo::exists(dictionary + u"/sys.dic"_s)) {
        m_problem =
            QCoreApplication::translate("norvix::reading",
                                        "ふりがなと読み上げに使う辞書 %1 がありません。"
                                        "Debian のパッケージ mecab-ipadic-utf8 を入れてください。")
                .arg(dictionary);
        return;
    }
    // An argument vector, never a command string: the folder may hold spaces.
    QByteArray program = "norvix";
    QByteArray option = "-d";
    QByteArray folder = QFile::encodeName(dictionary);
    char *argv[] = {program.data(), option.data(), folder.data()};
    m_mecab = mecab_new(3, argv);
    if (!m_mecab)
        m_problem =
            QCoreApplication::translate(
                "norvix::reading", "辞書 %1 を読めません (%2)。"
                                   "Debian のパッケージ mecab-ipadic-utf8 を入れ直してください。")
                .arg(dictionary, QString::fromUtf8(mecab_strerror(nullptr)));
}

Readings::~Readings()
{
    if (m_mecab)
        mecab_destroy(m_mecab);
}

QList<Word> Readings::words(const QString &text) const
{
    QList<Word> out;
    if (!m_mecab || text.isEmpty())
        return out;
    const QByteArray utf8 = text.toUtf8();
    // The surfaces point into utf8, which must therefore live through the loop. The nodes belong
    // to m_mecab and last until its next parse, so what is needed is copied into out.
    const mecab_node_t *node = mecab_sparse_tonode2(m_mecab, utf8.constData(), size_t(utf8.size()));
    qsizetype cursor = 0;
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0)
            continue;
        Word word;
        word.surface = QString::fromUtf8(node->surface, node->length);
        // MeCab skips white space between words; the surfaces are otherwise the text itself.
        word.position = text.indexOf(word.surface, cursor);
        if (word.position < 0)
            continue;
        // The next search starts behind this word, so a repeated word finds its own place: in "もも
        // もも" the first is at 0, and the second, searched from 2, is at 3.
        cursor = word.position + word.surface.size();
        // IPA dictionary features: part of speech ×4, conjugation ×2, base form, reading,
        // pronunciation; unknown words stop after the seventh.
        const QByteArrayList features = QByteArray(node->feature).split(',');
        // Index 8 is the pronunciation, so nine fields are needed; with fewer, both strings stay
        // empty and callers fall back to the surface.
        if (features.size() > 8) {
            word.reading = toHiragana(QString::fromUtf8(features.at(7)));
            word.pronunciation = toHiragana(QString::fromUtf8(features.at(8)));
        }
        out.append(word);
    }
    return out;
}

} // namespace norvix::reading
