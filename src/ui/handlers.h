// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QHeaderView>
#include <QObject>
#include <QTreeView>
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

// Runs a list's column-click handler, with the clicked column, the same way.
inline void ConnectColumnClick(QTreeView* list, ErrorReporter& errors, QWidget* window,
                               std::function<void(int)> handler) {
    QObject::connect(list->header(), &QHeaderView::sectionClicked, window,
                     [&errors, window, handler = std::move(handler)](int column) {
                         errors.Run(window, [&handler, column] { handler(column); });
                     });
}

}  // namespace tessaly::ui
