// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

struct mecab_t;

namespace norvix::reading {

// One word of a Japanese text as the morphological analyser cut it.
struct Word
{
    QString surface;
    qsizetype position = 0; // of surface in the text analysed (UTF-16 units)
    QString reading;        // in hiragana, "東京" → "とうきょう"; empty when unknown
    QString pronunciation;  // in hiragana as spoken, "は" (particle) → "わ"; empty when unknown
};

// Katakana turned into the hiragana furigana are written in; the rest kept.
QString toHiragana(QStringView text);

// Words and readings from MeCab with the IPA dictionary (UTF-8).
class Readings final
{
public:
    // dictionary: a MeCab dictionary folder in the IPA dictionary's feature layout; the
    // Debian one by default.
    explicit Readings(const QString &dictionary = defaultDictionary());
    ~Readings();
    Readings(const Readings &) = delete;
    Readings &operator=(const Readings &) = delete;

    static QString defaultDictionary();

    bool isReady() const { return m_mecab != nullptr; }
    // Why there are no readings, for the user (names the package to install).
    QString problem() const { return m_problem; }

    QList<Word> words(const QString &text) const;

private:
    mecab_t *m_mecab = nullptr;
    QString m_problem;
};

} // namespace norvix::reading
