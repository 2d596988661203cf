// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>

namespace tessaly::ui {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

void InputBlocker::Install() {
    if (!installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        installed_ = true;
    }
}

void InputBlocker::Remove() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    installed_ = false;
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    // A window the user closes meanwhile stays: its close would run
    // against what the work reads.
    const bool userCloses = event->type() == QEvent::Close && event->spontaneous();
    return IsUserInput(event->type()) || userCloses || QObject::eventFilter(watched, event);
}

}  // namespace tessaly::ui
