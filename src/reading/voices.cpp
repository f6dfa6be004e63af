// SPDX-License-Identifier: GPL-3.0-or-later
#include "voices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace norvix::reading {

// Finds the synthesiser programs once, at construction, and then builds the command line for each
// spoken part. A missing espeak-ng is a problem even where Open JTalk is present, since English
// parts need it.
Voices::Voices(const QString &jtalkVoice, const QString &jtalkDictionary)
{
    m_espeak = QStandardPaths::findExecutable(u"espeak-ng"_s);
    if (m_espeak.isEmpty())
        m_problem = QCoreApplication::translate(
            "norvix::reading", "読み上げに使う音声合成 espeak-ng が見つかりません。"
                               "Debian のパッケージ espeak-ng を入れてください。");
    if (jtalkVoice.isEmpty())
        return;
    const QString jtalk = QStandardPaths::findExecutable(u"open_jtalk"_s);
    if (jtalk.isEmpty() || !QFileInfo::exists(jtalkDictionary) || !QFileInfo(jtalkVoice).isFile())
        return; // espeak-ng reads Japanese then
    // Set together and only after all checks, so usesJTalk can look at the voice alone and still
    // vouch for the program and the dictionary.
    m_jtalk = jtalk;
    m_jtalkDictionary = jtalkDictionary;
    m_jtalkVoice = jtalkVoice;
}

VoiceCommand Voices::command(const SpokenPart &part, double rate, const QString &outputFile) const
{
    if (part.language == SpokenPart::Language::Japanese && usesJTalk())
        return {m_jtalk,
                {u"-x"_s, m_jtalkDictionary, u"-m"_s, m_jtalkVoice, u"-r"_s,
                 QString::number(rate, 'f', 2), u"-ow"_s, outputFile},
                part.text,
                outputFile};
    // espeak-ng's normal speed is 175 words a minute; it accepts 80–450.
    const int wordsPerMinute = std::clamp(int(std::lround(175 * rate)), 80, 450);
    const QString voice = part.language == SpokenPart::Language::Japanese ? u"ja"_s : u"en-us"_s;
    // The text goes on standard input, so none of it can be taken for an option.
    return {m_espeak.isEmpty() ? u"espeak-ng"_s : m_espeak,
            {u"-v"_s, voice, u"-s"_s, QString::number(wordsPerMinute), u"--stdout"_s},
            part.text,
            {}};
}

} // namespace norvix::reading
