// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sentences.h"

#include <QString>
#include <QStringList>

namespace norvix::reading {

// How one part of a sentence is made into sound: a program with its arguments, the text
// on its standard input, the WAV on its standard output (or in outputFile).
struct VoiceCommand
{
    QString program;
    QStringList arguments;
    QString input;
    QString outputFile; // empty: standard output
};

// The voices of this machine: espeak-ng for both languages, or for Japanese an Open
// JTalk voice file where the user named one (and open_jtalk with its dictionary exist).
class Voices final
{
public:
    // jtalkVoice: an .htsvoice file, empty for none; jtalkDictionary: Open JTalk's
    // dictionary folder.
    explicit Voices(
        const QString &jtalkVoice = {},
        const QString &jtalkDictionary = u"/var/lib/mecab/dic/open-jtalk/naist-jdic"_qs);

    // Why nothing can be said, for the user (names the package); empty when all is there.
    QString problem() const { return m_problem; }
    bool usesJTalk() const { return !m_jtalkVoice.isEmpty(); }

    // outputFile is where Open JTalk is to write (it seeks in its output).
    VoiceCommand command(const SpokenPart &part, double rate, const QString &outputFile) const;

private:
    QString m_espeak;
    QString m_jtalk;
    QString m_jtalkDictionary;
    QString m_jtalkVoice;
    QString m_problem;
};

} // namespace norvix::reading
