// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tessaly_application.h"

#include "ui/error_reporter.h"

namespace tessaly {

TessalyApplication::TessalyApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ui::kApplicationTitle);
    setApplicationDisplayName(ui::kApplicationTitle);
    setQuitOnLastWindowClosed(false);
}

bool TessalyApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (errors_ != nullptr) {
            errors_->Report(nullptr, std::current_exception());
        }
        return false;
    }
}

}  // namespace tessaly
