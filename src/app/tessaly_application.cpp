// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tessaly_application.h"

#include "ui/error_reporter.h"

namespace tessaly {

TessalyApplication::TessalyApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name only: a display name would be appended by Qt to every
    // window's title ("MapForm — Tessaly"), and the captions stand as they
    // are. The main window's own title names the program.
    setApplicationName(ui::kApplicationTitle);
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
