// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/qrcode.h"

#include <qrencode.h>

#include <memory>

namespace norvix::serve {

// Encodes the text as UTF-8 and paints each dark module as a square block of pixels in a
// two-colour image.
QImage qrCodeImage(const QString &text, int scale)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    constexpr int quiet = 4;
    // The margin counts on both sides: 21 modules give 29, or 174 pixels at scale 6.
    const int modules = code->width + 2 * quiet;
    QImage image(modules * scale, modules * scale, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    // Only the lowest bit of each data byte says whether the module is dark.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, 1);
    return image;
}

} // namespace norvix::serve
