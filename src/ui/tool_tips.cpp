// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tool_tips.h"

namespace tessaly::ui {

QString WrappedToolTip(const QString& plain) {
    return QStringLiteral("<p style='white-space:pre-wrap'>") + plain.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace tessaly::ui
