// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tessaly::ui {

// A tooltip of plain text that wraps at a readable width: Qt shows plain
// text on one line however long it is, and wraps only rich text. The text
// is escaped and its own line breaks kept.
QString WrappedToolTip(const QString& plain);

}  // namespace tessaly::ui
