// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace norvix::commands {

// The QR code of text, black on white with the quiet zone of four modules around it, each
// module moduleSize pixels wide. A null image when the text does not fit in a QR code.
QImage qrCodeImage(const QString &text, int moduleSize);

} // namespace norvix::commands
