// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_codec.h"

#include <QByteArray>

namespace tessaly::ui {

QString ToQt(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tessaly::ui
