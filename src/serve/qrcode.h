// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace norvix::serve {

// The text as a QR code (libqrencode, error correction M) with a quiet zone of four
// modules, each module scale pixels wide; a null image when it does not fit a code.
QImage qrCodeImage(const QString &text, int scale);

} // namespace norvix::serve
