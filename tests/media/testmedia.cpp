// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmedia.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

namespace {

// Two seconds at 30 frames a second. The eight bars can tell 256 frames apart, so the number must
// not go beyond that; the player tests count on 60.
constexpr int kFrames = 60;

// False when the tool is missing, runs longer than a minute, crashes or reports an error. The
// arguments are passed without a shell, so the "!" between elements needs no quoting.
bool runGstreamer(const QStringList &pipeline)
{
    const QString launch = QStandardPaths::findExecutable(u"gst-launch-1.0"_s);
    if (launch.isEmpty())
        return false;
    QProcess process;
    process.start(launch, QStringList{u"-q"_s} + pipeline);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Writes the low byte first on any machine. Callers name T because it sets the number of bytes: a
// size() would otherwise take eight where the header has room for four.
template <class T> void append(QByteArray &bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

} // namespace

void writeToneWav(const QString &path)
{
    const quint32 rate = 22050;
    QByteArray samples;
    // One pass per sample and as many samples as the rate, which makes exactly one second. The
    // peak of 12000 stays well inside the 16-bit range.
    for (quint32 i = 0; i < rate; ++i)
        append<qint16>(samples, qint16(12000 * std::sin(2 * std::numbers::pi * 440 * i / rate)));
    QByteArray wav("RIFF");
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head make 36. With 44100 bytes of samples it is 44136.
    append<quint32>(wav, 36 + samples.size());
    wav += "WAVEfmt ";
    append<quint32>(wav, 16);
    append<quint16>(wav, 1);
    append<quint16>(wav, 1);
    append<quint32>(wav, rate);
    append<quint32>(wav, rate * 2);
    append<quint16>(wav, 2);
    append<quint16>(wav, 16);
    wav += "data";
    append<quint32>(wav, samples.size());
    wav += samples;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(wav);
}

bool writeToneMp3(const QString &path)
{
    // 44 buffers of 1000 samples at 44100 Hz last about 998 ms.
    return runGstreamer({u"audiotestsrc"_s, u"freq=440"_s, u"num-buffers=44"_s,
                         u"samplesperbuffer=1000"_s, u"!"_s, u"audio/x-raw,rate=44100"_s, u"!"_s,
                         u"audioconvert"_s, u"!"_s, u"lamemp3enc"_s, u"!"_s, u"filesink"_s,
                         u"location="_s + path});
}

bool writeNumberedVideo(const QString &path)
{
    // Has to live until the pipeline has ended, as the frames are read from it.
    QTemporaryDir frames;
    for (int n = 0; n < kFrames; ++n) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        for (int bit = 0; bit < 8; ++bit) {
            // Frame 3 has the two lowest bits set, so the bars at x 240 and 280 are white.
            if (n & (0x80 >> bit))
                painter.fillRect(bit * 40, 0, 40, 240, Qt::white);
        }
        painter.end();
        image.save(frames.filePath(u"f%1.png"_s.arg(n, 3, 10, QChar(u'0'))));
    }
    // The stop index is included, hence one less than the count. The pattern %03d matches the
    // three digits the frames are saved with.
    return runGstreamer({u"multifilesrc"_s, u"location="_s + frames.filePath(u"f%03d.png"_s),
                         u"index=0"_s, u"stop-index=%1"_s.arg(kFrames - 1),
                         u"caps=image/png,framerate=30/1"_s, u"!"_s, u"pngdec"_s, u"!"_s,
                         u"videoconvert"_s, u"!"_s, u"jpegenc"_s, u"!"_s, u"avimux"_s, u"!"_s,
                         u"filesink"_s, u"location="_s + path});
}

int frameNumber(const QImage &frame)
{
    const QImage image = frame.scaled(320, 240).convertToFormat(QImage::Format_RGB32);
    int n = 0;
    // Samples the middle of each bar, at x 20, 60 and so on, away from edges blurred by JPEG. The
    // bars are read from the left, so the first one ends as the highest bit.
    for (int bit = 0; bit < 8; ++bit)
        n = n << 1 | (qGray(image.pixel(bit * 40 + 20, 120)) > 128 ? 1 : 0);
    return n;
}

bool soundServerAnswers()
{
    return !QMediaDevices::audioInputs().isEmpty() && !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace norvix::test
