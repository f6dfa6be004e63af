// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/qrcode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace norvix::commands {

QImage qrCodeImage(const QString &text, int moduleSize)
{
    constexpr int QuietZone = 4;
    const QByteArray bytes = text.toUtf8();
    // Level M and the smallest version that holds the text; case kept (addresses are).
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code || moduleSize < 1)
        return {};
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // The low bit of each module is its colour.
            if ((code->data[y * code->width + x] & 1) == 0)
                continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                uchar *line = image.scanLine((y + QuietZone) * moduleSize + dy);
                std::fill_n(line + (x + QuietZone) * moduleSize, moduleSize, uchar(0));
            }
        }
    return image;
}

} // namespace norvix::commands
