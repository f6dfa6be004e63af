// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

// What the fuzz targets share: a broken property stops the run like a crash, so libFuzzer
// keeps the input that broke it.
namespace norvix::fuzz {

inline void printValue(const char *label, const QString &value)
{
    std::fprintf(stderr, "%s (%lld chars): %s\n", label, static_cast<long long>(value.size()),
                 value.toUtf8().toPercentEncoding(" <>=\"'/!?#$,.:;()[]{}|*+-_\r\n").constData());
}

inline void printValue(const char *label, const QByteArray &value)
{
    std::fprintf(stderr, "%s (%lld bytes): %s\n", label, static_cast<long long>(value.size()),
                 value.toPercentEncoding(" <>=\"'/!?#$,.:;()[]{}|*+-_").constData());
}

[[noreturn]] inline void fail(const char *property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

template <typename T> void expectEqual(const char *property, const T &got, const T &expected)
{
    if (got == expected)
        return;
    printValue("got", got);
    printValue("expected", expected);
    fail(property);
}

inline void expect(const char *property, bool holds)
{
    if (!holds)
        fail(property);
}

// Fuzz inputs are bytes; texts are taken as UTF-8 (bad bytes become U+FFFD, as a page
// decoded from bad bytes holds them).
inline QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace norvix::fuzz
