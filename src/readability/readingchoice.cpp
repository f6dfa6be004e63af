// SPDX-License-Identifier: GPL-3.0-or-later
#include "readability/readingchoice.h"

#include <QHash>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::readability {

namespace {

// Keeps the lists of what a reader can choose and carries a Choice to one line of key=value parts
// joined by & and back. toText and fromText share the scheme names and the key spellings, so a
// change to either makes lines already stored fall back to defaults. Reading checks each number
// against the same steps or limits that are offered, and a bad field costs only itself.
struct SchemeName
{
    Scheme scheme;
    QString name;
};

const QList<SchemeName> &schemeNames()
{
    static const QList<SchemeName> names{{Scheme::PageOwn, u"page"_s},
                                         {Scheme::WhiteOnBlack, u"whiteonblack"_s},
                                         {Scheme::BlackOnCream, u"blackoncream"_s},
                                         {Scheme::Blue, u"blue"_s}};
    return names;
}

using Fields = QHash<QString, QString>;

// A missing key yields an empty string, which toInt refuses, so it ends in the fallback just as a
// number outside the list does: text=130 gives 100.
int numberIn(const Fields &query, const QString &key, const QList<int> &allowed, int fallback)
{
    bool ok = false;
    const int n = query.value(key).toInt(&ok);
    return ok && allowed.contains(n) ? n : fallback;
}

// Both ends are allowed. A number outside is not pulled to the nearest end but replaced: speed=500
// gives the fallback 100, not 200.
int numberIn(const Fields &query, const QString &key, int low, int high, int fallback)
{
    bool ok = false;
    const int n = query.value(key).toInt(&ok);
    return ok && n >= low && n <= high ? n : fallback;
}

} // namespace

const QList<int> &textSteps()
{
    static const QList<int> steps{100, 125, 150, 175, 200, 250};
    return steps;
}

const QList<int> &lineSpacingSteps()
{
    static const QList<int> steps{0, 150, 175, 200};
    return steps;
}

// The result follows the order of the known list, not of installedFamilies, and carries the
// spelling given here even where the installed name differs in case.
QList<FontOffer> fontOffers(const QStringList &installedFamilies)
{
    static const QList<FontOffer> known{{u"BIZ UDPGothic"_s, true, false},
                                        {u"BIZ UDPMincho"_s, true, true},
                                        {u"Noto Sans CJK JP"_s, false, false},
                                        {u"Noto Serif CJK JP"_s, false, true}};
    QList<FontOffer> offers;
    for (const FontOffer &offer : known)
        if (installedFamilies.contains(offer.family, Qt::CaseInsensitive))
            offers << offer;
    return offers;
}

QString toText(const Choice &choice)
{
    QString scheme;
    for (const SchemeName &s : schemeNames())
        if (s.scheme == choice.scheme)
            scheme = s.name;
    // The plain choice becomes scheme=page&text=100&spacing=0&font=&furigana=0&grade=1&speed=100.
    const QList<std::pair<QString, QString>> fields{
        {u"scheme"_s, scheme},
        {u"text"_s, QString::number(choice.textPercent)},
        {u"spacing"_s, QString::number(choice.lineSpacingPercent)},
        {u"font"_s, choice.fontFamily},
        {u"furigana"_s, choice.furigana ? u"1"_s : u"0"_s},
        {u"grade"_s, QString::number(choice.furiganaGrade)},
        {u"speed"_s, QString::number(choice.readAloudSpeedPercent)}};
    QStringList parts;
    for (const auto &[key, value] : fields)
        parts << key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(u'&');
}

Choice fromText(const QString &text)
{
    Fields query;
    for (const QString &part : text.split(u'&', Qt::SkipEmptyParts)) {
        // Only the first = separates. Parts without one, or with nothing before it, are skipped;
        // of a key given twice the last value stays.
        const qsizetype at = part.indexOf(u'=');
        if (at > 0)
            query.insert(part.left(at), QUrl::fromPercentEncoding(part.mid(at + 1).toLatin1()));
    }
    // Starts out plain, so an unknown scheme name leaves PageOwn and the present values can serve
    // as fallbacks below.
    Choice choice;
    const QString scheme = query.value(u"scheme"_s);
    for (const SchemeName &s : schemeNames())
        if (s.name == scheme)
            choice.scheme = s.scheme;
    choice.textPercent = numberIn(query, u"text"_s, textSteps(), choice.textPercent);
    choice.lineSpacingPercent =
        numberIn(query, u"spacing"_s, lineSpacingSteps(), choice.lineSpacingPercent);
    // Taken as it stands, without a check that the font is offered or installed.
    choice.fontFamily = query.value(u"font"_s);
    choice.furigana = query.value(u"furigana"_s) == u"1"_s;
    choice.furiganaGrade =
        numberIn(query, u"grade"_s, kEveryKanji, kLowerSecondaryGrade, choice.furiganaGrade);
    choice.readAloudSpeedPercent =
        numberIn(query, u"speed"_s, kSlowestSpeed, kFastestSpeed, choice.readAloudSpeedPercent);
    return choice;
}

} // namespace norvix::readability
