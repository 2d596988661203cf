#pragma once

#include <QAbstractButton>
#include <QObject>
#include <functional>

#include "ui/error_reporter.h"

namespace tessaly::ui {

// Runs a window's handler on a button's click through the error reporter,
// so that a failure is shown and never reaches Qt's event loop.
inline void ConnectClick(QAbstractButton* button, ErrorReporter& errors, QWidget* window,
                         std::function<void()> handler) {
    QObject::connect(
        button, &QAbstractButton::clicked, window,
        [&errors, window, handler = std::move(handler)] { errors.Run(window, handler); });
}

}  // namespace tessaly::ui
