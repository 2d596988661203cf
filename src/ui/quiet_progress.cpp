// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quiet_progress.h"

#include <QCoreApplication>

namespace tessaly::ui {

void QuietProgress::PumpEvents() {
    QCoreApplication::processEvents();
}

void QuietProgress::Finish() {
    // What waits in the queue was made during the read: it goes too.
    QCoreApplication::processEvents();
    inputBlocker_.Remove();
}

}  // namespace tessaly::ui
